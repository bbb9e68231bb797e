#!/usr/bin/env bash
# The battery monitor reads UPower's display device on the system bus: a fake daemon on a
# private bus stands in for it; its signals reach the monitor, its absence falls back to
# sysfs, and its return is noticed.
set -euo pipefail
PROBE=$GLOWDOCK_BUILD/glowdock-monitor-probe
FAKE=$GLOWDOCK_SOURCE/tests/e2e/fake_upower.py
DEVICE=/org/freedesktop/UPower/devices/DisplayDevice

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until FILE holds a line that starts with TEXT.
expect_line() {
  local file=$1 text=$2 until=$((SECONDS + 30))
  while ! grep -qF -- "$text" "$file"; do
    ((SECONDS < until)) || { cat "$file" >&2; fail "no line '$text' in $(basename "$file")"; }
    sleep 0.02
  done
}

DIR=$(mktemp -d /tmp/glowdock-upower.XXXXXX)
PIDS=()
cleanup() {
  kill "${PIDS[@]}" 2>/dev/null || true
  [[ -n "${BUS_PID:-}" ]] && kill "$BUS_PID" 2>/dev/null || true
  rm -rf "$DIR"
}
trap cleanup EXIT
read -r BUS BUS_PID < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ') || true
export DBUS_SYSTEM_BUS_ADDRESS=$BUS

start_fake() {  # start_fake NAME=VALUE...
  : >"$DIR/fake.txt"
  /usr/bin/python3 "$FAKE" "$@" >"$DIR/fake.txt" &
  FAKE_PID=$!
  PIDS+=($FAKE_PID)
  expect_line "$DIR/fake.txt" ready
}
set_fake() { gdbus call --address "$BUS" --dest org.freedesktop.UPower --object-path $DEVICE \
  --method org.glowdock.FakeUPower.Set "$1" >/dev/null; }

start_fake Percentage=42 TimeToEmpty=5400 EnergyFull=50 EnergyRate=10 OnBattery=true

# The daemon's figures, read at once and then followed through its signals.
: >"$DIR/up.txt"
"$PROBE" battery --upower >"$DIR/up.txt" &
PIDS+=($!)
expect_line "$DIR/up.txt" 'ready percent=42 plugged=0 charging=0 lifetime=5400 fulllifetime=18000 text="1 hr 30 min"'
set_fake "{'Percentage': <41.2>, 'TimeToEmpty': <int64 90000>}"
expect_line "$DIR/up.txt" 'changed percent=41 plugged=0 charging=0 lifetime=90000 fulllifetime=18000 text="25 hr 0 min"'
set_fake "{'TimeToEmpty': <int64 0>}"
expect_line "$DIR/up.txt" 'changed percent=41 plugged=0 charging=0 lifetime=4294967295 fulllifetime=18000 text=""'
set_fake "{'State': <uint32 1>, 'OnBattery': <false>}"
expect_line "$DIR/up.txt" 'changed percent=41 plugged=1 charging=1 lifetime=4294967295 fulllifetime=4294967295 text=""'
set_fake "{'EnergyRate': <0.0>}"  # nothing the monitor compares: no event
sleep 1.5
(($(grep -c '^changed' "$DIR/up.txt") == 4)) || { cat "$DIR/up.txt" >&2; fail "events without a change"; }

# The machine's own source prefers the daemon over sysfs ...
: >"$DIR/sys.txt"
"$PROBE" battery >"$DIR/sys.txt" &
PIDS+=($!)
expect_line "$DIR/sys.txt" 'ready percent=41 plugged=1 charging=1'

# ... falls back to the kernel's figures when it goes, and returns to it when it is back.
kernel=$("$PROBE" battery --sysfs /sys/class/power_supply 0.1 | sed -n 's/^ready \(.*\) text=.*/\1/p')
kill "$FAKE_PID"
wait "$FAKE_PID" 2>/dev/null || true
expect_line "$DIR/sys.txt" "changed $kernel"
start_fake Percentage=17 TimeToEmpty=600 OnBattery=true
expect_line "$DIR/sys.txt" 'changed percent=17 plugged=0 charging=0 lifetime=600'

# A daemon-only source without the daemon reads nothing and raises nothing.
kill "$FAKE_PID"
wait "$FAKE_PID" 2>/dev/null || true
out=$("$PROBE" battery --upower 1.2)
[[ $out == "ready percent=0 plugged=0 charging=0 lifetime=0 "* ]] || fail "without daemon: $out"
echo "PASS"
