#!/usr/bin/env bash
# Tray figures of build/glowdock beside cbatticon, each in a fresh headless xfce session:
# key press -> new lock-key icon on the bus, start -> first icon visible in the panel,
# CPU time and RSS over an idle minute. Usage: scripts/tray-perf.sh [BUILD-DIR] [IDLE-SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
idle=${2:-60}
bin=$PWD/$build/glowdock
perf="/usr/bin/python3 $PWD/scripts/tray-perf.py"
source tests/e2e/lib/session.sh
[[ -x "$bin" ]] || { echo "no $bin" >&2; exit 1; }
command -v cbatticon >/dev/null || { echo "cbatticon is not installed (scripts/packages/test.txt)" >&2; exit 1; }

config() {  # the lock-key icon on, as a user who wants it
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\nShowBattery=1\r\nShowToggle=1\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
}
fresh_session() {
  session_start xfce
  session_wait_for 5 sni_watcher_present || { echo "no watcher" >&2; exit 1; }
  session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  config
}
trap 'session_stop 2>/dev/null || true' EXIT

echo "== key press -> new lock-key icon on the bus (glowdock)"
fresh_session
"$bin" >/dev/null 2>&1 &
app=$!
SESSION_PIDS+=($app)
session_wait_for 8 sni_registered glowdock-caps || { echo "no lock-key item" >&2; exit 1; }
sleep 1.5
$perf keylatency 30 glowdock-caps
session_stop

echo "== start -> first icon visible in the panel"
fresh_session
printf 'glowdock  '; $perf startup 5 "$bin"
printf 'cbatticon '; $perf startup 5 cbatticon
session_stop

echo "== idle ${idle} s after start: CPU and memory from /proc"
fresh_session
printf 'glowdock  '; $perf idle "$idle" "$bin"
printf 'cbatticon '; $perf idle "$idle" cbatticon
session_stop
trap - EXIT
