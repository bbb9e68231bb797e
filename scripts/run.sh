#!/usr/bin/env bash
# Installs what Glowdock needs, builds it and runs it. On a desktop it runs until you
# choose Exit (or press Ctrl+C). Without a display it runs inside a virtual X display
# with a tray panel and a notification daemon for a few seconds and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  scripts/deps.sh build
  scripts/build.sh
  exec build/glowdock
fi
scripts/deps.sh build run
scripts/build.sh
exec scripts/virtual-run.sh "${GLOWDOCK_RUN_SECONDS:-6}"
