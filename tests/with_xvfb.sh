#!/bin/sh
# Runs a command on an Xvfb display of its own (a free one, at 96 dpi).
set -u
WORK="$(mktemp -d)"
Xvfb -displayfd 3 -dpi 96 -screen 0 1920x1200x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s "$WORK/display" ]; then cat "$WORK/xvfb.log"; kill $XVFB_PID; exit 1; fi
DISPLAY=":$(head -1 "$WORK/display")" NO_AT_BRIDGE=1 HOME="$WORK" "$@"
rc=$?
kill $XVFB_PID 2>/dev/null
wait $XVFB_PID 2>/dev/null
rm -rf "$WORK"
exit $rc
