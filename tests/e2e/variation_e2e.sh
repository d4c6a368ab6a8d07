#!/bin/bash
# Stepping a value and the parts' tolerances, driven as a person would under
# its own Xvfb and accessibility bus: "Step Value..." by Ctrl+K runs a family
# of the box volume, "Clear Variation" from the "More..." menu takes it off,
# "Tolerances..." by Ctrl+Shift+T runs the driver's production spreads with a
# few samples and shows the yield and the ranking; a long run cancelled
# changes nothing, a band without a sweep point is refused with the reason. Dialogs' texts are read through the accessibility layer,
# the graph's pictures compared pixel by pixel.
# Usage: variation_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 250

text_of() { /usr/bin/python3 "$HERE/a11y_read.py" "$1" text 2>/dev/null; }
# Polls the text of $1 for up to $3 s until it matches the pattern $2;
# prints what it read last.
wait_text() {
  local text=""
  for _ in $(seq $(( $3 * 5 ))); do
    text=$(text_of "$1")
    # shellcheck disable=SC2053
    [[ "$text" == $2 ]] && break
    sleep 0.2
  done
  printf '%s' "$text"
}
# The pixels of the plot (inside the graph window's frame) that differ
# between two shots.
plot_changes() {
  compare -metric AE "$SHOTS/$1.png[940x480+30+15]" "$SHOTS/$2.png[940x480+30+15]" null: 2>&1 | cut -d' ' -f1
}
# A shot of the graph with the pointer off the plot, so no cursor shows on
# it: on the scale strip below it, or on the dialog in front (the keys go to
# the window under the pointer).
graph_shot() { xdotool mousemove "${2:-900}" "${3:-745}"; sleep 0.4; shot "$GRAPH" "$1"; }
# Moves the dialog titled $1 off the graph, so the graph's shots show the graph.
dialog_aside() {
  local id; id=$(wait_window "$1" 5 | head -1)
  [ -n "$id" ] || return 1
  xdotool windowmove "$id" 1010 420; sleep 0.4
  echo "$id"
}
# The field under the mnemonic $1 of the dialog in front, typed over.
type_into() { xdotool key "alt+$1" ctrl+a; xdotool type --delay 20 -- "$2"; }

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
sleep 1.6  # both start-up ticks
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) && GRAPH=$(window_of_width 1000 $IDS) || { fail "both windows"; exit 1; }
xdotool windowmove "$MAIN" 1500 40
xdotool windowmove "$GRAPH" 0 0
sleep 0.5
click_in "$MAIN" $((210 + 2 + 31 + 25)) $((528 + 14 + 11))  # "Spl Spkr+box"
click_in "$GRAPH" 900 650
graph_shot nominal
click_in "$GRAPH" 900 650

# Ctrl+K: the box volume from half to twice its value in 5 steps.
xdotool key Escape ctrl+k
if STEP=$(dialog_aside "^Step Value$"); then
  pass "Ctrl+K opens Step Value"
  type_into n 5
  xdotool key alt+s
  msg=$(wait_text StepMessage "The graph shows*" 10)
  [ "$msg" = "The graph shows 5 steps, from Vbx 20.5 dm3 to Vbx 82 dm3." ] && pass "step family: $msg" \
    || fail "step message: '$msg'"
  shot "$STEP" step_dialog
  # A bad number of steps: a message, and the family stays.
  type_into n 60
  xdotool key alt+s
  msg=$(wait_text StepMessage "Steps*" 3)
  [ "$msg" = "Steps takes a whole number from 2 to 50." ] && pass "60 steps refused" || fail "60 steps: '$msg'"
  graph_shot family 1100 440
  xdotool key Escape; sleep 0.5
  wait_window "^Step Value$" 1 >/dev/null && fail "Step Value still open after Escape"
  n=$(plot_changes nominal family)
  [ "$n" -gt 1500 ] 2>/dev/null && pass "family drawn ($n plot pixels changed)" || fail "family: $n plot pixels changed"
else
  fail "Step Value did not open"
fi

# "More..." > "Clear Variation", the item above "Extra Curves" at the end.
click_in "$GRAPH" $((300 + 32)) $((728 + 11))
xdotool key Up Up Return; sleep 0.8
click_in "$GRAPH" 900 650
graph_shot cleared
n=$(plot_changes nominal cleared)
[ "$n" = 0 ] && pass "Clear Variation gives the nominal graph back" || fail "after Clear Variation: $n pixels differ"
# Nothing left to clear: the item is greyed, so the same keys reach "Tolerances...".
click_in "$GRAPH" $((300 + 32)) $((728 + 11))
xdotool key Up Up Return
if wait_window "^Tolerances$" 3 >/dev/null; then
  pass "Clear Variation greyed once cleared"
  xdotool key Escape; sleep 0.5
else
  fail "Clear Variation not greyed once cleared"
fi
click_in "$GRAPH" 900 650

# Ctrl+Shift+T: the driver's production spreads, 200 samples.
xdotool key Escape ctrl+shift+t
if TOL=$(dialog_aside "^Tolerances$"); then
  pass "Ctrl+Shift+T opens Tolerances"
  xdotool key alt+d
  type_into s 200
  xdotool key alt+r
  res=$(wait_text ToleranceResult "*Rms*" 20)
  head=$(printf '%s\n' "$res" | sed -n 1p)
  yield=$(printf '%s\n' "$res" | sed -n 2p)
  names=$(printf '%s\n' "$res" | sed -n '4,$p' | cut -c1-9 | tr -d ' ' | sort | tr '\n' ' ')
  [ "$head" = "                  share      95 % low     95 % high" ] && pass "yield header" || fail "yield header: '$head'"
  case "$yield" in "yield    "*) pass "yield row: $yield" ;; *) fail "yield row: '$yield'" ;; esac
  [ "$names" = "Bl Cms Mms Re Rms " ] && pass "ranking names the driver's five values" || fail "ranked: '$names'"
  shot "$TOL" tolerance_dialog
  graph_shot spread 1100 440
  n=$(plot_changes nominal spread)
  [ "$n" -gt 1500 ] 2>/dev/null && pass "spread drawn ($n plot pixels changed)" || fail "spread: $n plot pixels changed"

  # A long run cancelled: the message says so, the graph keeps the spread.
  type_into s 100000
  xdotool key alt+r; sleep 0.5
  xdotool key alt+a
  res=$(wait_text ToleranceResult "Cancelled*" 10)
  [ "$res" = "Cancelled: the graph is as it was." ] && pass "a run cancelled" || fail "after Cancel: '$res'"
  graph_shot cancelled 1100 440
  n=$(plot_changes spread cancelled)
  [ "$n" = 0 ] && pass "Cancel changes nothing on the graph" || fail "after Cancel: $n plot pixels differ"

  # A band between two sweep points would give a yield of 1 out of nothing: refused, and said why.
  type_into v 20.0001; xdotool key Tab ctrl+a; xdotool type --delay 20 -- 20.0002
  xdotool key alt+r
  res=$(wait_text ToleranceResult "The band*" 5)
  [ "$res" = "The band is empty: it holds no sweep point of the range 1-1000 Hz." ] && pass "a band without a sweep point refused" || fail "empty band: '$res'"
  shot "$TOL" tolerance_empty_band
  xdotool key Escape; sleep 0.5
else
  fail "Tolerances did not open"
fi

e2e_end
