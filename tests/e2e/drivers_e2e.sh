#!/bin/bash
# The driver library, driven as a person would under its own Xvfb and
# accessibility bus: "Drivers..." by Ctrl+D, the design's driver saved under
# a name, a design's parameter file imported as a driver, the list searched,
# the imported driver used, and the main window's fields read back.
# Usage: drivers_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 210
export KORVANEL_DRIVERS="$WORK/drivers"

field_text() { /usr/bin/python3 "$HERE/a11y_read.py" "$1" text 2>/dev/null; }
wait_file() { for _ in $(seq 30); do [ -e "$1" ] && return 0; sleep 0.2; done; return 1; }

# A design whose driver is not the defaults': Sd 0.05 m², Bl 7.25 N/A,
# Re 5.5 Ohm, Le 0.4 mH, Cms 1.2 mm/N, Mms 42 g, Rms 1.75 kg/s.
printf '%s\n' 0.05 7.25 5.5 0.0004 0.0012 0.042 1.75 0.05 1 10000 10000 1e-6 10000 10000 1e-6 \
  10000 10000 10000 1e-6 10 0.001 1e-6 10 1e-6 >"$WORK/woofer 8.param"

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
sleep 1.6
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) && GRAPH=$(window_of_width 1000 $IDS) || { fail "both windows"; exit 1; }
xdotool windowmove "$MAIN" 1500 40
sleep 0.5
click_in "$GRAPH" 500 300
xdotool key Escape ctrl+d
if DLG=$(wait_window "^Drivers$" 5); then
  pass "Ctrl+D opens Drivers"
  sleep 0.5
  [ -n "$(ls "$KORVANEL_DRIVERS"/*.json 2>/dev/null)" ] && pass "a new library starts with the default driver" \
    || fail "no default driver in $KORVANEL_DRIVERS"
  shot "$DLG" drivers_open
  # Save Current Driver As...: the design's driver under a name.
  xdotool key alt+s
  if wait_window "Save Current Driver As" 5 >/dev/null; then
    sleep 0.4; xdotool type --delay 30 "My Default"; xdotool key Return
    wait_file "$KORVANEL_DRIVERS/My_Default.json" || wait_file "$KORVANEL_DRIVERS/My%20Default.json" \
      && pass "the current driver saved" || fail "no file for 'My Default': $(ls "$KORVANEL_DRIVERS")"
  else
    fail "Save Current Driver As dialog"
  fi
  sleep 0.5
  # Import...: a design's parameter file gives its driver, named after it.
  xdotool key alt+i
  if wait_window "Import Driver" 5 >/dev/null; then
    sleep 0.5; xdotool type --delay 30 "$WORK/woofer 8.param"; sleep 0.3; xdotool key Return; sleep 1.2
    grep -l '"woofer 8"' "$KORVANEL_DRIVERS"/*.json >/dev/null 2>&1 && pass "parameter file imported" \
      || fail "no driver 'woofer 8' in the library"
  else
    fail "Import Driver dialog"
  fi
  # Search: the list shows only what matches; the imported driver stays selected.
  origin "$DLG"
  eval "$(xdotool getwindowgeometry --shell "$DLG")"
  xdotool mousemove $((OX + 400)) $((OY + 22)) click 1; sleep 0.2
  xdotool type --delay 30 "WOOF"; sleep 0.5
  shot "$DLG" drivers_search
  # Three drivers now; "WOOF" keeps the default woofer and "woofer 8", so
  # the third row's place stays blank.
  expect_pixel drivers_search 100 132 FFFFFF "the search leaves out 'My Default'"
  # Use: its values go into the main window's fields.
  xdotool key alt+u; sleep 1.0
  # The accessibility bus answers late on a loaded machine: read until the
  # values come, for up to 5 s.
  for _ in $(seq 25); do
    bl=$(field_text TbxBl); mms=$(field_text TbxMms); le=$(field_text TbxLe)
    [ "$bl" = "7.25" ] && [ "$mms" = "42" ] && [ "$le" = "0.4" ] && break
    sleep 0.2
  done
  [ "$bl" = "7.25" ] && [ "$mms" = "42" ] && [ "$le" = "0.4" ] && pass "Use types the driver: Bl $bl, Mms $mms, Le $le" \
    || fail "main window after Use: Bl '$bl', Mms '$mms', Le '$le'"
  shot "$MAIN" main_after_use
  xdotool key Escape; sleep 0.5
else
  fail "Drivers dialog did not open"
fi
e2e_end
