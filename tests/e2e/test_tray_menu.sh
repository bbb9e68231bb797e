#!/usr/bin/env bash
# The tray menus in xfce4-panel, which draws a StatusNotifierItem's menu itself from the
# bus: the battery icon's menu has Power Options (disabled without a power settings tool
# on PATH), a separator, Settings... and Exit, a
# lock-key icon's has Settings... and Exit; a right click shows it; choosing "Exit" ends
# the program and writes the settings file. In trayer (XEmbed only) a right click opens the
# program's own flyout with the same entries, and its "Exit" ends the program as well.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

# The panel lies along the top edge; with one item, it sits in the first slot.
ICON_X=14 ICON_Y=16
# A menu below the panel: lit pixels where the screen is otherwise black.
menu_lit() {
  session_screenshot "$SESSION_DIR/shot.png"
  local mean
  mean=$(convert "$SESSION_DIR/shot.png" -crop 150x40+0+40 -colorspace Gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.3) }'
}
menu_gone() { ! menu_lit; }
# run_with CONFIG ITEM: starts the program with that [Global] body and waits for the item.
run_with() {
  session_app_start "$bin" "$1"
  session_wait_for 8 sni_registered "$2" || fail "$2 not registered: $(sni_ids | tr '\n' ' ')"
  # The panel reads the menu when the item arrives.
  sleep 1
}
# exit_from_menu: right click, then the last entry ("Exit") from the keyboard.
exit_from_menu() {
  xdotool mousemove $ICON_X $ICON_Y click 3
  session_wait_for 3 menu_lit || fail "no menu after a right click"
  xdotool key Up Return
  session_wait_for 5 eval '! kill -0 $APP 2>/dev/null' || fail "still running after Exit"
  wait $APP || fail "ended with status $?"
}
expect_saved() {
  # The settings file is written at exit: every option, not only those read at start.
  grep -q '^ShowLowBatteryWarning=' "$XDG_CONFIG_HOME/Glowdock/config.cfg" ||
    fail "settings file not written at exit: $(cat "$XDG_CONFIG_HOME/Glowdock/config.cfg")"
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"

# ---------- The battery icon: the full menu ----------
# Power Options is enabled only when a power settings tool is on PATH.
mkdir -p "$SESSION_DIR/tools" "$SESSION_DIR/no-tools"
printf '#!/bin/sh\n' >"$SESSION_DIR/tools/xfce4-power-manager-settings"
chmod +x "$SESSION_DIR/tools/xfce4-power-manager-settings"
# The program alone sees the PATH without a tool (exec keeps its pid in APP).
printf '#!/bin/sh\nPATH=%s exec %s\n' "$SESSION_DIR/no-tools" "$bin" >"$SESSION_DIR/glowdock-no-tools"
chmod +x "$SESSION_DIR/glowdock-no-tools"
bin_with_tools=$bin
bin=$SESSION_DIR/glowdock-no-tools
run_with $'ShowBattery=1\r\nShowToggle=0\r\n' glowdock-battery
bin=$bin_with_tools
menu=$(sni_menu glowdock-battery) || fail "the battery icon exports no menu"
[[ "$menu" == $'Power Options (disabled) (icon)\n-\nSettings... (icon)\nExit (icon)' ]] || fail "battery menu without a tool: $menu"
kill -TERM "$APP" && wait "$APP" || fail "ended with status $?"
PATH=$SESSION_DIR/tools:$PATH run_with $'ShowBattery=1\r\nShowToggle=0\r\n' glowdock-battery
menu=$(sni_menu glowdock-battery) || fail "the battery icon exports no menu"
[[ "$menu" == $'Power Options (icon)\n-\nSettings... (icon)\nExit (icon)' ]] || fail "battery menu: $menu"
xdotool mousemove $ICON_X $ICON_Y click 3
session_wait_for 3 menu_lit || fail "no menu after a right click on the battery icon"
cp "$SESSION_DIR/shot.png" "$SESSION_DIR/battery-menu.png"
xdotool key Escape
session_wait_for 3 menu_gone || fail "menu stays after Escape"
kill -0 $APP || fail "the program ended on a right click"
exit_from_menu
expect_saved

# ---------- A lock-key icon: the short menu ----------
run_with $'ShowBattery=0\r\nShowToggle=1\r\n' glowdock-caps
menu=$(sni_menu glowdock-caps) || fail "the lock-key icon exports no menu"
[[ "$menu" == $'Settings... (icon)\nExit (icon)' ]] || fail "lock-key menu: $menu"
exit_from_menu
expect_saved
session_stop
trap - EXIT

# ---------- trayer: the owner-drawn flyout ----------
flyout_gone() { ! flyout_shown; }
# xembed_run CONFIG: starts the program with that [Global] body and waits for one docked icon.
xembed_run() { xembed_app_start "$bin" "$1" || fail "$(xembed_windows | wc -l) XEmbed icons, expected 1"; }
# xembed_menu SHOT: right click on the icon; the flyout's geometry in X, Y, WIDTH, HEIGHT.
xembed_menu() {
  xembed_open_flyout || fail "no flyout after a right click on the XEmbed icon"
  sleep 0.3  # the first paint
  eval "$(xdotool getwindowgeometry --shell "$(flyout)")"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$SESSION_DIR/$1" 2>/dev/null
  # Light mode on a black screen: the flyout is painted, with dark text on it.
  local mean colours
  mean=$(convert "$SESSION_DIR/$1" -colorspace Gray -format '%[fx:mean]' info:)
  colours=$(convert "$SESSION_DIR/$1" -format %k info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.7) }' || fail "flyout not painted (mean $mean)"
  ((colours > 8)) || fail "flyout shows $colours colours: no text"
}

session_start trayer
trap session_stop EXIT
xembed_run $'ShowBattery=1\r\nShowToggle=0\r\n'
xembed_menu flyout-battery.png
full_height=$HEIGHT
xdotool key Escape
session_wait_for 3 flyout_gone || fail "flyout stays after Escape"
kill -0 $APP || fail "the program ended on a right click"
# The short menu of a lock-key icon: two rows where the full one has three and a separator.
kill $APP && wait $APP || true
xembed_run $'ShowBattery=0\r\nShowToggle=1\r\n'
xembed_menu flyout-caps.png
((HEIGHT < full_height * 3 / 4)) || fail "lock-key flyout is $HEIGHT high, the battery one $full_height"
# "Exit" is the last row.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - HEIGHT / 4)) click 1
session_wait_for 5 eval '! kill -0 $APP 2>/dev/null' || fail "still running after Exit from the flyout"
wait $APP || fail "ended with status $?"
expect_saved
echo "PASS"
