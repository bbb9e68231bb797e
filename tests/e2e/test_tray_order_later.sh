#!/usr/bin/env bash
# Icons added while the program runs stand in the same order as at start-up: the battery
# icon alone, then the lock-key icons switched on in the settings window (Toggle Keys page)
# must stand Caps, Num, Scroll, battery in xfce4-panel, and again after a restart. Caps Lock
# is lit: its box must stand in the first quarter of the icons.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

caps_first() {  # caps_first NAME: the lit Caps box in the first quarter, two looks a second apart agreeing
  local shot=$SESSION_DIR/$1.png at= last= deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    if session_tray_screenshot "$shot" && at=$(/usr/bin/python3 "$src/tests/e2e/lib/tray_order.py" "$shot"); then
      [[ $at == "$last" ]] && /usr/bin/python3 -c "import sys; sys.exit(not (0 <= $at < 0.25))" && return 0
      last=$at
    fi
    sleep 1
  done
  fail "$1: the lit Caps box at ${at:-nowhere} of the icons ($(sni_ids | tr '\n' ' '))"
}
all_four() { (($(sni_ids | grep -c '^glowdock-\(caps\|num\|scroll\|battery\)$') == 4)); }

session_start xfce
trap session_stop EXIT
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
xdotool key Caps_Lock
session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=0\r\nToggleThemeName=Keys\r\n'
session_wait_for 30 sni_registered glowdock-battery || fail "battery icon not registered"
sleep 1

# "Settings..." from the battery icon's menu, the Toggle Keys page (third navigation row),
# then its first card's switch, anchored 86 pixels from the right.
xdotool mousemove 14 16 click 3
sleep 0.7
xdotool key Up Up Return
session_wait_for 10 one_settings_window || fail "no settings window after Settings..."
win=$(settings_windows)
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 120)) $((Y + 144)) click 1
sleep 0.7
xdotool mousemove $((X + WIDTH - 86)) $((Y + 92 + 35)) click 1
session_wait_for 30 all_four || fail "lock-key icons not added: $(sni_ids | tr '\n' ' ')"
caps_first added
# The window's close button, then a restart.
xdotool mousemove $((X + WIDTH - 23)) $((Y + 16)) click 1
session_wait_for 10 no_settings_window || fail "the close button left the window open"
kill -TERM "$APP"
wait "$APP" || fail "ended with status $?"
"$bin" >"$SESSION_DIR/app2.log" 2>&1 &
APP=$!
SESSION_PIDS+=($APP)
session_wait_for 30 all_four || fail "not every icon back after the restart: $(sni_ids | tr '\n' ' ')"
caps_first restarted
echo PASS
