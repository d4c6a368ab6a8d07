#!/bin/sh
# Runs a command on an Xvfb display of its own (a free one, at 96 dpi).
set -u
WORK="$(mktemp -d)"
. "$(dirname "$0")/xvfb.sh"
start_xvfb "$WORK" 200 || exit 1
NO_AT_BRIDGE=1 HOME="$WORK" "$@"
rc=$?
kill $XVFB_PID 2>/dev/null
wait $XVFB_PID 2>/dev/null
rm -rf "$WORK"
exit $rc
