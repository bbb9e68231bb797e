#!/usr/bin/env bash
# Tray icons in real hosts, driven through traydemo: as StatusNotifierItems in xfce4-panel
# (properties, crisp 22-pixel picture, clicks, panel restart, notifications) and docked
# through XEmbed in trayer (picture at the slot's size, clicks, a new tray, a watcher
# that arrives later).
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
demo=$build/traydemo
[[ -x "$demo" ]] || { echo "SKIP: $demo not built"; exit 0; }
source "$src/tests/e2e/lib/session.sh"
lib=$src/tests/e2e/lib
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

start_demo() {
  cmd=$SESSION_DIR/cmd
  out=$SESSION_DIR/demo.out
  : >"$cmd"
  : >"$out"
  "$demo" "$cmd" >"$out" 2>"$SESSION_DIR/demo.err" &
  DEMO=$!
  SESSION_PIDS+=($DEMO)
  session_wait_for 5 grep -q ready "$out" || fail "traydemo did not start"
}
send() { echo "$*" >>"$cmd"; }
expect_out() { session_wait_for "${2:-3}" grep -qx -- "$1" "$out" || { cat "$out" >&2; fail "no '$1' from traydemo"; }; }
# Top-left corner of the intact square of colour RGB in a fresh tray screenshot.
square_of() {
  session_tray_screenshot "$SESSION_DIR/tray.png" || return 1
  /usr/bin/python3 "$lib/squares.py" "$SESSION_DIR/tray.png" "${2:-22}" | awk -v c="$1" '$3 == c {print $1, $2; exit}'
}
RED=c02020 GREEN=20a020

# ---------- StatusNotifierItem in xfce4-panel ----------
session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
notify_watch_start
start_demo
send show a
send show b
session_wait_for 3 sni_registered glowdock-b || fail "items not registered: $(sni_ids | tr '\n' ' ')"
sni_registered glowdock-a || fail "first item not registered"
[[ "$(sni_tooltip glowdock-a)" == Glowdock ]] || fail "tooltip without hint: $(sni_tooltip glowdock-a)"
send "hint a Caps Lock: Off\nNum Lock: On\nScroll Lock: Off"
sni_wait_tooltip glowdock-a $'Caps Lock: Off\nNum Lock: On\nScroll Lock: Off' || fail "tooltip: $(sni_tooltip glowdock-a)"
[[ "$(sni_sizes glowdock-a)" == "16x16 22x22" ]] || fail "pixmap sizes: $(sni_sizes glowdock-a)"

# The panel shows the 22-pixel rendering itself, not a scaled picture.
session_wait_for 3 square_of $RED >/dev/null || true
read -r ax ay < <(square_of $RED) || fail "no crisp 22-pixel red icon in the panel"
read -r bx by < <(square_of $GREEN) || fail "no crisp 22-pixel green icon in the panel"

xdotool mousemove $((ax + 11)) $((ay + 11)) click 1
expect_out "mouseup a left $((ax + 11)) $((ay + 11))"
xdotool mousemove $((bx + 11)) $((by + 11)) click 2
expect_out "mouseup b middle $((bx + 11)) $((by + 11))"
sni_call glowdock-b ContextMenu 5 6
expect_out "mouseup b right 5 6"

send "balloon a Your battery is running low (25%)"
notify_wait_count 1 || fail "no notification"
[[ "$(notify_summaries)" == "Your battery is running low (25%)" ]] || fail "notification: $(notify_summaries)"
grep -q 'string "Glowdock"' "$SESSION_DIR/notify.log" || fail "notification not from Glowdock"

send hide a
session_wait_for 2 sni_gone glowdock-a || fail "hidden item still registered"

session_panel_restart
session_wait_for 10 sni_watcher_present || fail "watcher did not come back"
session_wait_for 1 sni_registered glowdock-b || fail "not registered again within a second of the panel's return"
sni_registered glowdock-a && fail "hidden item came back"
[[ "$(sni_tooltip glowdock-b)" == Glowdock ]] || fail "tooltip after restart"

# A program that sees no watcher (its own bus) docks into the panel's XEmbed tray, which
# offers a 32-bit visual: the icon window takes it.
kill "$DEMO"
read -r lonely lonely_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ') || true
DBUS_SESSION_BUS_ADDRESS=$lonely start_demo
send show a
xembed_wait_count 1 || fail "not docked into the panel through XEmbed"
xwininfo -id "$(xembed_windows)" | grep -q 'Depth: 32' || fail "the panel's 32-bit visual not used"
session_wait_for 3 square_of $RED >/dev/null || fail "no crisp 22-pixel icon in the panel's XEmbed tray"
kill "$lonely_pid"
session_stop
trap - EXIT

# ---------- XEmbed in trayer ----------
session_start trayer
trap session_stop EXIT
start_demo
send show a
send show b
xembed_wait_count 2 || fail "not docked: $(xembed_windows | wc -l) windows"
for w in $(xembed_windows); do
  xwininfo -id "$w" -tree | grep -q 'Parent window id: 0x[0-9a-f]* (the root window)' && fail "window $w not docked"
done
session_wait_for 3 square_of $RED >/dev/null || fail "no crisp red icon in trayer"
session_screenshot "$SESSION_DIR/screen.png"
read -r ax ay < <(square_of $RED)
win=$(xdotool search --onlyvisible --class trayer | head -n1)
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + ax + 11)) $((Y + ay + 11)) click 1
expect_out "mouseup a left $((X + ax + 11)) $((Y + ay + 11))"
xdotool mousemove $((X + ax + 11)) $((Y + ay + 11)) click 3
expect_out "mouseup a right $((X + ax + 11)) $((Y + ay + 11))"

# Hovering shows the hint in a tooltip window; leaving hides it.
send "hint a Caps Lock: Off\nNum Lock: On"
xdotool mousemove $((X + ax + 10)) $((Y + ay + 10))
sleep 0.1
xdotool mousemove $((X + ax + 12)) $((Y + ay + 12))
tooltip_shown() { xdotool search --onlyvisible --name '^Caps Lock: Off' >/dev/null 2>&1; }
tooltip_hidden() { ! tooltip_shown; }
session_wait_for 3 tooltip_shown || fail "no tooltip on hover"
xdotool mousemove 600 400
session_wait_for 2 tooltip_hidden || fail "tooltip stays after the pointer left"

send color a 2040c0
session_wait_for 3 square_of 2040c0 >/dev/null || fail "new picture not painted"

# A new tray manager: the icons dock again.
session_panel_restart
xembed_wait_count 2 || fail "not docked in the new tray"
session_wait_for 3 square_of 2040c0 >/dev/null || fail "nothing painted in the new tray"

send hide b
xembed_wait_count 1 || fail "hidden icon still docked"

# A watcher arrives: the icons leave the XEmbed tray for it.
/usr/bin/python3 "$src/tests/e2e/fakes/sni_watcher.py" >"$SESSION_DIR/watcher.out" 2>&1 &
SESSION_PIDS+=($!)
session_wait_for 3 sni_registered glowdock-a || fail "not moved to the watcher"
xembed_wait_count 0 || fail "XEmbed windows left behind"
echo PASS
