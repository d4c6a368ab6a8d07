#!/bin/bash
# Nothing lost, driven as a person would under its own Xvfb and
# accessibility bus: typing puts a "*" in the title, Ctrl+Z brings the old
# text back, Ctrl+S on a new design asks for a name and saves, and closing
# a changed design asks first: Cancel keeps the window, "Close without
# Saving" ends the program.
# Usage: history_e2e.sh KORVANEL_BINARY X_CLOSE_BINARY SHOT_DIR
set -u
APP="$1"; XCLOSE="$2"; SHOTS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 111

field_text() { /usr/bin/python3 "$HERE/a11y_read.py" "$1" text 2>/dev/null; }
title() { xdotool getwindowname "$MAIN" 2>/dev/null; }
expect_title() {  # title what
  local t=""
  for _ in $(seq 20); do t=$(title); [ "$t" = "$1" ] && break; sleep 0.1; done
  [ "$t" = "$1" ] && pass "$2" || fail "$2: title '$t', want '$1'"
}
question() { wait_window "^Korvanel$" 5 | head -1; }

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) || { fail "main window"; exit 1; }
xdotool windowmove "$MAIN" 1500 40
sleep 0.5

# Typing into Re marks the design changed at once; Ctrl+Z undoes the typing.
click_in "$MAIN" $((8 + 2 + 32 + 30)) $((14 + 46 + 11))
xdotool key End shift+Home
xdotool type --delay 40 "6.5"
expect_title "Korvanel V 1.0 .... *Defaults" "typing puts a * in the title"
xdotool key ctrl+z
expect_title "Korvanel V 1.0 .... Defaults" "Ctrl+Z back to the start takes the * away"
[ "$(field_text TbxRe)" = "2.6" ] && pass "Ctrl+Z brings 2.6 back" || fail "Re after Ctrl+Z: '$(field_text TbxRe)'"
xdotool key ctrl+shift+z
[ "$(field_text TbxRe)" = "6.5" ] && pass "Ctrl+Shift+Z types 6.5 again" || fail "Re after redo: '$(field_text TbxRe)'"

# Ctrl+S on a design without a file is Save As; the file keeps its 24 lines.
xdotool key ctrl+s
if wait_window "Save parameters as" 5 >/dev/null; then
  sleep 0.5
  xdotool type --delay 30 "woofer"
  xdotool key Return
  expect_title "Korvanel V 1.0 ..../woofer.param" "saved: the title names the file, no *"
  [ "$(head -n 24 "$WORK/woofer.param" | wc -l)" = 24 ] && [ "$(head -c 600 "$WORK/woofer.param" | wc -c)" = 600 ] &&
    [ "$(sed -n 3p "$WORK/woofer.param")" = " 6.5000000000000000E+000" ] &&
    pass "woofer.param: 24 lines in 600 bytes, Re 6.5" || fail "woofer.param: $(head -n 3 "$WORK/woofer.param" | tr '\n' '|')"
  # GTK writes the list a moment after the change.
  for _ in $(seq 30); do grep -q "woofer.param" "$HOME/.local/share/recently-used.xbel" 2>/dev/null && break; sleep 0.1; done
  grep -q "woofer.param" "$HOME/.local/share/recently-used.xbel" 2>/dev/null && pass "the desktop's recent files name it" \
    || fail "woofer.param not in recently-used.xbel"
else
  fail "Ctrl+S opened no Save As dialog"
fi

# Closing a changed design asks; Cancel keeps the window.
click_in "$MAIN" $((8 + 2 + 32 + 30)) $((14 + 46 + 11))
xdotool type --delay 40 "1"
expect_title "Korvanel V 1.0 ..../*woofer.param" "edited again"
"$XCLOSE" "$MAIN"
if Q=$(question) && [ -n "$Q" ]; then
  pass "closing a changed design asks"
  sleep 0.3
  shot "$Q" question
  click_in "$Q" 265 113  # Cancel, the middle button
  sleep 0.5
  kill -0 "$APP_PID" 2>/dev/null && pass "Cancel keeps the program" || fail "Cancel ended the program"
  expect_title "Korvanel V 1.0 ..../*woofer.param" "Cancel changes nothing"
  "$XCLOSE" "$MAIN"
  if Q=$(question) && [ -n "$Q" ]; then
    click_in "$Q" 90 113  # Close without Saving, on the left
    for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$APP_PID" 2>/dev/null; then
      fail "program still running after Close without Saving"
    else
      wait "$APP_PID"; APP_STATUS=$?; APP_PID=""
      [ "$APP_STATUS" = 0 ] && pass "Close without Saving ends the program" || fail "ended with status $APP_STATUS"
      [ "$(sed -n 3p "$WORK/woofer.param")" = " 6.5000000000000000E+000" ] && pass "the file is as saved" \
        || fail "woofer.param changed: $(sed -n 3p "$WORK/woofer.param")"
    fi
  else
    fail "no question the second time"
  fi
else
  fail "closing a changed design did not ask"
fi
e2e_end
