#!/usr/bin/env bash
# The icons' order in the panel: Caps, Num, Scroll, then the battery, in xfce4-panel
# (StatusNotifierItems) and in trayer (XEmbed). One lock key is lit at a time; its box must
# stand in the first quarter of the icons (Caps) or the third (Scroll).
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

lit_box_at() {  # lit_box_at NAME MIN MAX [SECONDS]: the lit box's place in the tray lies in [MIN, MAX)
  # Polled until two looks a second apart agree: on a busy machine the icons and the key's
  # redraw take a while to settle, and a tray still filling up must not pass.
  local shot=$SESSION_DIR/$host-$1.png at= last= deadline=$((SECONDS + ${4:-30}))
  while :; do
    if session_tray_screenshot "$shot" && at=$(/usr/bin/python3 "$src/tests/e2e/lib/tray_order.py" "$shot"); then
      [[ $at == "$last" ]] && /usr/bin/python3 -c "import sys; sys.exit(not ($2 <= $at < $3))" && break
      last=$at
    else
      at= last=
    fi
    if ((SECONDS >= deadline)); then
      missed="$host: the lit $1 box at ${at:-nowhere} of the icons, expected within [$2, $3)"
      return 1
    fi
    sleep 1
  done
  cp "$shot" "${GLOWDOCK_ARTIFACTS:-$SESSION_DIR}/" 2>/dev/null || true
}

# One session with HOST: the lit Caps box first, then the lit Scroll box third. False, with
# the finding in $missed, when the order is wrong.
check_host() {
  session_start "$host"
  trap session_stop EXIT
  session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  until xmodmap -pm | grep -q "^mod3 .*Scroll_Lock"; do xmodmap -e "add mod3 = Scroll_Lock"; sleep 0.2; done
  xdotool key Caps_Lock
  session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=1\r\nToggleThemeName=Keys\r\n'
  local status=0
  if lit_box_at caps 0 0.25; then
    xdotool key Caps_Lock
    xdotool key Scroll_Lock
    lit_box_at scroll 0.5 0.78 || status=1
  else
    status=1
  fi
  session_stop
  trap - EXIT
  return $status
}

for host in xfce trayer; do
  # xfce4-panel places an item when its own reads of it complete and records the order in
  # its list of known items through xfconf; on a loaded machine those steps can still
  # overtake one another although the icons join one at a time. A fresh session (a new
  # panel, an empty list) is tried up to twice more there; trayer docks in call order.
  tries=1
  [[ $host == xfce ]] && tries=3
  for ((try = 1; ; ++try)); do
    check_host && break
    ((try < tries)) || fail "$missed"
    echo "again in a fresh session: $missed" >&2
  done
done
echo PASS
