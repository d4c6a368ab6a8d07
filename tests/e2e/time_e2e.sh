#!/bin/bash
# The time response window, driven as a person would under its own Xvfb and
# accessibility bus: Ctrl+J opens it from the graph, Run computes the default
# step, the headroom table reads what korvanel-cli computes, the traces show
# in the curves' colours and "Export CSV..." writes the rows with their header.
# Usage: time_e2e.sh KORVANEL_BINARY KORVANEL_CLI SHOT_DIR
set -u
APP="$1"; CLI="$2"; SHOTS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/e2e_bus.sh"
e2e_own_bus "$0" "$@"
. "$HERE/e2e_lib.sh"
e2e_begin 141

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
wait_file() { for _ in $(seq 30); do [ -s "$1" ] && return 0; sleep 0.2; done; return 1; }

start_app
wait_window "Korvanel V 1.0 .... Defaults" 30 >/dev/null || { fail "main window"; print_logs; exit 1; }
sleep 1.6  # both start-up ticks
IDS=$(xdotool search --onlyvisible --name "Korvanel V 1.0 .... Defaults")
MAIN=$(window_of_width 378 $IDS) && GRAPH=$(window_of_width 1000 $IDS) || { fail "both windows"; exit 1; }
xdotool windowmove "$MAIN" 1500 40
xdotool windowmove "$GRAPH" 0 0
sleep 0.5
click_in "$GRAPH" 900 650

xdotool key ctrl+j
if TIME=$(wait_window "^Time Response" 5 | head -1) && [ -n "$TIME" ]; then
  pass "Ctrl+J opens Time Response"
  xdotool windowmove "$TIME" 0 0; sleep 0.4
  origin "$TIME"; xdotool mousemove $((OX + 5)) $((OY + 5)); sleep 0.2
  xdotool key alt+r
  msg=$(wait_text TimeMessage "Computed*" 10)
  [ "$msg" = "Computed 4801 samples at 48000 Hz." ] && pass "step run: $msg" || fail "step message: '$msg'"
  # The peak excursion as korvanel-cli computes it, in the table's mm.
  want=$("$CLI" --time step --duration 0.1 --time-headroom | awk '$1 == "peak_SpeakerX" { printf "%.4g mm", $2 * 1000 }')
  got=$(text_of TimeHeadroomRow0)
  [ "${got%% at *}" = "$want" ] && pass "peak excursion $got" || fail "peak excursion '$got', want '$want'"
  got=$(text_of TimeHeadroomRow5)
  [ "$got" = "no limit set" ] && pass "no limit set" || fail "headroom: '$got'"
  shot "$TIME" time_window
  red=$(count_color time_window ff0000); olive=$(count_color time_window 707000)
  [ "$red" -gt 300 ] && [ "$olive" -gt 300 ] && pass "Pressure red ($red), SpeakerX olive ($olive)" \
    || fail "traces: red $red, olive $olive pixels"
  xdotool key alt+x
  if wait_window "Export Time Response" 5 >/dev/null; then
    sleep 0.5; xdotool type --delay 30 "step.csv"; xdotool key Return
    msg=$(wait_text TimeMessage "Saved*" 10)
    if wait_file "$WORK/step.csv"; then
      head=$(head -1 "$WORK/step.csv"); rows=$(($(wc -l < "$WORK/step.csv") - 1))
      [ "$head" = "t_s,Vin_V,AmpV_V,AmpI_A,ConeVelocity_m_s,SpeakerX_m,Pressure_Pa" ] && [ "$rows" = 4801 ] \
        && pass "step.csv: header and $rows rows ($msg)" || fail "step.csv: '$head', $rows rows"
    else
      fail "step.csv not written: '$msg'"
    fi
  else
    fail "CSV dialog did not open"
  fi
  xdotool key Escape; sleep 0.5
  wait_window "^Time Response" 1 >/dev/null && fail "Time Response still open after Escape"
else
  fail "Time Response did not open"
  print_logs
fi
e2e_end
