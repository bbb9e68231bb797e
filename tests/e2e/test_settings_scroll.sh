#!/usr/bin/env bash
# Scrolling between the settings pages, by pixels: a page opened after a scrolled one
# starts at its top (the wheel does not drop it below the title), and keyboard focus that
# lands below the visible part scrolls the page to it.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=0\r\n'
session_wait_for 10 sni_registered glowdock-battery || fail "battery icon not registered"
timeout 120 "$bin" || fail "a second start did not open the settings window"
session_wait_for 10 one_settings_window || fail "no settings window"
win=$(settings_windows)
# The smallest window: every page but About scrolls.
xdotool windowsize "$win" 900 300
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# page_shot NAME: the page area right of the navigation, below the title.
page_shot() {
  sleep 0.7
  session_screenshot "$SESSION_DIR/screen.png"
  convert "$SESSION_DIR/screen.png" -crop "560x190+$((X + 265))+$((Y + 100))" +repage "$SESSION_DIR/$1.png"
}
same() { [[ "$(compare -metric AE "$SESSION_DIR/$1.png" "$SESSION_DIR/$2.png" null: 2>&1 || true)" == 0 ]]; }
nav() { xdotool mousemove $((X + 120)) $((Y + $1)) click 1; }  # 67 General .. 187 About
wheel() { xdotool mousemove $((X + 500)) $((Y + 200)); for _ in $(seq "$2"); do xdotool click "$1"; sleep 0.05; done; }

nav 67
page_shot general-top
nav 147
wheel 5 30  # the Toggle Keys page to its bottom
page_shot togglekeys-bottom
same togglekeys-bottom general-top && fail "the Toggle Keys page shows the General page"
nav 67
page_shot general-after
same general-after general-top || fail "General opens scrolled after a scrolled page"
wheel 4 3  # up, at the top already: nothing moves
page_shot general-wheel
same general-wheel general-top || fail "the wheel moved the General page below its top"

# Back from the last control of the tab order: the page follows the focus.
nav 147
page_shot togglekeys-top
xdotool key shift+Tab
page_shot togglekeys-focus
same togglekeys-focus togglekeys-top && fail "focus below the visible part did not scroll the page"
echo "PASS"
