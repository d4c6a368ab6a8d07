# Sourced by the scripts that need a display. start_xvfb DIR starts an Xvfb
# of our own on a free display at 96 dpi, waits until it answers, and sets
# DISPLAY and XVFB_PID; it tries again when a server dies on the way up (as
# one can when another test's server takes the same number at that moment).
start_xvfb() {
  _dir="$1"
  for _attempt in 1 2 3; do
    rm -f "$_dir/display"
    Xvfb -displayfd 3 -dpi 96 -screen 0 1920x1200x24 -nolisten tcp 3>"$_dir/display" 2>"$_dir/xvfb.log" &
    XVFB_PID=$!
    _i=0
    while [ ! -s "$_dir/display" ] && [ $_i -lt 100 ]; do sleep 0.1; _i=$((_i + 1)); done
    if [ -s "$_dir/display" ]; then
      DISPLAY=":$(head -1 "$_dir/display")"
      export DISPLAY
      _i=0
      while [ $_i -lt 50 ]; do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1; _i=$((_i + 1))
      done
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  cat "$_dir/xvfb.log"
  return 1
}
