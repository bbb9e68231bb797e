#!/usr/bin/env bash
# The gallery under a real X server and window manager, driven by xdotool: pointer and
# keyboard activation of buttons, switches, check boxes and cards, the theme switch,
# and what the window shows afterwards.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

[[ -x $GLOWDOCK_BUILD/glowdock-gallery ]] || { echo "missing glowdock-gallery" >&2; exit 1; }

session_start none
trap session_stop EXIT
session_openbox_start || { echo "openbox did not start" >&2; exit 1; }

# The desktop's DPI comes from the resource database.
echo "Xft.dpi: 120" | xrdb -merge

LOG=$SESSION_DIR/gallery.log
session_gallery_start "$LOG" || { echo "gallery did not start" >&2; cat "$LOG.err" >&2; exit 1; }

WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glowdock gallery$' | head -n1) || true
[[ -n $WID ]] || { echo "the gallery window did not show" >&2; exit 1; }
timeout 10 xdotool windowactivate --sync "$WID" 2>/dev/null || true
# The client area's top-left on the screen (the window manager's frame lies around it).
WX=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
WY=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')

fail() { echo "FAIL: $*" >&2; echo "--- log:" >&2; grep -v '^rect ' "$LOG" >&2; exit 1; }
# Screen point at (DX, DY) inside a control (negative DX/DY count from the right/bottom).
point() {
  local n x y w h
  read -r _ n x y w h < <(grep "^rect $1 " "$LOG") || fail "no control $1"
  local dx=${2:-$((w / 2))} dy=${3:-$((h / 2))}
  echo "$((WX + x + dx)) $((WY + y + dy))"
}
click() {  # click CONTROL BUTTON [DX DY]
  local p
  p=$(point "$1" "${3:-}" "${4:-}")
  xdotool mousemove $p click "$2"
  sleep 0.15
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

import -window "$WID" "$SESSION_DIR/before.png"

# Monitors, work area and DPI as the platform reads them; a DPI change is noticed.
grep -qx "screen dpi 120" "$LOG" || fail "Xft.dpi not read"
grep -q "^monitor 0 .*bounds 0 0 1280 800 work 0 0 1280 800 primary$" "$LOG" || fail "monitor not read"
echo "Xft.dpi: 144" | xrdb -merge
for _ in $(seq 30); do grep -qx "screen changed dpi 144" "$LOG" && break; sleep 0.1; done
grep -qx "screen changed dpi 144" "$LOG" || fail "DPI change not noticed"

# Pointer: a left click on a push button; a right click toggles a switch.
click btnStandard 1
expect_count "btnStandard clicked" 1
click tsOff 3 20
expect_count "tsOff on" 1

# Pressed inside, released outside: a push button does not click.
xdotool mousemove $(point btnAccent) mousedown 1
sleep 0.1
xdotool mousemove $(point btnAccent 400 15) mouseup 1
sleep 0.2
[[ $(count "btnAccent clicked") == 0 ]] || fail "release outside clicked the button"
# ... while a check box acts on that release: it still reaches the pressed control.
xdotool mousemove $(point cbChecked 10 10) mousedown 1
sleep 0.1
xdotool mousemove $(point cbChecked 10 300) mouseup 1
expect_count "cbChecked unchecked" 1

# Keyboard: Space toggles, Enter does not; Tab moves on to the check box.
click tsOn 1 20  # focus (and toggle off)
expect_count "tsOn off" 1
xdotool key Return
xdotool key space
expect_count "tsOn on" 1
xdotool key Tab space
expect_count "cbUnchecked checked" 1
xdotool key Return
sleep 0.2
[[ $(count "cbUnchecked unchecked") == 0 ]] || fail "Enter toggled a check box"

# Enter clicks a focused button; a held Space activates once, at release.
click btnStandard 1
expect_count "btnStandard clicked" 2
xdotool key Return
expect_count "btnStandard clicked" 3
xdotool keydown space
sleep 1.2
xdotool keyup space
expect_count "btnStandard clicked" 4

# A card header toggles its card.
click expClosed 1 60 20
expect_count "expClosed expanded" 1

# Resting on a control with a hint shows the toolkit's hint window; moving on hides it.
windows() { xdotool search --onlyvisible --class glowdock 2>/dev/null | wc -l; }
xdotool mousemove $(point lblNote 5 5)
sleep 0.3
[[ $(windows) == 1 ]] || fail "a hint is showing already"
xdotool mousemove $(point btnStandard 10 10)
for _ in $(seq 30); do [[ $(windows) == 2 ]] && break; sleep 0.1; done
[[ $(windows) == 2 ]] || fail "no hint window after resting on the button"
xdotool mousemove $(point lblNote 5 5)
sleep 0.3
[[ $(windows) == 1 ]] || fail "the hint window stayed"

# The theme switch repaints the window dark.
bg_before=$(pixel "$SESSION_DIR/before.png" 5 590)
click tsDark 1 20
expect_count "theme dark" 1
sleep 0.3
import -window "$WID" "$SESSION_DIR/after.png"
bg_after=$(pixel "$SESSION_DIR/after.png" 5 590)
[[ $bg_before == "srgb(243,243,243)" ]] || fail "light background is $bg_before"
[[ $bg_after == "srgb(32,32,32)" ]] || fail "dark background is $bg_after"
# The switch that was turned on by the right click shows the accent now.
read -r sx sy < <(point tsOff 27 18)
on_px=$(pixel "$SESSION_DIR/after.png" $((sx - WX)) $((sy - WY)))
[[ $on_px != "srgb(32,32,32)" ]] || fail "tsOff does not look on ($on_px)"

if [[ -n ${GLOWDOCK_SCREENSHOTS:-} ]]; then
  cp "$SESSION_DIR/before.png" "$GLOWDOCK_SCREENSHOTS/gallery-light.png"
  cp "$SESSION_DIR/after.png" "$GLOWDOCK_SCREENSHOTS/gallery-dark.png"
fi
echo "gallery e2e ok"
