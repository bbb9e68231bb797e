#!/usr/bin/env bash
# The toolkit's popups stand out from the window below them: the combo box's drop-down,
# the menu flyout and the content dialog each have rounded corners that show what lies
# below (cut by the Shape extension without a compositing manager; clear in a 32-bit
# window with one, where the popups' shadow may darken it) and a one-rgb_pixel outline in the
# painter's border colour; composited, the drop-down and the flyout cast a soft shadow.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

[[ -x $GLOWDOCK_BUILD/glowdock-gallery ]] || { echo "missing glowdock-gallery" >&2; exit 1; }
command -v xcompmgr >/dev/null || { echo "missing xcompmgr (scripts/packages/test.txt)" >&2; exit 1; }

session_start none
trap 'kill ${CMPID:-} 2>/dev/null || true; session_stop' EXIT
session_openbox_start || { echo "openbox did not start" >&2; exit 1; }

fail() { echo "FAIL ($MODE): $*" >&2; exit 1; }
BORDER=220,220,220  # the light painter's border colour, DCDCDC
SHOTS=${KEEP_SHOTS:-$SESSION_DIR}

# start_gallery ARGS... NAME PREFIX: the gallery with ARGS; sets WX WY and LOG.
start_gallery() {
  local name=$1 prefix=$2
  shift 2
  LOG=$SESSION_DIR/gallery-$MODE-$prefix.log
  session_gallery_start "$LOG" "$@" || fail "the gallery did not start: $(cat "$LOG.err")"
  local wid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "$name" | head -n1) || true
  [[ -n $wid ]] || fail "no window $name"
  timeout 10 xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.5
  WX=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
  WY=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
}
stop_gallery() {
  kill "$GALLERY_PID"
  wait "$GALLERY_PID" 2>/dev/null || true
}
point() {  # point KIND CONTROL: the middle of a control listed as "KIND NAME X Y W H"
  local x y w h
  read -r _ _ x y w h < <(grep "^$1 $2 " "$LOG") || fail "no control $2"
  echo "$((WX + x + w / 2)) $((WY + y + h / 2))"
}

# check_popup TITLE DEPTH SHOT: the popup window TITLE, compared with the screen before it
# opened ($SESSION_DIR/before.png).
check_popup() {
  local title=$1 depth=$2 shot=$3 id=""
  for _ in $(seq 40); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
    [[ -n $id ]] && break
    sleep 0.1
  done
  [[ -n $id ]] || fail "no $title window"
  sleep 0.6  # painted, placed and composited
  local info x y w h d
  info=$(xwininfo -id "$id")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  d=$(awk '/Depth:/ {print $2}' <<<"$info")
  [[ $d == "$depth" ]] || fail "$title: depth $d, expected $depth"
  import -window root "$SHOTS/$shot.png"
  import -window "$id" "$SESSION_DIR/own.png"
  local c cx cy corner under edge own
  for c in "$x $y" "$((x + w - 1)) $y" "$x $((y + h - 1))" "$((x + w - 1)) $((y + h - 1))"; do
    read -r cx cy <<<"$c"
    corner=$(rgb_pixel "$SHOTS/$shot.png" "$cx" "$cy")
    under=$(rgb_pixel "$SESSION_DIR/before.png" "$cx" "$cy")
    if ((depth == 32)); then
      # Clear in the window's own pixels (premultiplied, so black), and on the screen what
      # lay below, at most darkened by the popup's shadow.
      own=$(rgb_pixel "$SESSION_DIR/own.png" $((cx - x)) $((cy - y)))
      [[ $own == 0,0,0 ]] || fail "$title: corner $c of the window itself is $own, not clear"
      local IFS=,
      local -a cr=($corner) ur=($under)
      unset IFS
      ((cr[0] <= ur[0] + 8 && cr[1] <= ur[1] + 8 && cr[2] <= ur[2] + 8)) ||
        fail "$title: corner $c is $corner, brighter than $under below it"
    else
      (($(rgb_diff "$corner" "$under") <= 8)) || fail "$title: corner $c is $corner, below it was $under"
    fi
  done
  for c in "$((x + w / 2)) $y" "$((x + w / 2)) $((y + h - 1))" "$x $((y + h / 2))" "$((x + w - 1)) $((y + h / 2))"; do
    read -r cx cy <<<"$c"
    edge=$(rgb_pixel "$SHOTS/$shot.png" "$cx" "$cy")
    (($(rgb_diff "$edge" "$BORDER") <= 2)) || fail "$title: the outline at $c is $edge, not $BORDER"
  done
  if ((depth == 32)) && [[ $title != Dialog ]]; then
    # Just below the popup its shadow darkens the ground (a managed dialog gets the
    # compositing manager's own).
    local below_now below_then
    below_now=$(rgb_pixel "$SHOTS/$shot.png" $((x + w / 2)) $((y + h + 2)))
    below_then=$(rgb_pixel "$SESSION_DIR/before.png" $((x + w / 2)) $((y + h + 2)))
    ((${below_now%%,*} + 6 <= ${below_then%%,*})) || fail "$title: no shadow below it ($below_now, was $below_then)"
  fi
  echo "$MODE: $title ${w}x$h depth $d, outline $edge"
}

run() {
  MODE=$1
  local depth=$2
  start_gallery '^Glowdock gallery: views$' views --views
  import -window root "$SESSION_DIR/before.png"
  xdotool mousemove $(point vrect cmbTheme) click 1
  check_popup frmComboPopup "$depth" "dropdown-$MODE"
  xdotool key Escape
  stop_gallery

  start_gallery '^Glowdock chrome$' chrome --chrome
  import -window root "$SESSION_DIR/before.png"
  xdotool mousemove $(point rect btnPointDown) click 1
  check_popup MenuFlyoutForm "$depth" "flyout-$MODE"
  xdotool key Escape
  sleep 0.3
  import -window root "$SESSION_DIR/before.png"
  xdotool mousemove $(point rect btnDialog2) click 1
  check_popup Dialog "$depth" "dialog-$MODE"
  xdotool key Escape
  stop_gallery
}

run shaped 24
xcompmgr >"$SESSION_DIR/xcompmgr.log" 2>&1 &
CMPID=$!
for _ in $(seq 50); do session_selection_owned "_NET_WM_CM_S0" && break; sleep 0.1; done
session_selection_owned "_NET_WM_CM_S0" || { MODE=composited; fail "xcompmgr did not take the screen"; }
run composited 32
echo "PASS"
