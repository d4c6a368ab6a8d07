#!/bin/sh
# Builds the Debian package build/package/korvanel_<version>_amd64.deb: a
# Release build of the two programs (no tests, no benchmarks) with Debian's
# hardening flags, and the desktop files, manuals and documents, packed by
# CPack. Install it with: sudo apt-get install ./build/package/korvanel_*.deb
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh package
. scripts/release_flags.sh
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DKORVANEL_TESTS=OFF -DKORVANEL_BENCH=OFF \
  -DKORVANEL_PACKAGING=ON -DCMAKE_CXX_FLAGS="$KORVANEL_CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$KORVANEL_LDFLAGS" >/dev/null
cmake --build build/package -j"$(nproc)"
rm -f build/package/korvanel_*.deb
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/korvanel_*.deb
