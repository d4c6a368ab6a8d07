#!/bin/bash
# Start-up time and resident memory of the desktop program against a plain
# gtkmm program with the same two windows (bench/startup/plain_two_windows).
#
#   bench/startup_bench.sh PROGRAM YARDSTICK [RUNS]
#   e.g. bench/startup_bench.sh build/src/app/korvanel build/bench/plain_two_windows 10
#
# Each program is started RUNS times (default 10), the two in turn, after one
# uncounted start of each that brings their files into the page cache. Every
# start has an Xvfb of its own, a fresh HOME and working folder and
# NO_AT_BRIDGE=1; anything else in the caller's environment reaches both
# programs as it is (GDK_SCALE=2, GTK_THEME=..., and so on).
#
# Start-up time: from just before the program is started until the X server
# reports the second top-level window of the program mapped (MapNotify on the
# root window, as xev sees it); with no window manager that is when both
# windows are on screen. The first paint is not waited for. Events rather
# than polling with xdotool: a poller started every few milliseconds competes
# with the program for the CPU (the CI has two cores) and adds up to one
# period to each figure.
# Memory: VmRSS of the program one second after both windows are mapped.
#
# Prints the median of each, their ratio and difference, and one verdict line
# per target. Exit status 1 when a target is missed, 2 when a run failed.
# Needs Xvfb (xvfb), xev, xprop and xdpyinfo (x11-utils), xdotool.
set -u

MAX_RATIO=1.5   # start-up time, program over yardstick
MAX_EXTRA_MB=25 # resident memory, program minus yardstick; 1 MB = 1024 kB
SETTLE=1        # seconds between both windows shown and the memory reading
DISPLAY_BASE=300

. "$(dirname "$0")/../tests/xvfb.sh"

usage() { sed -n '5,6p' "$0" | sed 's/^# *//'; exit 2; }
[ $# -ge 2 ] && [ $# -le 3 ] || usage
RUNS="${3:-10}"
case "$RUNS" in '' | *[!0-9]* | 0) usage ;; esac

# The programs are started from their own working folder.
absolute() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    */*) printf '%s\n' "$PWD/$1" ;;
    *) command -v -- "$1" ;;
  esac
}
PROGRAM="$(absolute "$1")"
YARDSTICK="$(absolute "$2")"
for p in "$PROGRAM" "$YARDSTICK"; do
  [ -x "$p" ] || { echo "not an executable: $p" >&2; exit 2; }
done

# A fresh HOME only counts when these do not point elsewhere.
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
export NO_AT_BRIDGE=1

WORK="$(mktemp -d)"
APP_PID="" XEV_PID="" XVFB_PID=""
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  local i=0
  while [ $i -lt 50 ] && kill -0 "$1" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
stop_all() {
  stop "$APP_PID"; APP_PID=""
  exec 3<&-
  stop "$XEV_PID"; XEV_PID=""
  stop "$XVFB_PID"; XVFB_PID=""
}
trap 'stop_all; cd /; rm -rf "$WORK"' EXIT

# Sets a property on the root window until xev, reading on fd 3, reports the
# change: from then on it sees every window mapped.
await_xev() {
  local line i=0
  while [ $i -lt 100 ]; do
    xprop -root -f _KORVANEL_BENCH 32c -set _KORVANEL_BENCH "$i"
    while IFS= read -r -t 0.1 -u 3 line; do
      [[ $line == *_KORVANEL_BENCH* ]] && return 0
    done
    i=$((i + 1))
  done
  return 1
}

# run_once PROGRAM: one start; sets US (start-up in microseconds) and KB (VmRSS).
run_once() {
  local dir line win t0 t1 rc deadline n=0 seen=" " map=0
  dir="$(mktemp -d "$WORK/run.XXXXXX")"
  mkdir "$dir/home"
  start_xvfb "$dir" "$DISPLAY_BASE" || { echo "Xvfb did not start" >&2; return 1; }
  mkfifo "$dir/events"
  stdbuf -oL xev -root -event substructure -event property >"$dir/events" 2>/dev/null &
  XEV_PID=$!
  exec 3<"$dir/events"
  await_xev || { echo "xev did not start" >&2; return 1; }

  cd "$dir" || return 1
  t0=$EPOCHREALTIME
  HOME="$dir/home" "$1" >"$dir/app.log" 2>&1 &
  APP_PID=$!
  # xev writes "MapNotify event, ..." and then "    event 0x.., window 0x.., override NO".
  # Pop-ups (override YES) are not windows of the program's own.
  deadline=$((SECONDS + 30))
  while [ $n -lt 2 ]; do
    IFS= read -r -t 1 -u 3 line
    rc=$?
    if [ $rc -gt 128 ]; then
      # No event for a second: give up once the program has ended or the time is out.
      kill -0 "$APP_PID" 2>/dev/null && [ $SECONDS -lt $deadline ] && continue
      break
    fi
    [ $rc = 0 ] || break
    if [ $map = 1 ] && [[ $line =~ window\ (0x[0-9a-f]+),\ override\ NO ]]; then
      win="${BASH_REMATCH[1]}"
      [[ $seen == *" $win "* ]] || { seen+="$win "; n=$((n + 1)); }
    fi
    map=0
    [[ $line == MapNotify* ]] && map=1
  done
  t1=$EPOCHREALTIME
  if [ $n -lt 2 ]; then
    echo "$1: two windows not shown within 30 s (or it ended)" >&2
    cat "$dir/app.log" >&2
    return 1
  fi
  sleep "$SETTLE"
  # The windows seen must be this process's (its _NET_WM_PID).
  if [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -lt 2 ]; then
    echo "$1: the mapped windows are not the program's" >&2
    return 1
  fi
  KB="$(awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status" 2>/dev/null)"
  [ -n "$KB" ] || { echo "$1: ended before its memory was read" >&2; return 1; }
  US=$(( ${t1//[.,]/} - ${t0//[.,]/} ))
  stop_all
  cd "$WORK" || return 1
}

# Milliseconds and megabytes from microseconds and kilobytes; figures with
# a decimal point whatever the locale the programs are given.
ms() { LC_ALL=C awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }'; }
mb() { LC_ALL=C awk -v v="$1" 'BEGIN { printf "%.1f", v / 1024 }'; }
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

failed() { echo "a start of $1 failed" >&2; exit 2; }
run_once "$PROGRAM" || failed "$PROGRAM"
run_once "$YARDSTICK" || failed "$YARDSTICK"
P_US="" P_KB="" Y_US="" Y_KB=""
for ((i = 1; i <= RUNS; i++)); do
  run_once "$PROGRAM" || failed "$PROGRAM"
  P_US+="$US " P_KB+="$KB "
  printf 'run %2d: program %7s ms %6s MB' "$i" "$(ms "$US")" "$(mb "$KB")"
  run_once "$YARDSTICK" || failed "$YARDSTICK"
  Y_US+="$US " Y_KB+="$KB "
  printf '   yardstick %7s ms %6s MB\n' "$(ms "$US")" "$(mb "$KB")"
done

p_us="$(median <<<"$P_US")" y_us="$(median <<<"$Y_US")"
p_kb="$(median <<<"$P_KB")" y_kb="$(median <<<"$Y_KB")"
echo "median start-up: program $(ms "$p_us") ms, yardstick $(ms "$y_us") ms"
echo "median RSS:      program $(mb "$p_kb") MB, yardstick $(mb "$y_kb") MB"
LC_ALL=C awk -v p="$p_us" -v y="$y_us" -v pk="$p_kb" -v yk="$y_kb" -v r="$MAX_RATIO" -v d="$MAX_EXTRA_MB" 'BEGIN {
  ratio = p / y; extra = (pk - yk) / 1024
  if (extra > -0.05 && extra < 0.05) extra = 0 # no "-0.0"
  printf "start-up %.2f x (target <= %s): %s\n", ratio, r, ratio <= r ? "ok" : "MISSED"
  printf "memory %+.1f MB (target <= %s MB): %s\n", extra, d, extra <= d ? "ok" : "MISSED"
  exit (ratio > r || extra > d)
}'
