#!/usr/bin/env bash
# The settings window and the window manager's side of it, in an xfce4 session: the
# window tells its minimum size (585 x 300 at 96 DPI) in WM_NORMAL_HINTS; destroyed by
# another program (xdotool windowclose), it is gone, the program keeps running, its
# placement is stored, and "Settings..." opens a new window.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

# Settings... from the battery icon's menu (Power Options, separator, Settings..., Exit).
open_settings() {
  xdotool mousemove 14 16 click 3
  sleep 0.7
  xdotool key Up Up Return
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_upower_start Percentage=80 State=2 TimeToEmpty=7500 OnBattery=true
session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=0\r\n'
session_wait_for 8 sni_registered glowdock-battery || fail "battery icon not registered"
sleep 1

open_settings
session_wait_for 5 one_settings_window || fail "no settings window after Settings..."
win=$(settings_windows)
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 585 by 300' <<<"$hints" || fail "minimum size hint: $hints"

xdotool windowmove "$win" 130 90
moved() { [[ "$(xdotool getwindowgeometry "$win" 2>/dev/null)" == *"Position: 130,90"* ]]; }
session_wait_for 3 moved || fail "the window did not move: $(xdotool getwindowgeometry "$win")"
sleep 0.3
xdotool windowclose "$win"
session_wait_for 5 no_settings_window || fail "the destroyed window is still listed"
sleep 0.5
kill -0 "$APP" 2>/dev/null || fail "the program ended with its window: $(cat "$SESSION_DIR/app.log")"
ini=$(find "$XDG_CONFIG_HOME" -name form.ini | head -1)
[[ -n $ini ]] && grep -q '^Left=130' "$ini" || fail "placement not stored: $(cat "$ini" 2>/dev/null)"

open_settings
session_wait_for 5 one_settings_window || fail "Settings... opened nothing after the window was destroyed"
win2=$(settings_windows)
[[ $win2 != "$win" ]] || fail "the dead window came back"
eval "$(xdotool getwindowgeometry --shell "$win2")"
[[ "$X,$Y" == "130,90" ]] || fail "reopened at $X,$Y, not where it was"
echo "PASS"
