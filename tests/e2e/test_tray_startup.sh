#!/usr/bin/env bash
# The tray icons as they stand two seconds after start, before any key is pressed: the
# lock-key icons with their tooltips, the fallback icon only when nothing else shows, with
# the built-in lock-key theme and with one that has a document per key. Then a panel that
# starts after the program, and no display and no bus at all.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

# Nothing could ever show an icon: one line on standard error and status 1.
set +e
out=$(env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus timeout 5 "$bin" 2>&1)
rc=$?
set -e
((rc == 1)) || fail "without display and bus: status $rc"
[[ $(wc -l <<<"$out") == 1 && $out == "glowdock: no X display and no session bus"* ]] || fail "without display and bus: $out"

APP=
start_app() {  # start_app CONFIG-LINES...: a fresh settings file, then the program
  if [[ -n $APP ]]; then kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; fi
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
  printf '%s\r\n' "$@" >>"$XDG_CONFIG_HOME/Glowdock/config.cfg"
  "$bin" >"$SESSION_DIR/app.log" 2>&1 &
  APP=$!
  SESSION_PIDS+=($APP)
  sleep 2
}
items() { sni_ids | grep '^glowdock-' | sort | tr '\n' ' '; }
expect_items() { [[ "$(items)" == "$1" ]] || fail "items '$(items)', expected '$1'"; }
expect_tip() { [[ "$(sni_tooltip "$1")" == "$2" ]] || fail "$1 tooltip '$(sni_tooltip "$1")', expected '$2'"; }
leds_off() { xset q | grep -q 'LED mask: *00000000'; }

# ---------- a panel that comes after the program ----------
session_start none
trap session_stop EXIT
start_app ShowToggle=1
[[ $(grep -c 'waiting for a system tray' "$SESSION_DIR/app.log") == 1 ]] || fail "log: $(cat "$SESSION_DIR/app.log")"
session_host_start xfce
session_wait_for 5 sni_registered glowdock-caps || fail "no icons once the panel came: $(items)"
session_stop
trap - EXIT

# ---------- xfce4-panel, every key off ----------
session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
leds_off || fail "a lock key is on: $(xset q | grep LED)"

start_app ShowToggle=1
expect_items "glowdock-battery glowdock-caps "
expect_tip glowdock-caps $'Caps Lock: Off\nNum Lock: Off\nScroll Lock: Off'

start_app ShowBattery=0 ShowToggle=1
expect_items "glowdock-caps "
expect_tip glowdock-caps $'Caps Lock: Off\nNum Lock: Off\nScroll Lock: Off'

start_app ShowBattery=0 ShowToggle=0
expect_items "glowdock-default "

start_app ShowToggle=1 ToggleThemeName=Keys
expect_items "glowdock-battery glowdock-caps glowdock-num glowdock-scroll "
expect_tip glowdock-caps "Caps Lock: Off"
expect_tip glowdock-num "Num Lock: Off"
expect_tip glowdock-scroll "Scroll Lock: Off"

# Only lit keys show: the fallback stands in, and steps aside while Num Lock is on.
start_app ShowBattery=0 ShowToggle=1 ToggleThemeName=Keys ShowOnlyIfToggled=1
expect_items "glowdock-default "
xdotool key Num_Lock
session_wait_for 2 sni_registered glowdock-num || fail "no Num icon: $(items)"
session_wait_for 2 sni_gone glowdock-default || fail "the fallback stays beside the Num icon: $(items)"
expect_tip glowdock-num "Num Lock: On"
xdotool key Num_Lock
session_wait_for 2 sni_registered glowdock-default || fail "no icon left once Num Lock is off: $(items)"
echo PASS
