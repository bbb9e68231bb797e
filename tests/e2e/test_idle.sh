#!/usr/bin/env bash
# What a change costs the desktop: a new time estimate alone updates the battery tooltip
# but publishes no new picture; a new percentage and a key press publish exactly one.
# Without UPower the battery comes from the kernel's folder (a recorded tree mounted over
# /sys/class/power_supply in a private mount namespace), read the moment UPower leaves.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
trees=$src/tests/unit/monitors/data/power_supply
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }
expect_battery_hint() {
  sni_wait_tooltip glowdock-battery "$1" 4 || fail "battery tooltip '$(sni_tooltip glowdock-battery)', expected '$1'"
}
expect_count() {  # expect_count LOG N WHAT
  _session_wait 3 _count_is "$1" "$2" || fail "$3: $(sni_signal_count "$1") signals, expected $2"
}
_count_is() { (($(sni_signal_count "$1") == $2)); }
# The fake daemon again on the same system bus, as a restarted daemon would be.
upower_again() {
  : >"$SESSION_DIR/upower.out"
  /usr/bin/python3 "$src/tests/e2e/fake_upower.py" "$@" >"$SESSION_DIR/upower.out" 2>&1 &
  UPOWER_PID=$!
  SESSION_PIDS+=($UPOWER_PID)
  session_wait_for 10 grep -q ready "$SESSION_DIR/upower.out" || fail "fake UPower did not start again"
}
upower_stop() { kill "$UPOWER_PID" && wait "$UPOWER_PID" 2>/dev/null || true; }

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
UPOWER_PID=${SESSION_PIDS[-1]}
mkdir -p "$XDG_CONFIG_HOME/Glowdock"
printf '[Global]\r\nShowBattery=1\r\nShowToggle=1\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"

# The kernel's folder as this test records it, where the mount namespace allows it.
tree=$SESSION_DIR/power_supply
cp -r "$trees/discharging" "$tree"
launch=("$bin")
if unshare --mount true 2>/dev/null && [[ -d /sys/class/power_supply ]]; then
  launch=(unshare --mount sh -c 'mount --bind "$0" /sys/class/power_supply && exec "$1"' "$tree" "$bin")
else
  echo "note: no private mount namespace; the sysfs part is left out"
  tree=
fi
"${launch[@]}" >"$SESSION_DIR/app.log" 2>&1 &
SESSION_PIDS+=($!)
session_wait_for 8 sni_registered glowdock-battery || fail "no battery item"
session_wait_for 3 sni_registered glowdock-caps || fail "no lock-key item"
expect_battery_hint "2 hr 5 min (87%) remaining"
sleep 1.5  # past the redraw a second after start
sni_signal_watch_start glowdock-battery NewIcon "$SESSION_DIR/battery-icons.log"
sni_signal_watch_start glowdock-caps NewIcon "$SESSION_DIR/caps-icons.log"

# A laptop's estimate moves every second; the picture stays.
for t in 7440 7380 7320 7260 7200; do
  session_upower_set "{'TimeToEmpty': <int64 $t>}"
  expect_battery_hint "$((t / 3600)) hr $((t / 60 % 60)) min (87%) remaining"
done
# A new percentage is one new picture (its signal would come after any earlier one).
session_upower_set "{'Percentage': <86.0>}"
expect_battery_hint "2 hr 0 min (86%) remaining"
expect_count "$SESSION_DIR/battery-icons.log" 1 "time estimate changes, then a percentage"

xdotool key Caps_Lock
expect_count "$SESSION_DIR/caps-icons.log" 1 "one Caps Lock press"
xdotool key Caps_Lock
expect_count "$SESSION_DIR/caps-icons.log" 2 "a second Caps Lock press"

if [[ -n "$tree" ]]; then
  # UPower leaves: the kernel's figures at once (87 %, 43.5 Wh at 10 W).
  upower_stop
  expect_battery_hint "4 hr 21 min (87%) remaining"
  # It comes back: its figures again; the folder changes meanwhile (now charging) and
  # is what shows when it leaves once more.
  upower_again Percentage=55 State=2 TimeToEmpty=3600 OnBattery=true
  expect_battery_hint "1 hr 0 min (55%) remaining"
  rm -rf "${tree:?}"/*
  cp -r "$trees/charging/." "$tree/"
  upower_stop
  expect_battery_hint "Charging  (50%)..."
fi
echo "PASS"
