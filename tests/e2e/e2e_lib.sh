# Sourced by the end-to-end scripts: finding windows, clicking in them,
# screenshots and their pixels. Expects SHOTS (the screenshot folder) and
# counts failures in FAILS.
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
pass() { echo "ok: $*"; }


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

