#!/bin/sh
# Builds Korvanel and starts it. The graph settings file "LogGraph.settings"
# is kept in the folder the program is started from.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh" build
cmake -S "$ROOT" -B "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/release" -j"$(nproc)"
exec "$ROOT/build/release/src/app/korvanel"
