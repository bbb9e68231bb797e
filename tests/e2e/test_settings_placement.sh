#!/usr/bin/env bash
# The settings window's placement in trayer sessions: saved on the second of two RandR
# monitors, it reopens there; with that monitor gone it opens centred on the first, at its
# own size. At 144 DPI (Xft.dpi) it opens 1350 x 900 with its caption buttons at the edge.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

start_app() {
  xembed_app_start "$bin" $'ShowBattery=0\r\nShowToggle=1\r\n' || fail "$(xembed_windows | wc -l) XEmbed icons, expected 1"
}
# open_settings: "Settings..." (the upper of the two rows) from the lock-key icon's flyout;
# the window's geometry in X, Y, WIDTH, HEIGHT.
open_settings() {
  xembed_open_flyout || fail "no flyout after a right click"
  eval "$(xdotool getwindowgeometry --shell "$(flyout)")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
  session_wait_for 5 one_settings_window || fail "no settings window after Settings..."
  win=$(settings_windows)
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
close_settings() {
  # The close button's middle, 23 and 16 pixels from the corner of a 900 x 600 window;
  # the band along the top edge resizes instead.
  xdotool mousemove $((X + WIDTH - WIDTH * 23 / 900)) $((Y + HEIGHT * 16 / 600)) click 1
  session_wait_for 5 no_settings_window || fail "the close button left the window open"
}
geometry() { echo "$X,$Y ${WIDTH}x$HEIGHT"; }

# ---------- Two monitors side by side, then the right one removed ----------
SESSION_SCREEN=2560x800x24 session_start trayer
trap session_stop EXIT
xrandr --setmonitor LEFT 1280/339x800/212+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1280/339x800/212+1280+0 none >/dev/null
start_app
open_settings
[[ "$(geometry)" == "190,100 900x600" ]] || fail "first opened at $(geometry), not centred on the first monitor"
xdotool windowmove "$win" 1500 150 windowsize "$win" 700 450
moved() { [[ "$(xdotool getwindowgeometry "$win" 2>/dev/null)" == *"Position: 1500,150"*"Geometry: 700x450"* ]]; }
session_wait_for 3 moved || fail "the window did not move: $(xdotool getwindowgeometry "$win")"
eval "$(xdotool getwindowgeometry --shell "$win")"
close_settings
open_settings
[[ "$(geometry)" == "1500,150 700x450" ]] || fail "reopened at $(geometry), not where it was closed"
close_settings
grep -q '^MonNum=1' "$(find "$XDG_CONFIG_HOME" -name form.ini)" || fail "form.ini: $(cat "$(find "$XDG_CONFIG_HOME" -name form.ini)")"
xrandr --delmonitor RIGHT >/dev/null
sleep 0.5  # the program hears of the new layout
open_settings
[[ "$(geometry)" == "190,100 900x600" ]] || fail "with its monitor gone it opened at $(geometry), not centred"
session_screenshot "$SESSION_DIR/centred.png"
close_settings
session_stop
trap - EXIT

# ---------- 144 DPI, on a screen that holds the larger window ----------
SESSION_SCREEN=1920x1080x24 session_start trayer
trap session_stop EXIT
echo 'Xft.dpi: 144' | xrdb -merge
start_app
open_settings
[[ "$(geometry)" == "285,90 1350x900" ]] || fail "at 144 DPI the window is at $(geometry)"
session_screenshot "$SESSION_DIR/dpi144.png"
# The close button sits in the top right corner: there a click closes the window.
close_settings
echo PASS
