#!/bin/sh
# Builds Korvanel and starts it.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
if [ -x build/release/src/app/korvanel ]; then
  exec build/release/src/app/korvanel "$@"
fi
echo "The desktop window is not built yet; running korvanel-cli on the default design instead."
exec build/release/src/cli/korvanel-cli --derived "$@"
