# Sourced by the scripts that need a display. start_xvfb DIR BASE starts an
# Xvfb of our own at 96 dpi on the first free display from BASE on, waits
# until it answers, and sets DISPLAY and XVFB_PID. Each caller has its own
# BASE: a server shutting down removes its socket by name, which must never
# be the name of the next test's server. -noreset: by default the server
# resets when its last client leaves, and drops any client that connects
# during the reset, so the program started right after the readiness probe
# could fail with "cannot open display".
start_xvfb() {
  _dir="$1"
  _n="${2:-100}"
  _last=$((_n + 40))
  while [ "$_n" -le "$_last" ]; do
    if [ ! -e "/tmp/.X$_n-lock" ]; then
      Xvfb ":$_n" -dpi 96 -noreset -screen 0 1920x1200x24 -nolisten tcp 2>"$_dir/xvfb.log" &
      XVFB_PID=$!
      DISPLAY=":$_n"
      export DISPLAY
      _i=0
      while [ $_i -lt 100 ] && kill -0 "$XVFB_PID" 2>/dev/null; do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1; _i=$((_i + 1))
      done
      kill "$XVFB_PID" 2>/dev/null
      wait "$XVFB_PID" 2>/dev/null
    fi
    _n=$((_n + 1))
  done
  cat "$_dir/xvfb.log"
  return 1
}
