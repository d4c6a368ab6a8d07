#!/bin/bash
# Drives the real program under its own Xvfb, as a person would, with xdotool,
# and checks screenshots at the pixels the graph geometry names.
# Usage: desktop_e2e.sh KORVANEL_BINARY X_CLOSE_BINARY SHOT_DIR
set -u
APP="$1"; XCLOSE="$2"; SHOTS="$3"
export NO_AT_BRIDGE=1
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin 150
start_app

MAIN_IDS=$(wait_window "Korvanel V 1.0 .... Defaults" 30) || { fail "main window title"; print_logs; exit 1; }
pass "title Korvanel V 1.0 .... Defaults"
sleep 1.6  # both start-up ticks
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) || fail "main window is 378 wide"
GRAPH=$(window_of_width 1000 $IDS) || fail "graph window is 1000 wide after the first grid"
[ -n "$MAIN" ] && [ -n "$GRAPH" ] || exit 1
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
[ "$HEIGHT" = 688 ] && pass "main window 378 x 688" || fail "main window height $HEIGHT"

# Both windows open centred; drag the main window aside, as a person would,
# so the graph is in full view (screenshots of a covered window are blank).
xdotool windowmove "$MAIN" 1500 40
sleep 0.5
shot "$MAIN" main
shot "$GRAPH" start
# Black background, white grid: decade lines at x 30, 343, 657, 970; value lines y 675 ... 9.
expect_pixel start 100 5 000000 "background black"
for x in 30 343 657 970; do expect_pixel start "$x" 300 FFFFFF "frequency line x=$x"; done
for y in 675 609 409 9; do expect_pixel start 500 "$y" FFFFFF "value line y=$y"; done
expect_pixel start 500 410 000000 "between value lines"

# Ticking "Z Spkr in Air" draws magenta traces.
click_in "$MAIN" $((210 + 2 + 31 + 25)) $((363 + 14 + 11))
shot "$GRAPH" zspkr
n=$(count_color zspkr FF00FF)
[ "$n" -gt 500 ] && pass "magenta traces ($n pixels)" || fail "magenta traces: $n pixels"

# Typing a voice-coil resistance and pressing "ReCalculate" changes the picture.
click_in "$MAIN" $((8 + 2 + 32 + 30)) $((14 + 46 + 11))
xdotool key End shift+Home
xdotool type --delay 50 "6.5"
sleep 0.2
shot "$GRAPH" before_recalc
click_in "$MAIN" $((144 + 37)) $((332 + 12))
shot "$GRAPH" recalc
diff=$(compare -metric AE "$SHOTS/before_recalc.png" "$SHOTS/recalc.png" null: 2>&1)
[ "${diff%% *}" -gt 50 ] 2>/dev/null && pass "recalculated picture differs ($diff pixels)" || fail "picture unchanged after ReCalculate ($diff)"

# "White Background".
click_in "$GRAPH" 540 739
shot "$GRAPH" white
expect_pixel white 100 5 FFFFFF "white background"
expect_pixel white 343 300 000000 "black grid on white"
click_in "$GRAPH" 540 739

# "Save As" writes the 24 lines in their 600 bytes, then the switches section.
click_in "$MAIN" 37 572
if wait_window "Save parameters as" 5 >/dev/null; then
  sleep 0.5
  xdotool type --delay 30 "e2e"
  xdotool key Return
  sleep 0.8
  lines=$(head -n 24 "$WORK/e2e.param" 2>/dev/null | wc -c)
  if [ "$lines" = 600 ] && [ "$(head -c 600 "$WORK/e2e.param")" = "$(head -n 24 "$WORK/e2e.param")" ] &&
     [ "$(tail -c +601 "$WORK/e2e.param" | head -n 1)" = "[switches]" ]; then
    pass "saved e2e.param (the 24 lines in 600 bytes, then [switches])"
  else
    fail "saved file: 24 lines of $lines bytes, then '$(tail -c +601 "$WORK/e2e.param" | head -n 1)'"
  fi
else
  fail "save dialog did not open"
fi

# "Open..." of the saved file changes both titles.
click_in "$MAIN" 37 539
if wait_window "^Open$" 5 >/dev/null; then
  sleep 0.5
  xdotool type --delay 30 "$WORK/e2e.param"
  sleep 0.3
  xdotool key Return
  sleep 1
  titled=$(xdotool search --onlyvisible --name "Korvanel V 1.0 ..../e2e.param" | wc -l)
  [ "$titled" = 2 ] && pass "both titles name e2e.param" || fail "$titled windows titled with e2e.param"
  shot "$GRAPH" opened
else
  fail "open dialog did not open"
fi

# Closing the main window ends the program and writes the graph settings.
"$XCLOSE" "$MAIN"
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then
  fail "program still running after close"
else
  # The exit status also carries a sanitizer's report in the sanitizer build.
  wait "$APP_PID"; APP_STATUS=$?; APP_PID=""
  [ "$APP_STATUS" = 0 ] && pass "program ended" || fail "program ended with status $APP_STATUS:"$'\n'"$(tail -30 "$WORK/app.log")"
fi
if [ "$(cat "$WORK/LogGraph.settings" 2>/dev/null | tr '\n' ' ')" = "2 0 10 3 4 " ]; then
  pass "LogGraph.settings 2 0 10 3 4"
else
  fail "LogGraph.settings: $(cat "$WORK/LogGraph.settings" 2>/dev/null | tr '\n' ' ')"
fi
# A parameter file named at start opens as "Open..." would open it; one that
# cannot be read is reported and the program goes on with the defaults.
start_app "$WORK/e2e.param"
if wait_window "Korvanel V 1.0 ..../e2e.param" 10 >/dev/null; then
  pass "started with e2e.param"
else
  fail "korvanel e2e.param: no window names the file"
fi
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
start_app "$WORK/missing.param"
if ERR=$(wait_window "^Korvanel$" 10); then
  pass "error dialog for a missing start file"
  xdotool windowactivate --sync "$(echo "$ERR" | head -1)" key Return 2>/dev/null
  wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null && pass "defaults after the error" \
    || fail "no Defaults window after the error"
else
  fail "no error dialog for a missing start file"
fi
e2e_end
