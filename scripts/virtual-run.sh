#!/usr/bin/env bash
# Runs build/glowdock for N seconds in a headless desktop session and saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-6}
source tests/e2e/lib/session.sh
out=${GLOWDOCK_SCREENSHOTS:-$PWD/screenshots}
mkdir -p "$out"
session_start xfce
"${GLOWDOCK_BUILD:-build}/glowdock" &
app=$!
sleep "$seconds"
stamp=$(date +%Y%m%d-%H%M%S)
session_screenshot "$out/desktop-$stamp.png"
session_tray_screenshot "$out/tray-$stamp.png" || true
kill -TERM "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
session_stop
echo "Screenshots:"
ls -1 "$out"/*-"$stamp".png
