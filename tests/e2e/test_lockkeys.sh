#!/usr/bin/env bash
# The lock-key monitor follows xdotool key presses under Xvfb, the X server's indicator
# events arrive without waiting for a poll, and ToggleLockKey flips the real indicators.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"
PROBE=$GLOWDOCK_BUILD/glowdock-monitor-probe

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until FILE has N lines, then checks that line N starts with TEXT.
expect_line() {
  local file=$1 n=$2 text=$3 until=$((SECONDS + 30))
  while (($(wc -l <"$file") < n)); do
    ((SECONDS < until)) || { cat "$mon" "$ev" >&2; xset q | grep LED >&2; fail "no line $n ($text) in $(basename "$file")"; }
    sleep 0.02
  done
  local line
  line=$(sed -n "${n}p" "$file")
  [[ $line == "$text"* ]] || { cat "$file" >&2; fail "line $n of $(basename "$file") is '$line', not '$text'"; }
}

led_mask() { xset q | sed -n 's/.*LED mask: *\([0-9a-f]*\).*/\1/p'; }

# Without a display: all keys read off, nothing crashes, a toggle is refused.
out=$(env -u DISPLAY "$PROBE" lockkeys 0.3)
[[ $out == "ready caps=0 num=0 scroll=0"* ]] || fail "without display: $out"
if env -u DISPLAY "$PROBE" toggle caps 2>/dev/null; then fail "toggle without display succeeded"; fi

session_start none
PIDS=()
trap 'kill "${PIDS[@]}" 2>/dev/null || true; session_stop' EXIT
# Scroll Lock locks nothing in Xvfb's keymap until it is bound to a modifier. A server
# that resets when its last client leaves drops the binding, so check that it holds.
scroll_lock_bound() { xmodmap -pm | grep -q "^mod3 .*Scroll_Lock"; }
until=$((SECONDS + 10))
until scroll_lock_bound && sleep 0.5 && scroll_lock_bound; do
  ((SECONDS < until)) || fail "could not bind Scroll_Lock to mod3"
  xmodmap -e "add mod3 = Scroll_Lock"
  sleep 0.2
done

mon=$SESSION_DIR/monitor.txt ev=$SESSION_DIR/events.txt
: >"$mon"
: >"$ev"
"$PROBE" lockkeys >"$mon" &
PIDS+=($!)
"$PROBE" lockkeys --events-only >"$ev" &
PIDS+=($!)
expect_line "$mon" 1 "ready caps=0 num=0 scroll=0"
expect_line "$ev" 1 "ready caps=0 num=0 scroll=0"

# Real key events: one change each, in both the monitor and the bare event stream.
n=1
for step in "Caps_Lock caps=1 num=0 scroll=0" "Num_Lock caps=1 num=1 scroll=0" "Scroll_Lock caps=1 num=1 scroll=1"; do
  read -r key states <<<"$step"
  sent=$(date +%s%3N)
  xdotool key "$key"
  n=$((n + 1))
  expect_line "$mon" $n "changed $states"
  expect_line "$ev" $n "event $states"
  at=$(sed -n "${n}p" "$ev" | sed 's/.*at=//')
  echo "figure: $key reached the indicator event $((at - sent)) ms after xdotool started"
done
[[ $(led_mask) == 00000007 ]] || fail "LED mask $(led_mask) after three presses"

# Synthesised presses flip the server's indicators.
for step in "caps 00000006 caps=0 num=1 scroll=1" "num 00000004 caps=0 num=0 scroll=1" "scroll 00000000 caps=0 num=0 scroll=0"; do
  read -r key mask states <<<"$step"
  "$PROBE" toggle "$key" || fail "toggle $key"
  n=$((n + 1))
  expect_line "$mon" $n "changed $states"
  [[ $(led_mask) == "$mask" ]] || fail "LED mask $(led_mask) after toggling $key, expected $mask"
done

# Nothing more was reported: one event per change.
sleep 0.5
(($(wc -l <"$mon") == n)) || { cat "$mon" >&2; fail "extra change lines"; }
echo "PASS"
