#!/bin/sh
# fake-battery.sh TEST_EXE
# Runs the fake-battery test of TEST_EXE under Wine with /sys/class/power_supply replaced,
# in a mount namespace of its own, by a battery at 57 % (charge 2850000 of 5000000 uAh)
# discharging off the mains, the files Wine reads. Needs root for the mount; exits 77
# (skipped) without it.
set -eu
exe=$1
[ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null || { echo "needs root and unshare: skipped"; exit 77; }
wine=$(command -v wine || command -v wine-stable)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/BAT0" "$fake/AC"
printf 'Battery\n' >"$fake/BAT0/type"
printf 'Discharging\n' >"$fake/BAT0/status"
printf '1\n' >"$fake/BAT0/present"
printf '12000000\n' >"$fake/BAT0/voltage_now"
printf '2850000\n' >"$fake/BAT0/charge_now"
printf '5000000\n' >"$fake/BAT0/charge_full"
printf '1000000\n' >"$fake/BAT0/current_now"
printf 'Mains\n' >"$fake/AC/type"
printf '0\n' >"$fake/AC/online"
export GLOWDOCK_FAKE_BATTERY=1
status=0
unshare -m sh -c 'mount --bind "$1" /sys/class/power_supply || exit 77
  exec "$2" "$3" --gtest_filter=WindowsPowerSource.AFakeBatteryThroughWine' sh "$fake" "$wine" "$exe" \
  >"$fake/out" 2>&1 || status=$?
cat "$fake/out"
[ "$status" -eq 0 ] || exit "$status"
# A test that skipped itself proved nothing.
grep -q '^\[       OK \] WindowsPowerSource.AFakeBatteryThroughWine' "$fake/out"
