#!/usr/bin/env bash
# Memory the settings window leaves behind: in a headless xfce session, each of PROCESSES
# fresh glowdock processes opens the window from the battery icon's menu and closes it
# with its close button CYCLES times; the RSS it keeps (after closing, less before the
# first opening) is printed per process, then the median.
# Usage: scripts/settings-memory.sh [BUILD-DIR] [CYCLES] [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cycles=${2:-10}
processes=${3:-5}
bin=$PWD/$build/glowdock
source tests/e2e/lib/session.sh
[[ -x "$bin" ]] || { echo "no $bin" >&2; exit 1; }

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
open_settings() {
  xdotool mousemove 14 16 click 3
  sleep 0.7
  xdotool key Up Up Return  # Settings..., above the separator and Exit
  session_wait_for 5 one_settings_window || { echo "no settings window" >&2; exit 1; }
}
close_settings() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(settings_windows)")"
  xdotool mousemove $((X + WIDTH - 23)) $((Y + 16)) click 1
  session_wait_for 5 no_settings_window || { echo "the window stayed open" >&2; exit 1; }
}

session_start xfce
trap 'session_stop 2>/dev/null || true' EXIT
session_wait_for 5 sni_watcher_present || { echo "no watcher" >&2; exit 1; }
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
kept=()
for ((p = 1; p <= processes; p++)); do
  session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=0\r\n'
  session_wait_for 8 sni_registered glowdock-battery || { echo "no battery icon" >&2; exit 1; }
  sleep 2
  before=$(rss "$APP")
  for ((c = 1; c <= cycles; c++)); do
    open_settings
    sleep 0.5
    close_settings
  done
  sleep 2  # the trim runs once the loop is idle
  after=$(rss "$APP")
  kept+=($((after - before)))
  echo "process $p: RSS $before -> $after KiB, kept $((after - before)) KiB"
  kill "$APP"
  wait "$APP" 2>/dev/null || true
  sleep 1
done
printf 'median kept after %d open/close cycles: %d KiB\n' "$cycles" \
  "$(printf '%s\n' "${kept[@]}" | sort -n | sed -n "$(((processes + 1) / 2))p")"
