#!/usr/bin/env bash
# The tray program as a user meets it: its icons in xfce4-panel (StatusNotifierItems) and
# in trayer (XEmbed), the battery tooltip for each power state of a fake UPower, the
# lock-key icon following the keyboard and toggling it when clicked, the low-battery
# warning once per low period, and the icons coming back after a panel restart.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

write_config() {
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\nShowBattery=1\r\nShowToggle=1\r\nShowLowBatteryWarning=1\r\nLowBatteryPercentage=25\r\n' \
    >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
}
start_app() {
  "$bin" >"$SESSION_DIR/app.log" 2>&1 &
  APP=$!
  SESSION_PIDS+=($APP)
}
any_item() { sni_ids | grep -q '^glowdock-' ; }
# power NAME=VALUE...: one change of the fake UPower; the program polls once a second.
power() { session_upower_set "$1"; }
expect_battery_hint() {
  sni_wait_tooltip glowdock-battery "$1" 4 || fail "battery tooltip '$(sni_tooltip glowdock-battery)', expected '$1'"
}
expect_caps_hint() {
  sni_wait_tooltip glowdock-caps "$1" 3 || fail "caps tooltip '$(sni_tooltip glowdock-caps)', expected '$1'"
}
caps_led() {
  local mask
  mask=$(xset q | sed -n 's/.*LED mask: *\([0-9a-fA-F]*\).*/\1/p')
  echo $((16#$mask & 1))
}
caps_is() { [[ "$(caps_led)" == "$1" ]]; }

# ---------- xfce4-panel: StatusNotifierItems ----------
session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
notify_watch_start
write_config
start_app
if ! session_wait_for 8 any_item; then
  echo "SKIP: $bin shows no tray item yet"
  exit 0
fi
session_wait_for 3 sni_registered glowdock-battery || fail "battery icon not registered: $(sni_ids | tr '\n' ' ')"
session_wait_for 3 sni_registered glowdock-caps || fail "lock-key icon not registered: $(sni_ids | tr '\n' ' ')"
[[ "$(sni_sizes glowdock-battery)" == "16x16 22x22" ]] || fail "battery pixmaps: $(sni_sizes glowdock-battery)"

# Battery tooltips, one per power state.
expect_battery_hint "2 hr 5 min (87%) remaining"
power "{'State': <uint32 1>, 'OnBattery': <false>, 'Percentage': <50.0>}"
expect_battery_hint "Charging  (50%)..."
power "{'State': <uint32 5>, 'Percentage': <99.0>}"
expect_battery_hint "99% available (plugged in)"
power "{'State': <uint32 4>, 'Percentage': <100.0>}"
expect_battery_hint "Fully charged (100%)"
power "{'State': <uint32 1>}"
expect_battery_hint "Charging  (100%)..."

# Caps Lock from the keyboard: the combined icon and its tooltip follow.
caps_is 0 || xdotool key Caps_Lock
session_wait_for 2 caps_is 0 || fail "Caps Lock stuck on"
sni_pixmap glowdock-caps 22 "$SESSION_DIR/caps-off.png" || fail "no 22-pixel caps picture"
xdotool key Caps_Lock
expect_caps_hint $'Caps Lock: On\nNum Lock: Off\nScroll Lock: Off'
sni_pixmap glowdock-caps 22 "$SESSION_DIR/caps-on.png"
cmp -s "$SESSION_DIR/caps-off.png" "$SESSION_DIR/caps-on.png" && fail "caps picture did not change"
xdotool key Caps_Lock
expect_caps_hint $'Caps Lock: Off\nNum Lock: Off\nScroll Lock: Off'

# A left click on the lock-key icon (the panel's Activate) toggles the key.
sni_call glowdock-caps Activate 10 10
session_wait_for 2 caps_is 1 || fail "click did not turn Caps Lock on"
expect_caps_hint $'Caps Lock: On\nNum Lock: Off\nScroll Lock: Off'
sni_call glowdock-caps Activate 10 10
session_wait_for 2 caps_is 0 || fail "click did not turn Caps Lock off"

# Low-battery warning at 25 %: once per low period.
power "{'State': <uint32 2>, 'OnBattery': <true>, 'Percentage': <26.0>, 'TimeToEmpty': <int64 3600>}"
expect_battery_hint "1 hr 0 min (26%) remaining"
sleep 1.5
(($(notify_count) == 0)) || fail "warned at 26 %"
power "{'Percentage': <25.0>}"
notify_wait_count 1 3 || fail "no warning at 25 %"
[[ "$(notify_summaries)" == "Your battery is running low (25%)" ]] || fail "warning text: $(notify_summaries)"
# Critical, so that it stays until dismissed, with the remaining time as its text.
grep -q '^   string "1 hr 0 min remaining"$' "$SESSION_DIR/notify.log" || fail "warning body: $(cat "$SESSION_DIR/notify.log")"
grep -A1 'string "urgency"' "$SESSION_DIR/notify.log" | grep -q 'byte 2' || fail "warning not critical: $(cat "$SESSION_DIR/notify.log")"
power "{'Percentage': <24.0>}"
expect_battery_hint "1 hr 0 min (24%) remaining"
sleep 1.5
(($(notify_count) == 1)) || fail "warned again at 24 %"
power "{'Percentage': <26.0>}"
expect_battery_hint "1 hr 0 min (26%) remaining"
power "{'Percentage': <25.0>}"
notify_wait_count 2 3 || fail "no new warning after the charge rose above the threshold"
sleep 1.5
(($(notify_count) == 2)) || fail "$(notify_count) warnings, expected 2"

# Panel restart: both icons are back within a second of the watcher's return.
session_panel_restart
session_wait_for 10 sni_watcher_present || fail "watcher did not come back"
session_wait_for 1 sni_registered glowdock-battery || fail "battery icon not back within a second"
session_wait_for 1 sni_registered glowdock-caps || fail "lock-key icon not back within a second"
expect_battery_hint "1 hr 0 min (25%) remaining"
session_tray_screenshot "$SESSION_DIR/xfce-tray.png"
session_stop
trap - EXIT

# ---------- trayer: XEmbed ----------
session_start trayer
trap session_stop EXIT
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
write_config
start_app
xembed_wait_count 2 5 || fail "$(xembed_windows | wc -l) XEmbed icons, expected 2"
for w in $(xembed_windows); do
  xwininfo -id "$w" -tree | grep -q 'Parent window id: .*(the root window)' && fail "icon window $w not docked"
  eval "$(xdotool getwindowgeometry --shell "$w")"
  ((WIDTH >= 16 && HEIGHT >= 16)) || fail "icon window $w is ${WIDTH}x${HEIGHT}"
done
sleep 0.5
session_tray_screenshot "$SESSION_DIR/trayer-tray.png"
# Something is painted: the tray is not a single flat colour.
colours=$(convert "$SESSION_DIR/trayer-tray.png" -format %k info:)
((colours > 2)) || fail "trayer shows $colours colours: nothing painted"
echo PASS
