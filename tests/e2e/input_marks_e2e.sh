#!/bin/bash
# Bad input shown as it is typed, and curves recomputed as the user types,
# driven as a person would under its own Xvfb and accessibility bus: "abc"
# typed into Bl marks the field (its accessible description says what was
# taken) and puts the graph's amber note up; the old value typed back takes
# both away. A broken settings file is reported once. "Recalculate as You
# Type" ticked in the plot's menu makes the curves follow an edit at once,
# and a second run finds it still ticked.
# Usage: input_marks_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 101
export XDG_CONFIG_HOME="$WORK/config"
SETTINGS="$XDG_CONFIG_HOME/korvanel/settings"
TITLE="Korvanel V 1.0 .... Defaults"

a11y() { /usr/bin/python3 "$HERE/a11y_drive.py" "$@" 2>>"$SHOTS/a11y.log"; }
within() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.2; done
}
# The program up with both windows; MAIN and GRAPH their ids, the main
# window moved off the graph.
start_windows() {
  start_app
  wait_window "$TITLE" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
  sleep 1.2
  local ids; ids=$(xdotool search --onlyvisible --name "$TITLE")
  MAIN=$(window_of_width 378 $ids) && GRAPH=$(window_of_width 1000 $ids) || { fail "both windows"; exit 1; }
  xdotool windowmove "$MAIN" 1500 40; xdotool windowmove "$GRAPH" 10 40
  sleep 0.5
}
# Replaces the text of field $1 by typing $2, as a person does: click,
# select all, type.
type_into() {
  local x y
  read -r x y _ <<<"$(a11y --width 378 point "$1")"
  click_in "$MAIN" "$x" "$y"
  xdotool key ctrl+a; xdotool type --delay 20 "$2"; sleep 0.4
}
description_is() { [ "$(a11y description "$1")" = "$2" ]; }
# The plot's amber note frame, counted in a screenshot of the graph window.
amber_in() { shot "$GRAPH" "$1"; count_color "$1" E07000; }
noted() { [ "$(amber_in "$1")" -gt 300 ]; }
clean() { [ "$(amber_in "$1")" -eq 0 ]; }

# A broken settings file is said once on standard error, and the defaults are used.
mkdir -p "$(dirname "$SETTINGS")"; echo "legend=maybe" >"$SETTINGS"
start_windows
n=$(grep -c "line 1): legend must be 0 or 1; the default settings are used" "$WORK/app.log")
[ "$n" = 1 ] && pass "the broken settings file is reported once" || fail "reports of the broken file: $n"
type_into TbxBl abc
want="'abc' is not a number: Bl counts as 0, which the model cannot divide by, so it takes 1"
within 5 description_is TbxBl "$want" && pass "Bl's accessible description says what was taken" \
  || fail "Bl's description: '$(a11y description TbxBl)'"
shot "$MAIN" main_marked
[ "$(count_color main_marked FFD5D5)" -gt 200 ] && pass "Bl is shown marked" || fail "no marked field in the main window"
within 5 noted graph_marked && pass "the graph carries the notes" || fail "no note on the graph"
a11y description Graph | grep -qF "Bl: not a number" && pass "the plot's description reads the note" \
  || fail "the plot's description: '$(a11y description Graph)'"
type_into TbxBl 10.5
within 5 description_is TbxBl "Enter Force Factor in N/A or T m" && pass "the mark goes with a valid value" \
  || fail "Bl's description after 10.5: '$(a11y description TbxBl)'"
within 5 clean graph_clean && pass "the value typed back clears the notes" || fail "notes stay on the graph"

# Recalculate as You Type: an edit redraws at once, with no note.
a11y --width 1000 click "More..." >/dev/null; sleep 0.5
a11y click "Recalculate as You Type" >/dev/null; sleep 0.5
within 5 grep -qx "recalculate_as_you_type=1" "$SETTINGS" && pass "the choice is saved" || fail "settings: $(cat "$SETTINGS" 2>&1)"
a11y --width 378 click "Spl Spkr+box" >/dev/null; sleep 0.5
shot "$GRAPH" before_edit
type_into TbxVbx 12
shot "$GRAPH" after_edit
d=$(compare -metric AE "$SHOTS/before_edit.png" "$SHOTS/after_edit.png" null: 2>&1)
[ "${d%% *}" -gt 500 ] 2>/dev/null && pass "the curves follow the edit ($d pixels)" || fail "the curves stayed ($d)"
clean after_edit && pass "no note while the curves are current" || fail "a note after a recomputed edit"

# A second run with the same config folder keeps the item ticked.
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=""
start_windows
a11y --width 1000 click "More..." >/dev/null; sleep 0.5
a11y state "Recalculate as You Type" | grep -qw checked && pass "still ticked in the next run" \
  || fail "the item's state in the next run: $(a11y state "Recalculate as You Type")"
xdotool key Escape
e2e_end
