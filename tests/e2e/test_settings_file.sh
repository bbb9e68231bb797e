#!/usr/bin/env bash
# The settings file as a user finds it: written on SIGTERM, hand edits honoured on the next start.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
session_start none
trap session_stop EXIT
cfg=$XDG_CONFIG_HOME/Glowdock/config.cfg
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program until it is up, then ends it with the given signal.
run_and_signal() {
  "$bin" &
  local pid=$!
  sleep 1.5
  kill -"$1" "$pid"
  wait "$pid" || fail "exit status $? after SIG$1"
}

# 1. Fresh start, SIGTERM: the default file, byte for byte, in a folder created for it.
rm -rf "$XDG_CONFIG_HOME/Glowdock"
run_and_signal TERM
cmp "$cfg" "$src/tests/e2e/data/default-config.cfg" || fail "default file differs"
[[ -d "$XDG_CONFIG_HOME/ondrel3/Settings" ]] || fail "default settings folder not created at exit"

# 2. Hand edits in a UTF-16 LE file with BOM: lower-case key, hexadecimal, junk, comments.
{
  printf '\xff\xfe'
  printf '; my comment\r\n[global]\r\nshowbattery=0\r\nBatteryColor=0x8\r\nToggleColor=abc\r\nLowBatteryPercentage=$1F\r\nExtra=kept\r\n' |
    iconv -f UTF-8 -t UTF-16LE
} >"$cfg"
run_and_signal INT
head -c 3 "$cfg" | cmp - <(printf '\xef\xbb\xbf') || fail "not rewritten as UTF-8 with BOM"
body=$(tail -c +4 "$cfg" | tr -d '\r')
grep -qx '\[global\]' <<<"$body" || fail "section spelling not kept"
grep -qx 'showbattery=0' <<<"$body" || fail "lower-case key not kept in place with its value"
grep -qx 'BatteryColor=8' <<<"$body" || fail "0x8 not read as 8"
grep -qx 'ToggleColor=0' <<<"$body" || fail "abc did not leave the default"
grep -qx 'LowBatteryPercentage=31' <<<"$body" || fail '$1F not read as 31'
grep -qx 'Extra=kept' <<<"$body" || fail "unknown key lost"
grep -q 'comment' <<<"$body" && fail "comment kept"
[[ $(grep -ci '^showbattery=' <<<"$body") == 1 ]] || fail "ShowBattery written twice"

# 3. SIGHUP (logout) also writes the file.
rm -f "$cfg"
run_and_signal HUP
cmp "$cfg" "$src/tests/e2e/data/default-config.cfg" || fail "SIGHUP did not write the settings"
echo "PASS"
