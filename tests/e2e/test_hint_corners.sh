#!/usr/bin/env bash
# The toolkit's hint window has rounded corners on X11: with a compositing manager its
# corners are clear (a 32-bit window), without one the Shape extension cuts them. Either
# way the screen keeps what lies below at the corner pixels and shows the frame colour
# along the edges, with no dark fringe where the corner is cut.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

[[ -x $GLOWDOCK_BUILD/glowdock-gallery ]] || { echo "missing glowdock-gallery" >&2; exit 1; }
command -v xcompmgr >/dev/null || { echo "missing xcompmgr (scripts/packages/test.txt)" >&2; exit 1; }

session_start none
trap 'kill ${CMPID:-} 2>/dev/null || true; session_stop' EXIT
session_openbox_start || { echo "openbox did not start" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }

# check MODE DEPTH: show a hint over the gallery, screenshot the screen, read the corners.
check() {
  local mode=$1 depth=$2 log=$SESSION_DIR/gallery-$1.log
  session_gallery_start "$log" || { cat "$log.err" >&2; fail "$mode: gallery did not start"; }
  local wid wx wy n x y w h
  wid=$(xdotool search --sync --onlyvisible --name '^Glowdock gallery$' | head -n1)
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.5  # placed by the window manager
  wx=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
  wy=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
  read -r _ n x y w h < <(grep "^rect btnStandard " "$log") || fail "no btnStandard"
  # Onto the button from outside it: the rest there starts the hint.
  xdotool mousemove $((wx + x + 10)) $((wy + y - 20))
  sleep 0.3
  xdotool mousemove $((wx + x + 10)) $((wy + y + 10))
  local hint=""
  for _ in $(seq 40); do
    hint=$(xdotool search --onlyvisible --class glowdock 2>/dev/null | grep -vx "$wid" | head -n1 || true)
    [[ -n $hint ]] && break
    sleep 0.1
  done
  [[ -n $hint ]] || { xdotool getmouselocation >&2; cat "$log.err" >&2; fail "$mode: no hint window"; }
  sleep 0.5  # painted, and composited
  local info hx hy hw hh hd
  info=$(xwininfo -id "$hint")
  hx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  hy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  hw=$(awk '/Width:/ {print $2}' <<<"$info")
  hh=$(awk '/Height:/ {print $2}' <<<"$info")
  hd=$(awk '/Depth:/ {print $2}' <<<"$info")
  [[ $hd == "$depth" ]] || fail "$mode: hint window depth $hd, expected $depth"
  import -window root "$SESSION_DIR/hint-$mode.png"
  # What lies below the hint's top-left corner: the gallery's own picture at that point.
  import -window "$wid" "$SESSION_DIR/below-$mode.png"
  local below corner edge left
  below=$(rgb_pixel "$SESSION_DIR/below-$mode.png" $((hx - wx)) $((hy - wy)))
  local cx cy under
  for c in "$hx $hy" "$((hx + hw - 1)) $hy" "$hx $((hy + hh - 1))" "$((hx + hw - 1)) $((hy + hh - 1))"; do
    read -r cx cy <<<"$c"
    corner=$(rgb_pixel "$SESSION_DIR/hint-$mode.png" "$cx" "$cy")
    under=$(rgb_pixel "$SESSION_DIR/below-$mode.png" $((cx - wx)) $((cy - wy)))
    (($(rgb_diff "$corner" "$under") <= 8)) || fail "$mode: corner $c is $corner, below it is $under"
  done
  edge=$(rgb_pixel "$SESSION_DIR/hint-$mode.png" $((hx + hw / 2)) "$hy")
  left=$(rgb_pixel "$SESSION_DIR/hint-$mode.png" "$hx" $((hy + hh / 2)))
  (($(rgb_diff "$edge" "$left") <= 2)) || fail "$mode: top edge $edge and left edge $left differ"
  (($(rgb_diff "$edge" "$below") > 8)) || fail "$mode: the frame $edge is not told from the ground $below"
  # Along the top edge up to the corner: every rgb_pixel is either the frame colour or, in the
  # composited case, a blend towards what lies below - never darker than both.
  local i p lo
  for ((i = 0; i < 10; ++i)); do
    p=$(rgb_pixel "$SESSION_DIR/hint-$mode.png" $((hx + i)) "$hy")
    IFS=, read -r r g b <<<"$p"
    IFS=, read -r er eg eb <<<"$edge"
    IFS=, read -r br bg bb <<<"$below"
    lo=$(( er < br ? er : br ))
    ((r >= lo - 8)) || fail "$mode: top row rgb_pixel $i is $p, darker than frame $edge and ground $below"
  done
  echo "$mode: depth $hd, corner $(rgb_pixel "$SESSION_DIR/hint-$mode.png" "$hx" "$hy"), below $below, frame $edge"
  kill "$GALLERY_PID"
  wait "$GALLERY_PID" 2>/dev/null || true
}

check shaped 24

xcompmgr >"$SESSION_DIR/xcompmgr.log" 2>&1 &
CMPID=$!
for _ in $(seq 50); do session_selection_owned "_NET_WM_CM_S0" && break; sleep 0.1; done
session_selection_owned "_NET_WM_CM_S0" || fail "xcompmgr did not take the screen"
check composited 32
echo "PASS"
