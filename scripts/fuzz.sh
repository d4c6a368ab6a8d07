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
[ -z "$TARGETS" ] && TARGETS="parameter_file switches_section graph_settings edit_value design atan2 measurement driver_file settings_file sound_file"
JOBS="$(nproc)"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANEL_FUZZ=ON -DKORVANEL_WERROR=ON -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=OFF -DKORVANEL_GUI=OFF >/dev/null
BUILD_TARGETS=""
for t in $TARGETS; do BUILD_TARGETS="$BUILD_TARGETS ${t}_fuzz"; done
cmake --build build/fuzz -j"$JOBS" --target $BUILD_TARGETS >/dev/null
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# One target's run; its verdict goes to build/fuzz/<target>.verdict.
fuzz_one() {
  t="$1"
  bin="build/fuzz/fuzz/${t}_fuzz"
  verdict="build/fuzz/$t.verdict"
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target $t (not built)" >"$verdict"
    return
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
    echo "fuzz: $t: $runs executions in ${SECONDS_EACH} s, $cov, no crash" >"$verdict"
  else
    { echo "fuzz: $t FAILED; the input is in $artifacts/, the log in $log:"; tail -40 "$log"; } >"$verdict"
    echo FAILED >"$verdict.failed"
  fi
}
# Each run is one process on one core: as many at once as there are cores,
# each for its full time.
failed=""
batch=""
n=0
for t in $TARGETS; do
  rm -f "build/fuzz/$t.verdict" "build/fuzz/$t.verdict.failed"
  fuzz_one "$t" &
  batch="$batch $t"
  n=$((n + 1))
  if [ "$n" -ge "$JOBS" ]; then
    wait
    for b in $batch; do
      cat "build/fuzz/$b.verdict"
      if [ -e "build/fuzz/$b.verdict.failed" ]; then failed="$failed $b"; fi
    done
    batch=""; n=0
  fi
done
wait
for b in $batch; do
  cat "build/fuzz/$b.verdict"
  if [ -e "build/fuzz/$b.verdict.failed" ]; then failed="$failed $b"; fi
done
[ -z "$failed" ] || { echo "fuzz: failures in:$failed"; exit 1; }
