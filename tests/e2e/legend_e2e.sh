#!/bin/bash
# The graph's legend and "Fit Scale to Curves", driven through the
# accessibility layer under an Xvfb of the test's own: the legend in the
# curves' colours at a corner of the plot, "Show Legend" hiding it, and the
# fit changing the amplitude scale's fields.
# Usage: legend_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 290
: >"$SHOTS/a11y.log"
a11y() { /usr/bin/python3 "$HERE/a11y_drive.py" "$@" 2>>"$SHOTS/a11y.log"; }
field() { /usr/bin/python3 "$HERE/a11y_read.py" "$1" text 2>/dev/null; }
# Pixels of colour $6 in the rectangle $2,$3 of $4 x $5 of shot $1.
count_in() {
  convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
    -colorspace gray -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The plot's four corners, 340 x 120 each, where the legend's box goes.
in_corners() {
  echo $(( $(count_in "$1" 30 9 340 120 "$2") + $(count_in "$1" 630 9 340 120 "$2") + \
           $(count_in "$1" 30 555 340 120 "$2") + $(count_in "$1" 630 555 340 120 "$2") ))
}
# Polls up to 5 s until the command succeeds.
within() { for _ in $(seq 25); do "$@" && return 0; sleep 0.2; done; return 1; }

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
sleep 1.6  # both start-up ticks
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
GRAPH=$(window_of_width 1000 $IDS) || { fail "graph window"; exit 1; }

a11y click "Spl Spkr+box" >/dev/null
a11y click "Z Spkr in Air" >/dev/null
sleep 0.8
shot "$GRAPH" legend
red=$(in_corners legend FF0000); magenta=$(in_corners legend FF00FF)
[ "$red" -gt 28 ] && [ "$magenta" -gt 28 ] && pass "legend in the corner: Spl red ($red), Z Spkr magenta ($magenta)" \
  || fail "legend: $red red, $magenta magenta pixels in the corners"

# "Show Legend" in the menu of "More...": cleared, the box goes.
a11y click "More..." >/dev/null
a11y click "Show Legend" >/dev/null
sleep 0.8
shot "$GRAPH" hidden
red_hidden=$(in_corners hidden FF0000); magenta_hidden=$(in_corners hidden FF00FF)
[ $((red - red_hidden)) -gt 28 ] && [ $((magenta - magenta_hidden)) -gt 28 ] \
  && pass "Show Legend cleared hides it ($red_hidden red, $magenta_hidden magenta left)" \
  || fail "legend still drawn: $red_hidden red, $magenta_hidden magenta"

# Z Spkr alone (about 3 to 41 ohm) fits 10 per division lifted by some
# divisions: Fit Scale to Curves changes the amplitude fields.
a11y click "Spl Spkr+box" >/dev/null
per_div=$(field TbxAmplitudePerDiv); offset=$(field TbxAmplitudeOffset)
a11y click "More..." >/dev/null
a11y click "Fit Scale to Curves" >/dev/null
changed() { [ "$(field TbxAmplitudePerDiv)|$(field TbxAmplitudeOffset)" != "$per_div|$offset" ]; }
within changed && pass "Fit Scale: Per Div '$per_div' -> '$(field TbxAmplitudePerDiv)', Offset '$offset' -> '$(field TbxAmplitudeOffset)'" \
  || fail "Fit Scale left Per Div '$per_div', Offset '$offset'"
shot "$GRAPH" fitted
e2e_end
