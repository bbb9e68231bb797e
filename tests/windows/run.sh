#!/usr/bin/env bash
# run.sh [BUILD [CTEST_ARGUMENTS...]]  (default: build-windows)
# Runs the Windows tests of a cross build under Wine: makes the build's prefix, keeps one
# wineserver warm for the whole run (a test then starts in well under a second), runs
# CTest and ends every Wine process of that prefix, also when interrupted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build-windows}")
shift $(($# > 0 ? 1 : 0))
export WINEPREFIX="$build/wineprefix"
"$root/scripts/wine-prefix.sh" "$WINEPREFIX"
. "$root/scripts/wine-env.sh"
# Unit tests need no display; the tray's tests bring their own.
unset DISPLAY WAYLAND_DISPLAY
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wineserver" -p
"$wine" wineboot >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@"
