#!/usr/bin/env bash
# The gallery's views window under a real X server and window manager, driven by
# xdotool: the combo box's drop-down chosen by keyboard and pointer and closed by Escape,
# typing into the number box, copy and paste through the X selections, scrolling a long list with the wheel and the overlay strip.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

GALLERY=$GLOWDOCK_BUILD/glowdock-gallery
[[ -x $GALLERY ]] || { echo "missing $GALLERY" >&2; exit 1; }

session_start none
trap 'kill ${GPID:-} ${OBPID:-} 2>/dev/null || true; session_stop' EXIT
openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
OBPID=$!
sleep 0.5

LOG=$SESSION_DIR/gallery.log
"$GALLERY" --views >"$LOG" 2>"$SESSION_DIR/gallery.err" &
GPID=$!
for _ in $(seq 100); do grep -q '^ready$' "$LOG" && break; sleep 0.1; done
grep -q '^ready$' "$LOG" || { echo "gallery did not start" >&2; cat "$SESSION_DIR/gallery.err" >&2; exit 1; }

WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glowdock gallery: views$' | head -n1) || true
[[ -n $WID ]] || { echo "the views window did not show" >&2; exit 1; }
# Out of the main window's way, fully on the screen.
timeout 10 xdotool windowmove --sync "$WID" 0 0 2>/dev/null || true
timeout 10 xdotool windowactivate --sync "$WID" 2>/dev/null || true
sleep 0.3
WX=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
WY=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')

fail() { echo "FAIL: $*" >&2; echo "--- log:" >&2; grep -v 'rect ' "$LOG" >&2; exit 1; }
point() {  # point CONTROL [DX DY]: a screen point inside the control
  local n x y w h
  read -r _ n x y w h < <(grep "^vrect $1 " "$LOG") || fail "no control $1"
  local dx=${2:-$((w / 2))} dy=${3:-$((h / 2))}
  echo "$((WX + x + dx)) $((WY + y + dy))"
}
popup_visible() { xdotool search --onlyvisible --name '^frmComboPopup$' >/dev/null 2>&1; }
wait_popup() {  # wait_popup yes|no
  for _ in $(seq 30); do
    if popup_visible; then [[ $1 == yes ]] && return 0; else [[ $1 == no ]] && return 0; fi
    sleep 0.1
  done
  fail "combo popup should be ${1/yes/open}${1/no/closed}"
}
shot() { import -window root "$SESSION_DIR/$1.png"; cp "$SESSION_DIR/$1.png" "${GLOWDOCK_SHOTS:-$SESSION_DIR}/views-$1.png" 2>/dev/null || true; }

# Combo box: open with the pointer, choose with the keyboard.
xdotool mousemove $(point cmbTheme) click 1
wait_popup yes
shot combo-open
xdotool key Down
sleep 0.1
xdotool key Return
expect_count "cmbTheme change 1" 1
wait_popup no
# Open again and choose with the pointer: the chosen row lies over the box, so the row
# two rows further down is Custom.
xdotool mousemove $(point cmbTheme) click 1
wait_popup yes
read -r px py < <(point cmbTheme)
xdotool mousemove "$px" $((py + 80)) click 1
expect_count "cmbTheme change 3" 1
wait_popup no
# Escape closes without a change.
xdotool mousemove $(point cmbTheme) click 1
wait_popup yes
xdotool key Escape
wait_popup no
sleep 0.2
[[ $(grep -c '^cmbTheme change' "$LOG") == 2 ]] || fail "Escape raised a change"

# Number box: typing past the maximum shows the maximum.
xdotool mousemove $(point edtPercent 30 19) click 1
sleep 0.1
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 50 250
last_value() { grep '^edtPercent value' "$LOG" | tail -n1; }
for _ in $(seq 30); do [[ $(last_value) == "edtPercent value 100" ]] && break; sleep 0.1; done
[[ $(last_value) == "edtPercent value 100" ]] || fail "typing 250 did not clamp to 100"
xdotool key Down
expect_count "edtPercent value 95" 1
shot number-box

# Text box: a copy goes out through the CLIPBOARD selection and the selected text through
# PRIMARY; text another client put on the clipboard comes in with Ctrl+V.
selection_is() {  # selection_is clipboard|primary TEXT
  for _ in $(seq 30); do
    [[ $(xclip -o -selection "$1" 2>/dev/null) == "$2" ]] && return 0
    sleep 0.1
  done
  fail "$1 selection is '$(xclip -o -selection "$1" 2>&1)', expected '$2'"
}
xdotool mousemove $(point edtName 30 19) click 1
sleep 0.1
xdotool key ctrl+a ctrl+c
selection_is clipboard Glowdock
selection_is primary Glowdock
xdotool key End shift+Left ctrl+x
selection_is clipboard k
expect_count "edtName text Glowdoc" 1
printf ' pasted ünïcode' | xclip -selection clipboard
sleep 0.2
xdotool key End ctrl+v
expect_count "edtName text Glowdoc pasted ünïcode" 1
shot text-box

# A long list: the wheel scrolls, then dragging the overlay strip; neither selects.
xdotool mousemove $(point lvItems 60 100)
sleep 0.3
shot list-before
xdotool click 5 click 5 click 5
sleep 0.3
shot list-wheel
cmp -s "$SESSION_DIR/list-before.png" "$SESSION_DIR/list-wheel.png" && fail "the wheel did not scroll the list"
read -r sx sy < <(point lvItems -6 20)
xdotool mousemove "$sx" "$sy" sleep 0.2 mousemove "$sx" $((sy + 1)) sleep 0.1 mousedown 1
for d in 5 10 20 40 60; do xdotool mousemove "$sx" $((sy + d)); sleep 0.05; done
shot list-drag
xdotool mouseup 1
sleep 0.2
cmp -s "$SESSION_DIR/list-wheel.png" "$SESSION_DIR/list-drag.png" && fail "dragging the strip did not scroll"
[[ $(grep -c '^lvItems clicked' "$LOG") == 0 ]] || fail "scrolling selected an item"
# A click on an item selects it.
xdotool mousemove $(point lvItems 60 20) click 1
for _ in $(seq 30); do grep -q '^lvItems clicked [0-9]' "$LOG" && break; sleep 0.1; done
grep -q '^lvItems clicked [0-9]' "$LOG" || fail "a click did not select"
grep -q '^lvItems clicked 0$' "$LOG" && fail "the list did not scroll before the click"
shot final
echo "ok"
