#!/bin/bash
# The program at a scale of 2, in a dark theme and with its graph window
# resized, under its own Xvfb: both windows in view at start; at scale 2
# one-pixel lines two sharp device pixels wide, text drawn at the screen's
# resolution, traces and dialogs at double size; in a dark theme the fixed
# windows keep their light palette while dialogs follow the theme, and the
# text of both stays readable; the plot and its strip laid out anew at a new
# window size and back.
# Usage: hidpi_theme_e2e.sh KORVANEL_BINARY SHOT_DIR
set -u
APP="$1"; SHOTS="$2"
export NO_AT_BRIDGE=1
# Each part sets the scale and theme it is about; none come from the caller.
unset GDK_SCALE GDK_DPI_SCALE GTK_THEME
. "$(dirname "$0")/e2e_lib.sh"
e2e_begin 270
TITLE="Korvanel V 1.0 .... Defaults"

# stdin: the RGB bytes of a W x H crop ($1 $2). The 2x2 blocks at even
# coordinates that are not of one colour: none in a picture blown up from
# scale 1, many in text drawn at scale 2.
BLOCKS='
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
d = sys.stdin.buffer.read()
px = lambda x, y: d[3 * (y * w + x):3 * (y * w + x) + 3]
print(sum(len({px(x, y), px(x + 1, y), px(x, y + 1), px(x + 1, y + 1)}) > 1
          for y in range(0, h - 1, 2) for x in range(0, w - 1, 2)))
'
# stdin: RGB bytes. The crop's commonest colour is its background, the text
# the colour farthest from it in WCAG contrast; prints the contrast, both
# colours and the background's relative luminance.
CONTRAST='
import sys
from collections import Counter
d = sys.stdin.buffer.read()
cols = Counter(d[i:i + 3] for i in range(0, len(d) - 2, 3))
def lum(c):
    ch = [v / 255 for v in c]
    r, g, b = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in ch]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
def ratio(a, b):
    hi, lo = sorted((lum(a), lum(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)
bg = cols.most_common(1)[0][0]
fg = max(cols, key=lambda c: ratio(c, bg))
print("%.2f %s %s %.3f" % (ratio(fg, bg), bg.hex().upper(), fg.hex().upper(), lum(bg)))
'
crop_rgb() { convert "$SHOTS/$1.png" -crop "${2}x${3}+${4}+${5}" +repage -depth 8 rgb:-; }
blocks() { crop_rgb "$@" | /usr/bin/python3 -c "$BLOCKS" "$2" "$3"; }
contrast() { crop_rgb "$@" | /usr/bin/python3 -c "$CONTRAST"; }
# Pixels of a crop (shot w h x y) darker than 40 % grey: text and lines.
dark_pixels() {
  convert "$SHOTS/$1.png" -crop "${2}x${3}+${4}+${5}" +repage -colorspace gray -threshold 40% -negate \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }
# Windows titled $1 as "WxH+X+Y", for messages.
seen_windows() {
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"; printf '%sx%s+%s+%s ' "$WIDTH" "$HEIGHT" "$X" "$Y"
  done
}
# Polls for up to 30 s for both windows at scale $1; sets MAIN and GRAPH.
find_windows() {
  local deadline=$((SECONDS + 30)) ids
  while [ $SECONDS -lt $deadline ]; do
    ids=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null)
    MAIN=$(window_of_width $((378 * $1)) $ids) && GRAPH=$(window_of_width $((1000 * $1)) $ids) && return 0
    sleep 0.1
  done
  return 1
}
# Polls for up to 10 s until window $1 is $2 x $3.
wait_size() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$WIDTH $HEIGHT" = "$2 $3" ] && return 0
    sleep 0.1
  done
  return 1
}
# Screenshot $2 of window $1 once it is drawn: two in a row alike, within 5 s.
settled_shot() {
  local deadline=$((SECONDS + 5))
  shot "$1" "$2"
  while [ $SECONDS -lt $deadline ]; do
    sleep 0.2
    cp "$SHOTS/$2.png" "$WORK/previous.png"
    shot "$1" "$2"
    compare -metric AE "$WORK/previous.png" "$SHOTS/$2.png" null: 2>/dev/null && return 0
  done
  return 1
}
# Screenshots $2 of window $1 until pixel ($3,$4) is $5, for up to 5 s: the
# start-up ticks draw the first grid a moment after the window maps.
shot_until() {
  local deadline=$((SECONDS + 5))
  until shot "$1" "$2"; [ "$(pixel "$2" "$3" "$4")" = "$5" ]; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}
# Starts the program with the environment given (VAR=value ...) and finds
# both windows at scale $1; with no window manager they must open side by
# side, the graph not covering the main window.
start_session() {
  local s="$1"; shift
  env "$@" "$APP" >>"$WORK/app.log" 2>&1 & APP_PID=$!
  MAIN=""; GRAPH=""
  if ! find_windows "$s"; then
    fail "$*: no windows $((378 * s)) and $((1000 * s)) wide; seen: $(seen_windows "$TITLE")"; print_logs
    return 1
  fi
  local mx my mw mh gx gy gw gh
  read -r mx my mw mh <<<"$(geometry "$MAIN")"
  read -r gx gy gw gh <<<"$(geometry "$GRAPH")"
  if [ "$mx" -lt $((gx + gw)) ] && [ "$gx" -lt $((mx + mw)) ] && [ "$my" -lt $((gy + gh)) ] && [ "$gy" -lt $((my + mh)) ]; then
    fail "$*: at start the graph ${gw}x${gh}+$gx+$gy covers the main window ${mw}x${mh}+$mx+$my"
  else
    pass "$*: at start main ${mw}x${mh}+$mx+$my and graph ${gw}x${gh}+$gx+$gy do not overlap"
  fi
}
stop_app() { kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=""; }
# Ctrl+M with the pointer on the plot ($1 $2 in the graph window) opens
# "Limits"; sets LIMITS, LW and LH and takes screenshot $3.
open_limits() {
  origin "$GRAPH"; xdotool mousemove $((OX + $1)) $((OY + $2)); sleep 0.2
  xdotool key ctrl+m
  LIMITS=$(wait_window "^Limits$" 5 | head -1)
  [ -n "$LIMITS" ] || return 1
  settled_shot "$LIMITS" "$3"
  eval "$(xdotool getwindowgeometry --shell "$LIMITS")"; LW=$WIDTH; LH=$HEIGHT
}
close_limits() {
  xdotool key Escape
  for _ in $(seq 30); do xdotool search --onlyvisible --name "^Limits$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "Limits dialog still open after Escape"
}
# The "Z Spkr in Air" check box at scale $1 ticked: the magenta pixels of
# the plot, in screenshot $2.
magenta_after_tick() {
  click_in "$MAIN" $(($1 * (210 + 2 + 31 + 25))) $(($1 * (363 + 14 + 11)))
  settled_shot "$GRAPH" "$2"
  count_color "$2" FF00FF
}
# Plot lines in screenshot $1, one per word of $2 as "x,y,colour,what".
expect_lines() {
  local shot="$1" x y c what
  for item in $2; do
    IFS=, read -r x y c what <<<"$item"
    expect_pixel "$shot" "$x" "$y" "$c" "$shot: $what at ($x,$y)"
  done
}
# The strip's "Phase" label in screenshot $1 of a window $2 high: its text
# in the 40 columns from x $3 of the strip, and none from x $4 if given.
expect_phase_label() {
  local at gone=0
  at=$(dark_pixels "$1" 40 55 "$3" $(($2 - 55)))
  [ -n "${4:-}" ] && gone=$(dark_pixels "$1" 40 55 "$4" $(($2 - 55)))
  [ "$at" -gt 20 ] && [ "$gone" -lt 3 ] && pass "$1: Phase label from x $3 ($at dark pixels)${4:+, none from x $4}" \
    || fail "$1: Phase label: $at dark pixels from x $3${4:+, $gone from x $4}"
}

echo "== scale 1, default theme"
if start_session 1 GDK_SCALE=1; then
  # Apart, so that nothing covers the graph at 1400 wide either.
  xdotool windowmove "$MAIN" 1500 40 windowmove "$GRAPH" 0 0
  shot_until "$GRAPH" s1_start 343 300 FFFFFF
  expect_lines s1_start "30,300,FFFFFF,decade 343,300,FFFFFF,decade 970,300,FFFFFF,decade
    500,675,FFFFFF,value 500,9,FFFFFF,value 500,410,000000,background"
  expect_phase_label s1_start 755 790

  # Resized: the plot fills the new size; its strip's phase controls keep
  # to the right edge, the rest to the left.
  xdotool windowsize "$GRAPH" 1400 900
  if wait_size "$GRAPH" 1400 900; then
    settled_shot "$GRAPH" s1_resized
    eval "$(xdotool getwindowgeometry --shell "$GRAPH")"
    pass "graph window resized to ${WIDTH}x$HEIGHT"
    [ "$(identify -format %wx%h "$SHOTS/s1_resized.png")" = 1400x900 ] || fail "resized shot $(identify -format %wx%h "$SHOTS/s1_resized.png")"
    # Decade lines at 30 + round(1340 d / 3), value lines at 820 - trunc(811 k / 10).
    expect_lines s1_resized "30,400,FFFFFF,decade 477,400,FFFFFF,decade 923,400,FFFFFF,decade
      1370,400,FFFFFF,right-edge 1371,400,000000,right-of-plot 970,400,000000,old-right-edge
      657,400,000000,old-decade 700,820,FFFFFF,bottom 700,739,FFFFFF,value 700,415,FFFFFF,value
      700,91,FFFFFF,value 700,9,FFFFFF,top 700,675,000000,old-value 600,450,000000,background"
    expect_phase_label s1_resized 900 1190 790
    y=$((900 - 55 + 39)); more=$(dark_pixels s1_resized 62 18 301 $((y - 9)))
    if [ "$(pixel s1_resized 299 $y)" = DCDAD5 ] && [ "$(pixel s1_resized 364 $y)" = DCDAD5 ] \
      && [ "$(pixel s1_resized 300 $y)" != DCDAD5 ] && [ "$(pixel s1_resized 363 $y)" != DCDAD5 ] && [ "$more" -gt 20 ]; then
      pass "More... button still at x 300..363 ($more dark pixels of its text)"
    else
      fail "More... at y $y: x 299..301 $(pixel s1_resized 299 $y) $(pixel s1_resized 300 $y) $(pixel s1_resized 301 $y)," \
        "x 362..364 $(pixel s1_resized 362 $y) $(pixel s1_resized 363 $y) $(pixel s1_resized 364 $y), $more dark pixels"
    fi
  else
    fail "graph window not 1400 x 900: $(seen_windows "$TITLE")"
  fi
  xdotool windowsize "$GRAPH" 1000 755
  if wait_size "$GRAPH" 1000 755; then
    settled_shot "$GRAPH" s1_back
    expect_lines s1_back "30,300,FFFFFF,decade 343,300,FFFFFF,decade 657,300,FFFFFF,decade 970,300,FFFFFF,decade
      477,300,000000,background 500,675,FFFFFF,value 500,609,FFFFFF,value 500,409,FFFFFF,value
      500,9,FFFFFF,value 500,410,000000,background 500,820,DCDAD5,strip"
    expect_phase_label s1_back 755 790
  else
    fail "graph window not back at 1000 x 755: $(seen_windows "$TITLE")"
  fi

  # For scale 2: the traces and a dialog at scale 1.
  M1=$(magenta_after_tick 1 s1_zspkr)
  [ "$M1" -gt 500 ] && pass "scale 1: magenta traces ($M1 pixels)" || fail "scale 1: magenta traces: $M1 pixels"
  if open_limits 500 400 s1_limits; then
    pass "scale 1: Limits dialog ${LW}x$LH"; L1W=$LW; L1H=$LH
    close_limits
  else
    fail "scale 1: Ctrl+M opened no Limits dialog"
  fi
  stop_app
fi

echo "== dark theme"
if start_session 1 GTK_THEME=Adwaita:dark; then
  settled_shot "$MAIN" dark_main
  # The fixed windows keep their own light palette.
  expect_lines dark_main "5,350,DCDAD5,window 196,520,DCDAD5,window 150,420,C0C0C0,group 95,20,FFFFFF,Sd-field"
  n=$(dark_pixels dark_main 56 18 44 11)
  [ "$n" -gt 5 ] && pass "dark theme: Sd field's text dark on white ($n dark pixels)" || fail "dark theme: Sd field: $n dark pixels"
  shot_until "$GRAPH" dark_graph 343 300 FFFFFF
  expect_lines dark_graph "200,710,DCDAD5,strip 700,740,DCDAD5,strip 100,5,000000,plot"
  read -r ratio bg fg _ <<<"$(contrast dark_main 20 14 13 15)"
  ge "$ratio" 4.5 && pass "dark theme: Sd label contrast $ratio ($fg on $bg)" || fail "dark theme: Sd label contrast $ratio ($fg on $bg)"
  # A dialog follows the theme, readable too.
  if open_limits 500 400 dark_limits; then
    read -r ratio bg fg lum <<<"$(contrast dark_limits 470 22 6 6)"
    ge 0.1 "$lum" && pass "dark theme: Limits background $bg (luminance $lum)" \
      || fail "dark theme: Limits background $bg, luminance $lum: not dark"
    ge "$ratio" 4.5 && pass "dark theme: Limits label contrast $ratio ($fg on $bg)" \
      || fail "dark theme: Limits label contrast $ratio ($fg on $bg)"
    close_limits
  else
    fail "dark theme: Ctrl+M opened no Limits dialog"
  fi
  stop_app
fi

echo "== scale 2"
# Both windows at scale 2 need a bigger screen than xvfb.sh's: its start
# with a 3840x2400 screen, on our display once the first server has gone.
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
eval "$(declare -f start_xvfb | sed 's/^start_xvfb /start_big_xvfb /; s/-screen 0 1920x1200x24/-screen 0 3840x2400x24/')"
declare -f start_big_xvfb | grep -q 3840x2400 || { fail "xvfb.sh's start no longer names the screen 1920x1200x24"; e2e_end; exit; }
start_big_xvfb "$WORK" 270 || { fail "a 3840x2400 Xvfb did not start"; e2e_end; exit; }
if start_session 2 GDK_SCALE=2; then
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"; mwh="${WIDTH}x$HEIGHT"
  eval "$(xdotool getwindowgeometry --shell "$GRAPH")"; gwh="${WIDTH}x$HEIGHT"
  [ "$mwh $gwh" = "756x1376 2000x1510" ] && pass "scale 2: main $mwh, graph $gwh device pixels" \
    || fail "scale 2: main $mwh, graph $gwh, want 756x1376 and 2000x1510"
  shot_until "$GRAPH" s2_start 686 600 FFFFFF
  # A one-pixel line is two sharp device pixels: decade lines at x 343 and
  # 657, value lines at y 675 and 609.
  expect_lines s2_start "685,600,000000,left-of-343 686,600,FFFFFF,decade-343 687,600,FFFFFF,decade-343 688,600,000000,right-of-343
    1313,600,000000,left-of-657 1314,600,FFFFFF,decade-657 1315,600,FFFFFF,decade-657 1316,600,000000,right-of-657
    1000,1349,000000,above-675 1000,1350,FFFFFF,value-675 1000,1351,FFFFFF,value-675 1000,1352,000000,below-675
    1000,1217,000000,above-609 1000,1218,FFFFFF,value-609 1000,1219,FFFFFF,value-609 1000,1220,000000,below-609"
  # Text at the device's resolution, in the plot and in the main window.
  settled_shot "$MAIN" s2_main
  for c in "s2_start 2000 36 0 1354 the frequency labels" "s2_main 240 32 20 0 the caption Loudspeaker and box"; do
    read -r s w h x y what <<<"$c"
    n=$(blocks "$s" "$w" "$h" "$x" "$y")
    [ "$n" -gt 100 ] && pass "scale 2: $what drawn at full resolution ($n mixed 2x2 blocks)" \
      || fail "scale 2: $what: $n mixed 2x2 blocks, a picture scaled up from 1x has none"
  done
  M2=$(magenta_after_tick 2 s2_zspkr)
  [ "$M2" -ge $((3 * ${M1:-500})) ] && pass "scale 2: magenta traces ($M2 device pixels, ${M1:-?} at scale 1)" \
    || fail "scale 2: magenta traces $M2 device pixels, ${M1:-?} at scale 1"
  # The cursor's readout box, shown by a click on the plot and hidden by
  # Escape, goes whole: the area repainted is measured at the scale the box
  # is drawn at, or its right edge stays behind.
  click_in "$GRAPH" 1800 1300
  xdotool key Escape
  settled_shot "$GRAPH" s2_cursor_gone
  n=$(compare -metric AE "$SHOTS/s2_zspkr.png" "$SHOTS/s2_cursor_gone.png" null: 2>&1 | cut -d' ' -f1)
  [ "$n" = 0 ] && pass "scale 2: the cursor's box leaves nothing behind" \
    || fail "scale 2: $n pixels differ once the cursor is hidden"
  if open_limits 1000 800 s2_limits; then
    [ $((10 * LW)) -ge $((18 * ${L1W:-586})) ] && [ $((10 * LH)) -ge $((18 * ${L1H:-299})) ] \
      && pass "scale 2: Limits dialog ${LW}x$LH device pixels (${L1W:-?}x${L1H:-?} at scale 1)" \
      || fail "scale 2: Limits dialog ${LW}x$LH, ${L1W:-?}x${L1H:-?} at scale 1"
    close_limits
  else
    fail "scale 2: Ctrl+M opened no Limits dialog"
  fi
  stop_app
fi
e2e_end
