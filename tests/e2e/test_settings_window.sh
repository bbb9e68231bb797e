#!/usr/bin/env bash
# The settings window in an xfce4 session: "Settings..." from the battery icon's menu
# opens it, a second time raises the same window; switching the battery icon off on the
# Battery page removes the icon from the panel at once; "Exit" from the menu ends the
# program with the settings file and the window placement written.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

ICON_X=14 ICON_Y=16
settings_windows() { xdotool search --name '^Glowdock$' 2>/dev/null || true; }
one_window() { (($(settings_windows | wc -l) == 1)); }
# menu_choose KEYS: right click on the first tray slot, then keys in the host's menu.
menu_choose() {
  xdotool mousemove $ICON_X $ICON_Y click 3
  sleep 0.7
  xdotool key "$@"
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
mkdir -p "$XDG_CONFIG_HOME/Glowdock"
printf '[Global]\r\nShowBattery=1\r\nShowToggle=0\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
"$bin" >"$SESSION_DIR/app.log" 2>&1 &
APP=$!
SESSION_PIDS+=($APP)
session_wait_for 8 sni_registered glowdock-battery || fail "battery icon not registered"
sleep 1

# Power Options, separator, Settings..., Exit: two up from the bottom is Settings...
menu_choose Up Up Return
session_wait_for 5 one_window || fail "no settings window after Settings..."
menu_choose Up Up Return
sleep 1
one_window || fail "Settings... twice made $(settings_windows | wc -l) windows"
win=$(settings_windows)
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "$WIDTH" == 900 && "$HEIGHT" == 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 900x600"
session_screenshot "$SESSION_DIR/general.png"

# The Battery page (second navigation row), then its first card's switch, anchored at
# the right of a 610-pixel page that starts 265 pixels in.
xdotool mousemove $((X + 120)) $((Y + 108)) click 1
sleep 0.5
session_screenshot "$SESSION_DIR/battery.png"
xdotool mousemove $((X + 265 + 549)) $((Y + 92 + 35)) click 1
session_wait_for 5 sni_gone glowdock-battery || fail "the battery icon stays after its switch went off"
session_wait_for 5 sni_registered glowdock-default || fail "no fallback icon: $(sni_ids | tr '\n' ' ')"
sleep 1

# The fallback icon's menu: Settings..., Exit.
menu_choose Up Return
session_wait_for 5 eval '! kill -0 $APP 2>/dev/null' || fail "still running after Exit"
wait $APP || fail "ended with status $?"
grep -q '^ShowBattery=0' "$XDG_CONFIG_HOME/Glowdock/config.cfg" || fail "ShowBattery=0 not saved"
ini=$(find "$XDG_CONFIG_HOME" -name form.ini | head -1)
[[ -n "$ini" ]] && grep -qi 'width' "$ini" || fail "form.ini not written: $(find "$XDG_CONFIG_HOME")"
echo "PASS"
