#!/usr/bin/env bash
# The tray menus in xfce4-panel, which draws a StatusNotifierItem's menu itself from the
# bus: the battery icon's menu has Power Options, a separator, Settings... and Exit, a
# lock-key icon's has Settings... and Exit; a right click shows it; choosing "Exit" ends
# the program and writes the settings file.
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
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\n%s' "$1" >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
  "$bin" >"$SESSION_DIR/app.log" 2>&1 &
  APP=$!
  SESSION_PIDS+=($APP)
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
run_with $'ShowBattery=1\r\nShowToggle=0\r\n' glowdock-battery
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
echo "PASS"
