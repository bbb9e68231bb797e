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
  # Polled until two looks a second apart agree: on a busy machine the icons and the key's
  # redraw take a while to settle, and a tray still filling up must not pass.
  local shot=$SESSION_DIR/$host-$1.png at= last= deadline=$((SECONDS + 30))
  while :; do
    if session_tray_screenshot "$shot" && at=$(/usr/bin/python3 "$src/tests/e2e/lib/tray_order.py" "$shot"); then
      [[ $at == "$last" ]] && /usr/bin/python3 -c "import sys; sys.exit(not ($2 <= $at < $3))" && break
      last=$at
    else
      at= last=
    fi
    ((SECONDS < deadline)) || fail "$host: the lit $1 box at ${at:-nowhere} of the icons, expected within [$2, $3)"
    sleep 1
  done
  cp "$shot" "${GLOWDOCK_ARTIFACTS:-$SESSION_DIR}/" 2>/dev/null || true
}

for host in xfce trayer; do
  session_start "$host"
  trap session_stop EXIT
  session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  until xmodmap -pm | grep -q "^mod3 .*Scroll_Lock"; do xmodmap -e "add mod3 = Scroll_Lock"; sleep 0.2; done
  xdotool key Caps_Lock
  session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=1\r\nToggleThemeName=Keys\r\n'
  lit_box_at caps 0 0.25
  xdotool key Caps_Lock
  xdotool key Scroll_Lock
  lit_box_at scroll 0.5 0.78
  session_stop
  trap - EXIT
done
echo PASS
