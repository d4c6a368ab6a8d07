#!/bin/bash
# The graph as an instrument, driven as a person would under its own Xvfb and
# accessibility bus: the cursor readout read through the accessibility layer,
# the plot's menu by right-click, by the "More..." button and by accelerators,
# a picture and a curve file written, a reference held across a change, a
# measured impedance loaded and the driver fitted to it.
# Usage: graph_instrument_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 170

description() { /usr/bin/python3 "$HERE/a11y_read.py" Graph description 2>/dev/null; }
field_text() { /usr/bin/python3 "$HERE/a11y_read.py" "$1" text 2>/dev/null; }
# Polls the readout for up to 5 s until it matches the pattern $1; prints
# what it read last.
wait_description() {
  local text=""
  for _ in $(seq 25); do
    text=$(description)
    # shellcheck disable=SC2053
    [[ "$text" == $1 ]] && break
    sleep 0.2
  done
  printf '%s' "$text"
}
hover() { origin "$GRAPH"; xdotool mousemove $((OX + $1)) $((OY + $2)); sleep 0.4; }
wait_file() { for _ in $(seq 30); do [ -s "$1" ] && return 0; sleep 0.2; done; return 1; }

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
sleep 1.6  # both start-up ticks
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) && GRAPH=$(window_of_width 1000 $IDS) || { fail "both windows"; exit 1; }
xdotool windowmove "$MAIN" 1500 40
sleep 0.5
# "Z Spkr in Box": a curve that a change of the box volume changes.
click_in "$MAIN" $((210 + 2 + 31 + 25)) $((363 + 14 + 11 + 16))

# The readout, through the accessibility layer: the pointer at x 500 is on
# sweep point 500, 31.62 Hz on the 1-1000 Hz range.
hover 500 420
text=$(wait_description "f = 31.62 Hz"$'\n'"Z Spkr in Box: *"" Ohm, *")
case "$text" in
  "f = 31.62 Hz"$'\n'"Z Spkr in Box: "*" Ohm, "*) pass "readout read as the Graph's description" ;;
  *) fail "Graph description: '$text'" ;;
esac
shot "$GRAPH" cursor
expect_pixel cursor 500 440 80C000 "cursor line under the pointer, in its own chartreuse"
# Keyboard: a click gives the plot the focus; Right moves one point.
xdotool click 1; sleep 0.2
xdotool key Right
text=$(wait_description "f = 31.84 Hz*")
case "$text" in
  "f = 31.84 Hz"*) pass "Right moves the cursor one point" ;;
  *) fail "after Right: '$text'" ;;
esac
xdotool key Escape
text=$(wait_description "")
[ -z "$text" ] && pass "Escape hides the readout" || fail "description after Escape: '$text'"
# Leaving the plot hides the cursor: the picture is the plain graph again.
hover 500 420
origin "$GRAPH"; xdotool mousemove $((OX + 500)) $((OY + 730)); sleep 0.4
shot "$GRAPH" left
expect_pixel left 500 440 000000 "no cursor once the pointer left"

# Right-click: "Save Picture As..." writes a PNG of the plot's size.
hover 500 420
xdotool click 3; sleep 0.5
# Off the menu, so that no item is under the pointer, then by keyboard:
# past Save, Save As and Open Recent (Undo and Redo are greyed on an
# unchanged design, and the keys pass them by).
origin "$GRAPH"; xdotool mousemove $((OX + 900)) $((OY + 650)); sleep 0.2
xdotool key Down Down Down Down Return
if wait_window "Save Picture As" 5 >/dev/null; then
  sleep 0.5; xdotool type --delay 30 "graph"; xdotool key Return
  if wait_file "$WORK/graph.png"; then
    size=$(identify -format "%wx%h" "$WORK/graph.png" 2>/dev/null)
    [ "$size" = 1000x700 ] && pass "graph.png written, 1000x700" || fail "graph.png is $size"
    # What the plot shows, without the cursor.
    cp "$WORK/graph.png" "$SHOTS/saved.png"
    expect_pixel saved 500 440 000000 "no cursor in the saved picture"
  else
    fail "graph.png not written"
  fi
else
  fail "picture dialog did not open"
fi

# Ctrl+E: "Export Curves As..." writes the shown impedance as .zma.
origin "$GRAPH"; xdotool mousemove $((OX + 500)) $((OY + 730)); sleep 0.2
xdotool key ctrl+e
if wait_window "Export Curves As" 5 >/dev/null; then
  sleep 0.5; xdotool type --delay 30 "box.zma"; xdotool key Return
  if wait_file "$WORK/box.zma"; then
    rows=$(grep -vc '^\*' "$WORK/box.zma")
    head -1 "$WORK/box.zma" | grep -q '^\* ' && [ "$rows" = 1001 ] && pass "box.zma: comments and 1001 rows" \
      || fail "box.zma: $(head -3 "$WORK/box.zma"), $rows rows"
  else
    fail "box.zma not written"
  fi
else
  fail "export dialog did not open"
fi

# Ctrl+Shift+E: "Export Netlist..." writes the design as an ngspice deck.
origin "$GRAPH"; xdotool mousemove $((OX + 500)) $((OY + 730)); sleep 0.2
xdotool key ctrl+shift+e
if wait_window "Export Netlist" 5 >/dev/null; then
  sleep 0.5; xdotool type --delay 30 "box.cir"; xdotool key Return
  if wait_file "$WORK/box.cir"; then
    grep -q '^\.ac dec 1000 1e+00 1e+03$' "$WORK/box.cir" && [ "$(tail -1 "$WORK/box.cir")" = .end ] \
      && pass "box.cir: the deck over 1-1000 Hz" || fail "box.cir: $(head -3 "$WORK/box.cir")"
  else
    fail "box.cir not written"
  fi
else
  fail "netlist dialog did not open"
fi

# "More..." opens the same menu: "Hold as Reference", then a bigger box and
# ReCalculate: the held curve stays, half-way to black, under the live one.
click_in "$GRAPH" $((300 + 32)) $((728 + 11))
xdotool key Down Down Down Down Down Down Down Return; sleep 0.5
click_in "$MAIN" $((8 + 2 + 32 + 30)) $((14 + 169 + 11))
xdotool key End shift+Home
xdotool type --delay 50 "80"
click_in "$MAIN" $((144 + 37)) $((332 + 12))
sleep 0.5
shot "$GRAPH" reference
live=$(count_color reference C8B400); held=$(count_color reference 645A00)
[ "$live" -gt 300 ] && [ "$held" -gt 300 ] && pass "live ($live) and held ($held) curves drawn" \
  || fail "live $live, held $held pixels"
# Ctrl+Shift+H clears it, once the graph window has the keyboard again.
click_in "$GRAPH" 900 650
xdotool key Escape ctrl+shift+h; sleep 0.5
shot "$GRAPH" cleared
held=$(count_color cleared 645A00)
[ "$held" -lt 20 ] && pass "reference cleared" || fail "held curve still drawn ($held pixels)"

# A measured driver (Re 5.5 ohm, Le 0.6 mH; Lcms 25 mH, Cmms 0.5 mF,
# Rrms 35 ohm) as a .zma file: loaded with Ctrl+L, fitted with Ctrl+F,
# applied, and the Re field shows the measured driver's Re.
/usr/bin/python3 - "$WORK/driver.zma" <<'PY'
import cmath, math, sys
with open(sys.argv[1], "w") as out:
    out.write("Freq(Hz) Impedance(ohms) Phase(degrees)\n")
    for i in range(301):
        f = 5.0 * 10 ** (i / 100.0)
        jw = 2j * math.pi * f
        z = 5.5 + jw * 0.6e-3 + 1 / (1 / (jw * 0.025) + jw * 0.5e-3 + 1 / 35.0)
        out.write("%.10g %.10g %.10g\n" % (f, abs(z), math.degrees(cmath.phase(z))))
PY
click_in "$GRAPH" 900 650
xdotool key Escape ctrl+l
if wait_window "Load Measurement" 5 >/dev/null; then
  sleep 0.5; xdotool type --delay 30 "$WORK/driver.zma"; sleep 0.3; xdotool key Return; sleep 0.8
  shot "$GRAPH" measurement
  n=$(count_color measurement FF8000)
  [ "$n" -gt 300 ] && pass "measurement drawn ($n pixels)" || fail "measurement drawn: $n pixels"
else
  fail "measurement dialog did not open"
fi
xdotool key ctrl+f
if wait_window "Fit Driver to Measurement" 5 >/dev/null; then
  sleep 0.8
  FIT=$(wait_window "Fit Driver to Measurement" 1 | head -1)
  shot "$FIT" fit_dialog
  xdotool key alt+a
  for _ in $(seq 25); do
    re=$(field_text TbxRe)
    case "$re" in 5.5|5.49999*|5.50000*) break ;; esac
    sleep 0.2
  done
  case "$re" in
    5.5|5.49999*|5.50000*) pass "Re field shows the fitted $re" ;;
    *) fail "Re field after Apply: '$re'" ;;
  esac
  shot "$MAIN" fitted_main
else
  fail "fit dialog did not open"
fi

# Ctrl+T: "Optimize Networks" for the default target with the compensator,
# E24; once the run is done Apply keeps the result, and every compensator
# field shows a value of the E24 series.
before=$(field_text TbxRco1)
click_in "$MAIN" $((210 + 2 + 31 + 25)) $((528 + 14 + 11))  # "Spl Spkr+box"
click_in "$GRAPH" 900 650
xdotool key Escape ctrl+t
if wait_window "Optimize Networks" 5 >/dev/null; then
  sleep 0.5; xdotool key alt+o
  sleep 3
  shot "$(xdotool search --onlyvisible --name "Optimize Networks" | head -1)" optimize_dialog
  for _ in $(seq 120); do
    sleep 0.25; xdotool key alt+a
    xdotool search --onlyvisible --name "Optimize Networks" >/dev/null 2>&1 || break
  done
  e24=" 10 11 12 13 15 16 18 20 22 24 27 30 33 36 39 43 47 51 56 62 68 75 82 91 "
  bad=""
  for f in TbxRco1 TbxRco2 TbxCco1 TbxRgy1 TbxRgy2 TbxCgy; do
    v=$(field_text "$f")
    m=$(printf '%s00' "$(echo "$v" | tr -d '.' | sed 's/^0*//')" | cut -c1-2)
    case "$e24" in *" $m "*) ;; *) bad="$bad $f=$v" ;; esac
  done
  after=$(field_text TbxRco1)
  [ -z "$bad" ] && [ "$after" != "$before" ] && pass "optimised E24 values applied (Rco1 $before -> $after)" \
    || fail "after Apply: Rco1 $before -> $after, not E24:$bad"
  shot "$GRAPH" optimized
else
  fail "optimize dialog did not open"
fi

# Ctrl+M: "Limits"; a negative Xmax is refused with a message and the
# dialog stays; Xmax 4 mm is taken. "Extra Curves" > "Max SPL" then draws
# it in the Xmax colour, and the readout names the limit.
click_in "$GRAPH" 900 650
xdotool key Escape ctrl+m
if wait_window "^Limits$" 5 >/dev/null; then
  sleep 0.5; xdotool type --delay 30 -- "-1"; xdotool key Return; sleep 0.5
  if wait_window "^Korvanel$" 3 >/dev/null; then
    pass "a negative Xmax is refused"
    xdotool key Return; sleep 0.5
  else
    fail "no message for a negative Xmax"
  fi
  LIM=$(wait_window "^Limits$" 1 | head -1)
  xdotool windowactivate "$LIM" 2>/dev/null; sleep 0.3
  xdotool key ctrl+a; xdotool type --delay 30 "4"; xdotool key Return; sleep 0.8
  wait_window "^Limits$" 1 >/dev/null && fail "Limits dialog still open after OK"
  click_in "$GRAPH" $((300 + 32)) $((728 + 11))
  xdotool key Up Right Return; sleep 0.8
  # A click on the plot ends what is left of the menu's pointer grab, so
  # the pointer's moves reach the plot again.
  click_in "$GRAPH" 900 650
  origin "$GRAPH"; xdotool mousemove $((OX + 500)) $((OY + 730)); sleep 0.4
  shot "$GRAPH" max_spl
  n=$(count_color max_spl E6194B)
  [ "$n" -gt 200 ] && pass "Max SPL drawn in the Xmax colour ($n pixels)" || fail "Max SPL in E6194B: $n pixels"
  # The readout at the cursor, shown by a click and the keyboard: the box in
  # the upper left holds the Max SPL line in the Xmax colour.
  click_in "$GRAPH" 500 420
  xdotool key Right; sleep 0.5
  shot "$GRAPH" max_spl_readout
  convert "$SHOTS/max_spl_readout.png" -crop 160x95+40+15 +repage "$SHOTS/max_spl_box.png"
  n=$(count_color max_spl_box E6194B)
  [ "$n" -gt 15 ] && pass "readout box holds the Max SPL line in the Xmax colour ($n pixels)" \
    || fail "Max SPL line in the readout box: $n pixels"
else
  fail "Limits dialog did not open"
fi

e2e_end
