#!/usr/bin/env bash
# The icons' order in the panel: Caps, Num, Scroll, then the battery, in xfce4-panel
# (StatusNotifierItems) and in trayer (XEmbed). One lock key is lit at a time; its box must
# stand in the first quarter of the icons (Caps) or the third (Scroll).
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

lit_box_at() {  # lit_box_at NAME MIN MAX: the lit box's place in the tray lies in [MIN, MAX)
  local shot=$SESSION_DIR/$host-$1.png at
  session_tray_screenshot "$shot" || fail "$host: no tray window"
  cp "$shot" "${GLOWDOCK_ARTIFACTS:-$SESSION_DIR}/" 2>/dev/null || true
  at=$(/usr/bin/python3 "$src/tests/e2e/lib/tray_order.py" "$shot") || fail "$host, $1: $at"
  /usr/bin/python3 -c "import sys; sys.exit(not ($2 <= $at < $3))" ||
    fail "$host: the lit $1 box at $at of the icons, expected within [$2, $3)"
}

for host in xfce trayer; do
  session_start "$host"
  trap session_stop EXIT
  session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  until xmodmap -pm | grep -q "^mod3 .*Scroll_Lock"; do xmodmap -e "add mod3 = Scroll_Lock"; sleep 0.2; done
  xdotool key Caps_Lock
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\nShowBattery=1\r\nShowToggle=1\r\nToggleThemeName=Keys\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
  "$bin" >"$SESSION_DIR/app.log" 2>&1 &
  SESSION_PIDS+=($!)
  sleep 3
  lit_box_at caps 0 0.25
  xdotool key Caps_Lock
  xdotool key Scroll_Lock
  sleep 2
  lit_box_at scroll 0.5 0.78
  session_stop
  trap - EXIT
done
echo PASS
