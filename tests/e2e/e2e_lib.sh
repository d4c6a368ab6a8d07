# Sourced by the end-to-end scripts: their own display and work folder, the
# program started and stopped, finding windows, clicking in them,
# screenshots and their pixels. Expects APP (the program) and SHOTS (the
# screenshot folder); counts failures in FAILS.
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
pass() { echo "ok: $*"; }
. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

# A work folder, made the current one, with a HOME of its own, and an Xvfb
# on the first free display from $1 on; all of it goes at exit, with the
# program when it still runs.
e2e_begin() {
  mkdir -p "$SHOTS"
  WORK="$(mktemp -d)"
  export HOME="$WORK/home"; mkdir -p "$HOME"
  XVFB_PID=""; APP_PID=""
  trap e2e_cleanup EXIT
  start_xvfb "$WORK" "$1" || { echo "Xvfb did not start"; exit 1; }
  cd "$WORK" || exit 1
}
e2e_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
# Starts the program with the arguments given, its output added to app.log.
start_app() { "$APP" "$@" >>"$WORK/app.log" 2>&1 & APP_PID=$!; }
# What the program and the display said, for a start that failed.
print_logs() { cat "$WORK/app.log" "$WORK/xvfb.log"; }
# Stops the program, keeps its log beside the screenshots and gives the
# script's status.
e2e_end() {
  [ -n "$APP_PID" ] && { kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=""; }
  cp "$WORK/app.log" "$SHOTS/app.log" 2>/dev/null
  echo "$FAILS failure(s); screenshots in $SHOTS"
  [ "$FAILS" = 0 ]
}


# Waits up to $2 seconds for a window whose title matches $1; prints its id.
wait_window() {
  local ids
  for _ in $(seq $(( $2 * 10 ))); do
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null)
    [ -n "$ids" ] && { echo "$ids"; return 0; }
    sleep 0.1
  done
  return 1
}
# The window among $@ that is $w pixels wide.
window_of_width() {
  local w="$1"; shift
  for id in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = "$w" ] && { echo "$id"; return 0; }
  done
  return 1
}
origin() { eval "$(xdotool getwindowgeometry --shell "$1")"; OX=$X; OY=$Y; }
click_in() { origin "$1"; xdotool mousemove $((OX + $2)) $((OY + $3)) click 1; sleep 0.3; }
shot() { import -window "$1" "$SHOTS/$2.png"; }
pixel() { convert "$SHOTS/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
count_color() {
  convert "$SHOTS/$1.png" -fill black +opaque "#$2" -fill white -opaque "#$2" -colorspace gray \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
expect_pixel() {  # shot x y hex what
  local got; got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] && pass "$5" || fail "$5: pixel ($2,$3) of $1 is $got, want $4"
}

