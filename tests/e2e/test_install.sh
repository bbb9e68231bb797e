#!/usr/bin/env bash
# Glowdock installed as a user installs it: `cmake --install --strip` into a temporary root,
# the file list, the desktop entry, AppStream data and man pages validated, then the
# installed program run on a virtual desktop whose XDG_DATA_DIRS is that root, drawing
# the battery with an installed, non-default theme.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
source "$src/tests/e2e/lib/session.sh"
source "$src/tests/e2e/lib/installed-files.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
# KEEP=1 keeps the work folder (the installed tree, the tray picture) for a look afterwards.
trap 'session_stop 2>/dev/null || true; [[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
app_id=$(build_info "$build" AppId)
version=$(build_info "$build" Version)
[[ -n "$app_id" && -n "$version" ]] || fail "no application id or version in BuildInfo.h"

# 1. Install into a temporary root, stripped.
root=$work/root
prefix=$root/usr/local
DESTDIR=$root cmake --install "$build" --prefix /usr/local --strip >"$work/install.log" || fail "install: $(cat "$work/install.log")"

# 2. Exactly the files the program and a desktop use: nothing more, nothing less.
installed_files "$build" "$app_id" >"$work/expected"
(cd "$prefix" && find . -type f | sed 's|^\./||') >"$work/installed"
diff <(sort "$work/expected") <(sort "$work/installed") || fail "installed files differ from the list (< missing, > extra)"
[[ -z "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" && -z "$(find "$root/usr" -mindepth 1 -maxdepth 1 ! -name local)" ]] \
  || fail "files outside the prefix"
ls "$prefix"/share/glowdock/Themes/Battery/Gauge/preview_{dark,light}.png >/dev/null || fail "theme previews not installed"
for b in glowdock glowdock-theme; do
  readelf -S "$prefix/bin/$b" | grep -q '\.symtab' && fail "$b is not stripped"
done

# 3. Desktop entry, icon and AppStream data as desktop tools read them.
desktop=$prefix/share/applications/$app_id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed: $out"
[[ -z "$out" ]] || fail "desktop-file-validate: $out"
grep -qx "Exec=glowdock" "$desktop" || fail "Exec is not glowdock"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon is not the application id"
grep -qx "X-GNOME-UsesNotifications=true" "$desktop" || fail "notifications not declared"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the icon is not an SVG"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
# The one note left: ".invalid" is not a top-level domain the validator knows (on purpose).
notes=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v "cid-maybe-not-rdns" || true)
[[ -z "$notes" ]] || fail "appstreamcli: $notes"
grep -q "<id>$app_id</id>" "$metainfo" || fail "AppStream id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "AppStream launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream release is not $version"
for b in glowdock glowdock-theme; do grep -q "<binary>$b</binary>" "$metainfo" || fail "AppStream provides no $b"; done
# Each screenshot is a picture of the repository, and the settings one shows the window.
for shot in tray.png settings/settings-battery-light-96.png; do
  grep -q "/docs/$shot</image>" "$metainfo" || fail "no screenshot $shot"
  [[ -f "$src/docs/$shot" ]] || fail "screenshot docs/$shot is not in the repository"
done

# 4. Man pages: roff without a warning, and man shows them.
for page in glowdock glowdock-theme; do
  gz=$prefix/share/man/man1/$page.1.gz
  warnings=$(zcat "$gz" | groff -man -ww -z 2>&1) || fail "groff failed on $page.1"
  [[ -z "$warnings" ]] || fail "groff warnings in $page.1: $warnings"
  text=$(MANWIDTH=80 man -l "$gz" 2>"$work/man.err") || fail "man -l $page.1 failed"
  [[ ! -s "$work/man.err" ]] || fail "man -l $page.1: $(cat "$work/man.err")"
  grep -q "^NAME" <<<"$text" && grep -q "$page - " <<<"$text" || fail "$page.1 has no NAME section"
  grep -q "Glowdock $version" <<<"$text" || fail "$page.1 does not carry version $version"
done

# 5. The installed program answers, then runs with a shipped theme found through XDG_DATA_DIRS.
[[ "$("$prefix/bin/glowdock" --version)" == "glowdock $version" ]] || fail "installed glowdock --version"
[[ "$("$prefix/bin/glowdock-theme" --version)" == "glowdock-theme $version" ]] || fail "installed glowdock-theme --version"
session_start xfce
session_wait_for 5 sni_watcher_present || fail "no StatusNotifierItem watcher"
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
mkdir -p "$XDG_CONFIG_HOME/Glowdock"
printf '[Global]\r\nShowBattery=1\r\nShowToggle=0\r\nBatteryThemeName=Gauge\r\n' >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
# Only the installed data folder holds themes: none beside the program, none in the home.
XDG_DATA_DIRS=$prefix/share "$prefix/bin/glowdock" >"$SESSION_DIR/app.log" 2>&1 &
SESSION_PIDS+=($!)
session_wait_for 8 sni_registered glowdock-battery || fail "no battery icon: $(sni_ids | tr '\n' ' ')"
sni_wait_tooltip glowdock-battery "2 hr 5 min (87%) remaining" 4 || fail "battery tooltip: $(sni_tooltip glowdock-battery)"
sleep 1.2  # the one-second redraw after start
sni_pixmap glowdock-battery 16 "$work/tray16.png" || fail "no 16-pixel battery picture"
session_tray_screenshot "$work/panel.png" || true
# The same state drawn by the installed tool from the installed theme: the colours follow
# the desktop, the shape (alpha) is the theme's. The built-in theme's shape must differ, or
# this check could not tell the two apart.
alpha_equal() {  # ICO PNG
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image
ico = Image.open(sys.argv[1]); ico.size = (16, 16)
a = ico.convert("RGBA").getchannel("A").tobytes()
sys.exit(0 if a == Image.open(sys.argv[2]).convert("RGBA").getchannel("A").tobytes() else 1)
PY
}
"$prefix/bin/glowdock-theme" export "$prefix/share/glowdock/Themes/Battery/Gauge" "$work/gauge.ico" --dpi 96 --percent 87 \
  >/dev/null || fail "export of the installed Gauge theme"
"$prefix/bin/glowdock-theme" export builtin:battery "$work/builtin.ico" --dpi 96 --percent 87 >/dev/null || fail "export builtin"
alpha_equal "$work/builtin.ico" "$work/tray16.png" && fail "the tray icon is the built-in theme: installed themes not found"
alpha_equal "$work/gauge.ico" "$work/tray16.png" || fail "the tray icon is not the installed Gauge theme's picture"
echo "PASS"
