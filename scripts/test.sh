#!/bin/sh
# Builds Korvanel and runs every test: the normal build; the whole suite
# again built with AddressSanitizer and UndefinedBehaviorSanitizer, halting
# on the first report; and a bounded run of each fuzz target.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh test
JOBS="$(nproc)"
# Many tests wait on child processes (korvanel-cli, the package's tools):
# twice as many tests as cores keep the cores busy meanwhile. The end-to-end
# tests still run alone: beside others, the accessibility bus misses its
# reply deadlines.
TEST_JOBS=$((JOBS * 2))
# The build users run (Release, -O3, the package's hardening flags), with
# debug information for failures; warnings are errors here. Its tests also
# pack and check the Debian package.
. scripts/release_flags.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DKORVANEL_WERROR=ON -DKORVANEL_GTK_NO_DEPRECATED=ON -DKORVANEL_PACKAGING=ON \
  -DCMAKE_CXX_FLAGS="$KORVANEL_CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$KORVANEL_LDFLAGS" >/dev/null
cmake --build build/test -j"$JOBS"
ctest --test-dir build/test --output-on-failure -j"$TEST_JOBS" --timeout 300

echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
# Line tables only: all a report's stack needs, and the build takes far less
# time than with full debug information. (At -O1 the instrumented tests run
# so much slower that the whole phase takes longer.)
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DKORVANEL_SANITIZE=ON -DKORVANEL_BENCH=OFF -DKORVANEL_WERROR=ON -DKORVANEL_GTK_NO_DEPRECATED=ON >/dev/null
cmake --build build/asan -j"$JOBS"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir build/asan --output-on-failure -j"$TEST_JOBS" --timeout 600

echo "== fuzzing, 8 s per target"
scripts/fuzz.sh 8
