#!/usr/bin/env bash
# Tray figures of build/glowdock beside cbatticon, each in a fresh headless xfce session:
# key press and UPower change -> new icon on the bus, NewIcon signals while only the time
# estimate moves, start -> first icon visible in the panel, and over an idle minute the
# wakeups and CPU time of every thread, RSS and PSS: once with UPower, once on the kernel's
# folder alone (a laptop-like battery whose power_now changes every second, mounted over
# /sys/class/power_supply in a private mount namespace for both programs).
# Usage: scripts/tray-perf.sh [BUILD-DIR] [IDLE-SECONDS]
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
fresh_session() {  # fresh_session upower|sysfs
  session_start xfce
  session_wait_for 5 sni_watcher_present || { echo "no watcher" >&2; exit 1; }
  if [[ $1 == upower ]]; then
    session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  else
    # A system bus without the daemon.
    local addr pid
    read -r addr pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ') || true
    export DBUS_SYSTEM_BUS_ADDRESS=$addr
    SESSION_SYSTEM_BUS_PID=$pid
  fi
  config
}
# A discharging laptop battery whose power draw changes every second, as real ones do.
laptop_tree() {
  tree=$SESSION_DIR/power_supply
  mkdir -p "$tree/AC" "$tree/BAT0"
  printf 'Mains\n' >"$tree/AC/type"; printf '0\n' >"$tree/AC/online"
  local b=$tree/BAT0
  printf 'Battery\n' >"$b/type"; printf 'System\n' >"$b/scope"; printf '1\n' >"$b/present"
  printf 'Discharging\n' >"$b/status"; printf '74\n' >"$b/capacity"
  printf '51300000\n' >"$b/energy_full"; printf '38220000\n' >"$b/energy_now"
  printf '8531000\n' >"$b/power_now"
  (while sleep 1; do printf '%d\n' $((8000000 + RANDOM * 30)) >"$b/power_now"; done) &
  SESSION_PIDS+=($!)
}
# in_tree CMD...: the words that run CMD with the laptop tree as /sys/class/power_supply
# (exec keeps the process id, so the figures are those of CMD).
in_tree() { printf '%s\0' unshare --mount sh -c 'mount --bind "$0" /sys/class/power_supply && exec "$@"' "$tree" "$@"; }
trap 'session_stop 2>/dev/null || true' EXIT

echo "== key press and UPower change -> new icon on the bus; time-estimate changes (glowdock)"
fresh_session upower
"$bin" >/dev/null 2>&1 &
SESSION_PIDS+=($!)
session_wait_for 8 sni_registered glowdock-caps || { echo "no lock-key item" >&2; exit 1; }
session_wait_for 8 sni_registered glowdock-battery || { echo "no battery item" >&2; exit 1; }
sleep 1.5
$perf keylatency 30 glowdock-caps
$perf upowerlatency 30 glowdock-battery
$perf newicons 20 glowdock-battery
session_stop

echo "== start -> first icon visible in the panel"
fresh_session upower
printf 'glowdock  '; $perf startup 5 "$bin"
printf 'cbatticon '; $perf startup 5 cbatticon
session_stop

echo "== idle ${idle} s (10 s after start), with UPower: every thread from /proc"
fresh_session upower
printf 'glowdock  '; $perf idle "$idle" "$bin"
printf 'cbatticon '; $perf idle "$idle" cbatticon
session_stop

if unshare --mount true 2>/dev/null; then
  echo "== idle ${idle} s (10 s after start), without UPower: a laptop battery in sysfs"
  fresh_session sysfs
  laptop_tree
  mapfile -d '' g < <(in_tree "$bin")
  mapfile -d '' c < <(in_tree cbatticon)
  printf 'glowdock  '; $perf idle "$idle" "${g[@]}"
  printf 'cbatticon '; $perf idle "$idle" "${c[@]}"
  session_stop
else
  echo "== (no private mount namespace: the sysfs figures are left out)"
fi
trap - EXIT
