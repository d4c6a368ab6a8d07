#!/bin/sh
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 8).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Inputs found to be new go to build/fuzz/corpus/<target> (seeded from
# fuzz/corpus/<target>); a crash or hang is saved under
# build/fuzz/artifacts/<target>/ and makes the script fail. Keep such an input
# in fuzz/regressions/<target>/ once it is fixed: the tests replay it.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-8}"
[ $# -gt 0 ] && shift
TARGETS="$*"
[ -z "$TARGETS" ] && TARGETS="parameter_file graph_settings edit_value design atan2 measurement driver_file"
JOBS="$(nproc)"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANEL_FUZZ=ON -DKORVANEL_WERROR=ON -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=OFF -DKORVANEL_GUI=OFF >/dev/null
BUILD_TARGETS=""
for t in $TARGETS; do BUILD_TARGETS="$BUILD_TARGETS ${t}_fuzz"; done
cmake --build build/fuzz -j"$JOBS" --target $BUILD_TARGETS >/dev/null
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=""
for t in $TARGETS; do
  bin="build/fuzz/fuzz/${t}_fuzz"
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target $t (not built)"
    continue
  fi
  corpus="build/fuzz/corpus/$t"
  artifacts="build/fuzz/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  log="build/fuzz/$t.log"
  # -timeout: an input that takes over 10 s counts as a hang.
  if "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
    echo "fuzz: $t: $runs executions in ${SECONDS_EACH} s, $cov, no crash"
  else
    echo "fuzz: $t FAILED; the input is in $artifacts/, the log in $log:"
    tail -40 "$log"
    failed="$failed $t"
  fi
done
[ -z "$failed" ] || { echo "fuzz: failures in:$failed"; exit 1; }
