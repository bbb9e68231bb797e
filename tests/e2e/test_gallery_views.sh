#!/usr/bin/env bash
# The gallery's views window under a real X server and window manager, driven by
# xdotool: the combo box's drop-down chosen by keyboard and pointer and closed by Escape,
# typing into the number box, copy and paste through the X selections, scrolling a long list with the wheel and the overlay strip,
# dragging items out of the grid and the list with their drag image at the pointer.
set -euo pipefail
source "$GLOWDOCK_SOURCE/tests/e2e/lib/session.sh"

[[ -x $GLOWDOCK_BUILD/glowdock-gallery ]] || { echo "missing glowdock-gallery" >&2; exit 1; }

session_start none
trap session_stop EXIT
session_openbox_start || { echo "openbox did not start" >&2; exit 1; }

LOG=$SESSION_DIR/gallery.log
session_gallery_start "$LOG" --views || { echo "gallery did not start" >&2; cat "$LOG.err" >&2; exit 1; }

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
# Dragging an item: past 10 pixels a pass-through window with the item's picture follows
# the pointer (its hot spot under it) until the release, also outside the views window.
drag_window() { xdotool search --onlyvisible --name '^DragImage$' 2>/dev/null | head -n1; }
geometry() {  # geometry WINDOW: X Y W H
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[hex:p{0,0}]' info: | cut -c1-6; }
expect_no_drag_window() {
  for _ in $(seq 30); do [[ -z $(drag_window) ]] && return 0; sleep 0.1; done
  fail "the drag image stayed after the release: $(xwininfo -root -tree | grep DragImage)"
}
read -r gx gy < <(point grdColors 72 24)  # item 1, 0xE81123, its centre
xdotool mousemove "$gx" "$gy" sleep 0.2 mousedown 1
for d in 2 4 6 10; do xdotool mousemove "$gx" $((gy + d)); sleep 0.05; done
[[ -z $(drag_window) ]] || fail "a drag started within 10 pixels"
for p in "$gx $((gy + 30))" "900 200" "900 300"; do xdotool mousemove $p; sleep 0.1; done
sleep 0.2
DW=$(drag_window)
[[ -n $DW ]] || fail "no drag image window while dragging the grid item"
shot drag-grid
read -r dx dy dw dh < <(geometry "$DW")
[[ "$dx $dy $dw $dh" == "876 276 48 48" ]] || fail "grid drag image at $dx $dy ${dw}x$dh, expected 48x48 with its centre at 900 300"
[[ $(pixel "$SESSION_DIR/drag-grid.png" 890 290) == E81123 ]] ||
  fail "the drag image does not show the item's colour: $(pixel "$SESSION_DIR/drag-grid.png" 890 290)"
xdotool mouseup 1
expect_no_drag_window
expect_count "grdColors drag start" 1
expect_count "grdColors drag end" 1

# A list item's picture spans the view's width: moved straight down, it stays in line with
# the list, its middle row at the pointer, the caption dark on white.
read -r lx ly < <(point lvItems 60 20)
read -r _ _ vx _ vw _ < <(grep "^vrect lvItems " "$LOG")
xdotool mousemove "$lx" "$ly" sleep 0.2 mousedown 1
for d in 3 6 9 20 60 120; do xdotool mousemove "$lx" $((ly + d)); sleep 0.05; done
sleep 0.2
DW=$(drag_window)
[[ -n $DW ]] || fail "no drag image window while dragging the list item"
shot drag-list
read -r dx dy dw dh < <(geometry "$DW")
[[ "$dx $dy $dw $dh" == "$((WX + vx)) $((ly + 120 - 20)) $vw 40" ]] ||
  fail "list drag image at $dx $dy ${dw}x$dh, expected $((WX + vx)) $((ly + 100)) ${vw}x40"
convert "$SESSION_DIR/drag-list.png" -crop "${dw}x${dh}+$dx+$dy" +repage "$SESSION_DIR/drag-list-image.png"
[[ $(pixel "$SESSION_DIR/drag-list-image.png" 1 1) == FFFFFF ]] || fail "the list drag image is not white"
darkest=$(convert "$SESSION_DIR/drag-list-image.png" -colorspace Gray -format '%[fx:int(255*minima)]' info:)
((darkest < 96)) || fail "the list drag image shows no caption (darkest grey $darkest)"
xdotool mouseup 1
expect_no_drag_window
expect_count "lvItems drag end" 1

shot final
echo "ok"
