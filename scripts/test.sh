#!/bin/sh
# Builds Korvanel and runs every test.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh test
JOBS="$(nproc)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$JOBS"
ctest --test-dir build/test --output-on-failure -j"$JOBS" --timeout 300
