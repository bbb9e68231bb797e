#!/usr/bin/env bash
# The settings window in an xfce4 session: "Settings..." from the battery icon's menu
# opens it, a second time raises the same window; "Dark" in the General page's theme combo
# turns the open window dark; raising the low-battery threshold above the charge, and
# switching the warning off and on again, warn at once; the window reopens where it was
# closed; switching the battery icon off on the Battery page removes the icon from the
# panel at once; "Exit" from the menu ends the program with the settings file and the
# window placement written.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

ICON_X=14 ICON_Y=16
# menu_choose KEYS: right click on the first tray slot, then keys in the host's menu.
menu_choose() {
  xdotool mousemove $ICON_X $ICON_Y click 3
  sleep 0.7
  xdotool key "$@"
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_upower_start Percentage=29 State=2 TimeToEmpty=7500 OnBattery=true
notify_watch_start
session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=0\r\nShowLowBatteryWarning=1\r\nLowBatteryPercentage=25\r\n'
session_wait_for 8 sni_registered glowdock-battery || fail "battery icon not registered"
sleep 1

# Power Options, separator, Settings..., Exit: two up from the bottom is Settings...
menu_choose Up Up Return
session_wait_for 5 one_settings_window || fail "no settings window after Settings..."
menu_choose Up Up Return
sleep 1
one_settings_window || fail "Settings... twice made $(settings_windows | wc -l) windows"
win=$(settings_windows)
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "$WIDTH" == 900 && "$HEIGHT" == 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 900x600"
session_screenshot "$SESSION_DIR/general.png"

# "Dark" in the application theme combo (the second card's, anchored at the right): the
# page background below the cards turns dark at once.
gray_at() {  # gray_at X Y: the screen's gray level there, 0 to 255
  session_screenshot "$SESSION_DIR/probe.png"
  convert "$SESSION_DIR/probe.png" -crop "1x1+$1+$2" -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:
}
page_gray_below() { (($(gray_at $((X + 600)) $((Y + 500))) < $1)); }
page_gray_above() { (($(gray_at $((X + 600)) $((Y + 500))) > $1)); }
page_gray_above 200 || fail "the page is not light at first: $(gray_at $((X + 600)) $((Y + 500)))"
xdotool mousemove $((X + WIDTH - 116)) $((Y + 197)) click 1
sleep 0.5
xdotool mousemove $((X + WIDTH - 162)) $((Y + 283)) click 1  # the third row: "Dark"
session_wait_for 3 page_gray_below 60 || fail "the window did not turn dark: $(gray_at $((X + 600)) $((Y + 500)))"
session_screenshot "$SESSION_DIR/general-dark.png"

# The Battery page (second navigation row).
xdotool mousemove $((X + 120)) $((Y + 108)) click 1
sleep 0.5
session_screenshot "$SESSION_DIR/battery.png"

# The warning card is the last: scrolled to the end it lies at the window's bottom, its
# check box on the left, the number box's up button on the right. The charge is 29 %.
xdotool mousemove $((X + 600)) $((Y + 400))
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click 5; done
sleep 0.5
(($(notify_count) == 0)) || fail "warned at 29 % with the threshold at 25 %"
xdotool mousemove $((X + WIDTH - 103)) $((Y + HEIGHT - 54)) click 1  # 25 -> 30
notify_wait_count 1 3 || fail "no warning after raising the threshold above the charge"
[[ "$(notify_summaries)" == "Your battery is running low (29%)" ]] || fail "warning text: $(notify_summaries)"
session_screenshot "$SESSION_DIR/battery-warning.png"
# Off, then on: the warning state is reset, so it warns again.
xdotool mousemove $((X + 332)) $((Y + HEIGHT - 54)) click 1
sleep 0.5
(($(notify_count) == 1)) || fail "warned with the warning switched off"
xdotool click 1
notify_wait_count 2 3 || fail "no new warning after switching the warning on again"

# Moved and resized, closed with its close button, opened again: the same place and size.
xdotool windowmove "$win" 120 140 windowsize "$win" 1000 650
moved() { [[ "$(xdotool getwindowgeometry "$win" 2>/dev/null)" == *"Position: 120,140"*"Geometry: 1000x650"* ]]; }
session_wait_for 3 moved || fail "the window did not move: $(xdotool getwindowgeometry "$win")"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + WIDTH - 23)) $((Y + 16)) click 1
session_wait_for 5 no_settings_window || fail "the close button left the window open"
menu_choose Up Up Return
session_wait_for 5 one_settings_window || fail "no settings window after Settings..."
win=$(settings_windows)
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "$X,$Y ${WIDTH}x$HEIGHT" == "120,140 1000x650" ]] || fail "reopened at $X,$Y ${WIDTH}x$HEIGHT"

# The Battery page again, then its first card's switch, anchored 86 pixels from the right.
xdotool mousemove $((X + 120)) $((Y + 108)) click 1
sleep 0.5
xdotool mousemove $((X + WIDTH - 86)) $((Y + 92 + 35)) click 1
session_wait_for 5 sni_gone glowdock-battery || fail "the battery icon stays after its switch went off"
session_wait_for 5 sni_registered glowdock-default || fail "no fallback icon: $(sni_ids | tr '\n' ' ')"
sleep 1

# The fallback icon's menu: Settings..., Exit.
menu_choose Up Return
session_wait_for 5 eval '! kill -0 $APP 2>/dev/null' || fail "still running after Exit"
wait $APP || fail "ended with status $?"
grep -q '^ShowBattery=0' "$XDG_CONFIG_HOME/Glowdock/config.cfg" || fail "ShowBattery=0 not saved"
grep -q '^LowBatteryPercentage=30' "$XDG_CONFIG_HOME/Glowdock/config.cfg" || fail "LowBatteryPercentage=30 not saved"
grep -q '^AppThemeColor=2' "$XDG_CONFIG_HOME/Glowdock/config.cfg" || fail "AppThemeColor=2 not saved"
ini=$(find "$XDG_CONFIG_HOME" -name form.ini | head -1)
[[ -n "$ini" ]] && grep -qi 'width' "$ini" || fail "form.ini not written: $(find "$XDG_CONFIG_HOME")"
echo "PASS"
