#!/usr/bin/env bash
# Installs what Glowdock needs, builds it and runs it. On a desktop it runs until you
# choose Exit (or press Ctrl+C). Without a display it runs inside a virtual X display
# with a tray panel and a notification daemon for a few seconds and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what running needs: the program and the shipped themes with their previews.
build() { cmake -S . -B build -G Ninja >/dev/null && cmake --build build --target glowdock glowdock_shipped_themes; }
# xdpyinfo comes with the virtual display's packages: a desktop without them is trusted.
if [[ -n "${DISPLAY:-}" ]] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }; then
  scripts/deps.sh build
  build
  exec build/glowdock
fi
scripts/deps.sh build run
build
exec scripts/virtual-run.sh "${GLOWDOCK_RUN_SECONDS:-6}"
