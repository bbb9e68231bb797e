#!/usr/bin/env bash
# The toolkit's window chrome under a real X server, once with a window manager (openbox)
# and once without: dragging the title bar moves the window, the maximize button
# maximizes and changes its glyph, Escape closes a menu flyout without running anything,
# a click on an item runs it once and closes the flyout, a click elsewhere closes it, a
# content dialog returns the button that closed it, and Enter held on a dialog closes it
# once.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

[[ -x $GLOWDOCK_BUILD/glowdock-gallery ]] || { echo "missing glowdock-gallery" >&2; exit 1; }

fail() { echo "FAIL ($MODE): $*" >&2; echo "--- log:" >&2; grep -v '^rect ' "$LOG" >&2 || true; exit 1; }
geometry() {  # the window's outer position and size: X Y W H
  xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
point() {  # point CONTROL [DX DY]: a screen point inside a control of the chrome form
  local n x y w h wx wy
  read -r _ n x y w h < <(grep "^rect $1 " "$LOG") || fail "no control $1"
  read -r wx wy _ < <(geometry)
  echo "$((wx + x + ${2:-$((w / 2))})) $((wy + y + ${3:-$((h / 2))}))"
}
click() { xdotool mousemove $(point "$@") click 1; sleep 0.3; }
flyout_windows() { xdotool search --onlyvisible --name '^MenuFlyoutForm$' 2>/dev/null | wc -l; }
wait_flyouts() {  # wait_flyouts N
  for _ in $(seq 30); do [[ $(flyout_windows) == "$1" ]] && return 0; sleep 0.1; done
  fail "expected $1 open flyout(s), found $(flyout_windows)"
}
# The middle of the flyout's item N (0 based, three items and a separator at 96 DPI).
item_point() {
  local line x y w h
  line=$(grep '^flyout ' "$LOG" | tail -n1)
  read -r _ x y w h <<<"$line"
  local tops=(2 44 91)
  echo "$((x + w / 2)) $((y + ${tops[$1]} + 21))"
}

run() {
  MODE=$1
  session_start none
  if [[ $MODE == openbox ]]; then
    session_openbox_start || fail "openbox did not start"
  fi
  LOG=$SESSION_DIR/chrome.log
  session_gallery_start "$LOG" --chrome || fail "the chrome form did not start: $(cat "$LOG.err")"
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glowdock chrome$' | head -n1) || true
  [[ -n $WID ]] || fail "the chrome form's window did not show"
  sleep 0.5
  [[ $MODE == openbox ]] && timeout 10 xdotool windowactivate --sync "$WID" 2>/dev/null || true

  # No system caption: the window manager draws no frame around the client area.
  if [[ $MODE == openbox ]]; then
    local frame
    frame=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= //')
    [[ $frame == "0, 0, 0, 0" ]] || fail "the window has a frame: $frame"
  fi

  # Dragging the title bar moves the window.
  local x0 y0 x1 y1 w h
  read -r x0 y0 _ < <(geometry)
  xdotool mousemove $(point titlebar 300 24) mousedown 1
  sleep 0.2
  for s in 1 2 3 4 5; do xdotool mousemove_relative -- 20 10; sleep 0.05; done
  xdotool mouseup 1
  sleep 0.5
  read -r x1 y1 _ < <(geometry)
  ((x1 - x0 >= 80 && x1 - x0 <= 120 && y1 - y0 >= 40 && y1 - y0 <= 60)) ||
    fail "drag moved the window from $x0,$y0 to $x1,$y1"

  # The maximize button fills the work area and shows the restore glyph; again restores.
  session_screenshot "$SESSION_DIR/normal.png"
  click btnMaximize
  sleep 0.5
  read -r x1 y1 w h < <(geometry)
  ((w == 1280 && h == 800)) || fail "maximize gave ${w}x${h} at $x1,$y1"
  import -window "$WID" "$SESSION_DIR/maximized.png"
  # The button's glyph: compare its ink with the glyph before maximizing.
  local before after
  before=$(convert "$SESSION_DIR/normal.png" -crop 46x32+$(point btnMaximize 0 0 | tr ' ' '+') +repage -format '%#' info:)
  after=$(convert "$SESSION_DIR/maximized.png" -crop 46x32+$((1280 - 92))+0 +repage -format '%#' info:)
  [[ $before != "$after" ]] || fail "the maximize glyph did not change"
  # The caption buttons stay at the right edge: the maximize button is the second from it.
  xdotool mousemove $((1280 - 92 + 23)) 16 click 1
  sleep 0.5
  read -r _ _ w h < <(geometry)
  ((w == 720 && h == 420)) || fail "restore gave ${w}x${h}"

  # Escape closes a flyout without running anything.
  click btnPointDown
  wait_flyouts 1
  session_screenshot "$SESSION_DIR/flyout.png"
  xdotool key Escape
  wait_flyouts 0
  [[ $(grep -c '^menu ' "$LOG") == 0 ]] || fail "Escape ran an item"

  # A click on an item runs it once and closes the flyout.
  click btnBelow
  wait_flyouts 1
  xdotool mousemove $(item_point 1) click 1
  wait_flyouts 0
  expect_count "menu Save executed" 1

  # A click elsewhere closes it without running anything.
  click btnAbove
  wait_flyouts 1
  xdotool mousemove 1200 700 click 1
  wait_flyouts 0
  [[ $(grep -c '^menu ' "$LOG") == 1 ]] || fail "a click elsewhere ran an item"

  # Near the screen edges the flyout stays on the screen.
  click btnBottomRight
  wait_flyouts 1
  read -r _ x1 y1 w h < <(grep '^flyout ' "$LOG" | tail -n1)
  ((x1 + w <= 1280 && y1 + h <= 800 && x1 >= 0 && y1 >= 0)) || fail "flyout off screen: $x1 $y1 $w $h"
  xdotool key Escape
  wait_flyouts 0

  # Content dialogs: Enter takes the default (primary) button, Escape the close button.
  click btnDialog2
  session_wait_for 5 xdotool search --onlyvisible --name '^Dialog$' || fail "no dialog"
  sleep 0.3
  session_screenshot "$SESSION_DIR/dialog.png"
  xdotool key Return
  expect_count "dialog result 1" 1
  click btnDialog3
  session_wait_for 5 xdotool search --onlyvisible --name '^Dialog$' || fail "no dialog"
  sleep 0.3
  xdotool key Escape
  expect_count "dialog result 0" 1

  # Enter held on the dialog: the press closes it, and the release, which reaches the
  # button that opened it, opens nothing.
  click btnDialog2
  session_wait_for 5 xdotool search --onlyvisible --name '^Dialog$' || fail "no dialog"
  sleep 0.3
  xdotool keydown Return
  sleep 0.15
  xdotool keyup Return
  expect_count "dialog result 1" 2
  sleep 1
  ! xdotool search --onlyvisible --name '^Dialog$' >/dev/null || fail "the released Enter opened the dialog again"
  [[ $(count "dialog result 1") == 2 ]] || fail "the dialog closed more than once"

  # The close button ends the program.
  click btnClose
  session_wait_for 5 bash -c "! xdotool search --name '^Glowdock chrome$' >/dev/null" || fail "close did not close"
  if [[ -n ${KEEP_SHOTS:-} ]]; then cp "$SESSION_DIR"/*.png "$KEEP_SHOTS"/; fi
  session_stop
}

trap 'session_stop' EXIT
run openbox
run none
echo "chrome: ok"
