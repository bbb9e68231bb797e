#!/usr/bin/env bash
# Paints again every picture the README shows, from the program as it is built now:
#   docs/settings/settings-<page>-<light|dark>-<dpi>.png  glowdock-settings-shot
#   docs/gallery.png                                      glowdock-gallery --dump
#   docs/tray.png     the tray icons in an xfce4 panel under a virtual X display
#                     (battery at 87 %, Num Lock on), enlarged four times
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; builds what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=$(realpath -m "${1:-build}")
[[ -f $build/build.ninja ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target glowdock glowdock-gallery glowdock-settings-shot glowdock_shipped_themes

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The pictures the README names: each must come from one of the tools below.
mapfile -t shown < <(grep -o '](docs/[^)]*\.png)' README.md | sed 's/^](//; s/)$//' | sort -u)
((${#shown[@]})) || { echo "the README shows no pictures under docs/" >&2; exit 1; }

mkdir -p "$tmp/settings"
"$build/glowdock-settings-shot" "$tmp/settings" --runs 1 >/dev/null
"$build/glowdock-gallery" --dump "$tmp/gallery.png"

tray_shot() {  # tray_shot OUT.png
  source "$src/tests/e2e/lib/session.sh"
  session_start xfce
  trap 'session_stop; rm -rf "$tmp"' EXIT
  session_upower_start Percentage=87 State=2 TimeToEmpty=11000 OnBattery=true
  # Num Lock on before the program starts, so its first icons show it.
  xdotool key Num_Lock
  session_app_start "$build/glowdock" $'ShowBattery=1\r\nShowToggle=1\r\n'
  session_wait_for 10 sni_registered glowdock-battery || { echo "no battery icon in the panel" >&2; return 1; }
  sleep 2  # every icon docked and painted
  session_tray_screenshot "$tmp/panel.png" || { echo "no panel to photograph" >&2; return 1; }
  # The icons and the panel's height around them: the box of everything that is not the
  # panel's own (most frequent) colour inside its edges, widened by a few pixels of panel.
  local bg box w x
  bg=$(convert "$tmp/panel.png" -format %c histogram:info: | sort -rn | head -n1 | grep -o '#[0-9A-Fa-f]\{6\}')
  box=$(convert "$tmp/panel.png" -shave 2x2 -fuzz 12% -fill black -opaque "$bg" -fill white +opaque black -format '%@' info:)
  [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+[0-9]+$ ]] || { echo "no icons in the panel ($box)" >&2; return 1; }
  w=${BASH_REMATCH[1]} x=${BASH_REMATCH[2]}
  x=$((x + 2 > 6 ? x + 2 - 6 : 0))  # the panel's edges (its frame line) are shaved off first
  convert "$tmp/panel.png" -crop "$((w + 12))x$(identify -format %h "$tmp/panel.png")+$x+0" +repage \
    -filter point -resize 400% "$1"
  session_stop
  trap 'rm -rf "$tmp"' EXIT
}
tray_shot "$tmp/tray.png"

for pic in "${shown[@]}"; do
  case $pic in
    docs/settings/*) from=$tmp/settings/$(basename "$pic") ;;
    docs/gallery.png) from=$tmp/gallery.png ;;
    docs/tray.png) from=$tmp/tray.png ;;
    *) echo "no tool paints $pic" >&2; exit 1 ;;
  esac
  [[ -s $from ]] || { echo "$pic: nothing painted (looked for $from)" >&2; exit 1; }
  mkdir -p "$(dirname "$pic")"
  # Without the tools' timestamps, so an unchanged picture stays the same file.
  convert "$from" -strip +repage "$pic"
  echo "$pic"
done
