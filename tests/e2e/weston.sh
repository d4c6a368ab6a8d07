# Sourced by the scripts that need a Wayland compositor and no X server.
# start_weston DIR [SCALE] starts a weston of our own on the headless
# backend at output scale 1 or 2, waits until it accepts clients, exports
# XDG_RUNTIME_DIR and WAYLAND_DISPLAY, unsets DISPLAY and sets WESTON_PID.
# With WESTON_INPUT_MODULE set to the built weston_input.so, the compositor
# has a seat driven through weston_input.py (the headless backend has none).
# weston_shot FILE [X Y W H] writes the output, or that part of it in
# logical coordinates, to a PNG; stop_weston ends it.
#
# What weston 10 needs here, as found on Debian 12:
# - It refuses to start without XDG_RUNTIME_DIR ("fatal: environment
#   variable XDG_RUNTIME_DIR is not set"), which CI running as root lacks,
#   and warns unless the folder has mode 0700. Each compositor gets one of
#   its own under DIR, so the socket name can be fixed and no two tests'
#   sockets or locks ever meet. Root is no problem for the headless backend
#   (no seat, no tty, no DRM device needed).
# - --width/--height are the output's logical size; at --scale=2 the mode,
#   and so the screenshot, is twice that in device pixels.
# - Renderer: without --use-pixman or --use-gl the headless backend renders
#   nothing at all, and a screenshot is blank. --use-gl works too (Mesa's
#   llvmpipe, no GPU) but pixman is plain CPU drawing: exact, and less
#   start-up on a loaded machine.
# - The screenshooter protocol is refused to clients ("permission denied.
#   Debug protocol must be enabled") unless weston runs with --debug; then
#   weston-screenshooter writes wayland-screenshot-DATE.png, of all outputs,
#   into its current folder.
# - The shell's panel would cover the top of the output, and the idle timer
#   would fade it to black: weston.ini turns both off.
WESTON_W=1800
WESTON_H=1100
start_weston() {
  _wdir="$1"
  WESTON_SCALE="${2:-1}"
  XDG_RUNTIME_DIR="$_wdir/runtime"
  rm -rf "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR" || return 1
  export XDG_RUNTIME_DIR
  # A plain grey background: neither the graph's black or white nor any of
  # its curves' colours.
  cat >"$_wdir/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff505050
locking=false
EOF
  WAYLAND_DISPLAY=wayland-e2e
  export WAYLAND_DISPLAY
  unset DISPLAY
  weston --backend=headless-backend.so --use-pixman --width="$WESTON_W" --height="$WESTON_H" \
    --scale="$WESTON_SCALE" --socket="$WAYLAND_DISPLAY" --config="$_wdir/weston.ini" --idle-time=0 --debug \
    ${WESTON_INPUT_MODULE:+--modules="$WESTON_INPUT_MODULE"} --log="$_wdir/weston.log" >/dev/null 2>&1 &
  WESTON_PID=$!
  # Ready once a client gets the globals; with the input module, once its
  # control socket answers too (it is made before weston's own socket, but
  # polling both costs nothing).
  _i=0
  while [ $_i -lt 300 ] && kill -0 "$WESTON_PID" 2>/dev/null; do
    if weston-info >/dev/null 2>&1; then
      if [ -z "${WESTON_INPUT_MODULE:-}" ] || /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/weston_input.py" windows >/dev/null 2>&1; then
        return 0
      fi
    fi
    sleep 0.1; _i=$((_i + 1))
  done
  cat "$_wdir/weston.log"
  stop_weston
  return 1
}

# The whole output (in device pixels), or the logical rectangle X Y W H of
# it, scaled to device pixels, as a PNG. weston-screenshooter waits for the
# compositor to finish the capture before it writes the file and exits.
weston_shot() {
  _file="$1"; shift
  _sdir="$(mktemp -d)"
  (cd "$_sdir" && weston-screenshooter) >/dev/null 2>&1
  _raw=$(ls "$_sdir"/*.png 2>/dev/null | head -1)
  if [ -z "$_raw" ]; then rm -rf "$_sdir"; return 1; fi
  if [ $# = 4 ]; then
    _s="$WESTON_SCALE"
    convert "$_raw" -crop "$(($3 * _s))x$(($4 * _s))+$(($1 * _s))+$(($2 * _s))" +repage "$_file"
  else
    mv "$_raw" "$_file"
  fi
  _rc=$?
  rm -rf "$_sdir"
  return $_rc
}

# Ends the compositor; it removes its socket on the way out. A deadline,
# then SIGKILL, so that a hung compositor cannot hold up the test.
stop_weston() {
  [ -n "${WESTON_PID:-}" ] || return 0
  kill "$WESTON_PID" 2>/dev/null
  _i=0
  while [ $_i -lt 50 ] && kill -0 "$WESTON_PID" 2>/dev/null; do sleep 0.1; _i=$((_i + 1)); done
  kill -9 "$WESTON_PID" 2>/dev/null
  wait "$WESTON_PID" 2>/dev/null
  WESTON_PID=""
}
