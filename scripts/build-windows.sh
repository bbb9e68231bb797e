#!/usr/bin/env bash
# Cross-builds the Windows program's layers and tests into build-windows/ (mingw-w64,
# 64-bit, static). pugixml and libspng are compiled from Debian's source packages, fetched
# once into build-windows/deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
deps=build-windows/deps
pugixml=$(scripts/debian-source.sh pugixml "$deps" libpugixml-dev)
spng=$(scripts/debian-source.sh libspng "$deps" libspng-dev)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DGLOWDOCK_PUGIXML_SOURCE="$pugixml" -DGLOWDOCK_SPNG_SOURCE="$spng" "$@" >/dev/null
cmake --build build-windows
