#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack, its file list and control fields,
# lintian without errors, and (as root) dpkg -i, glowdock --version, apt-get remove leaving
# nothing behind. Needs no display.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
source "$src/tests/e2e/lib/installed-files.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
installed=""
cleanup() {
  [[ -n "$installed" ]] && apt-get remove -y -o DPkg::Lock::Timeout=120 glowdock >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
app_id=$(build_info "$build" AppId)
version=$(build_info "$build" Version)
arch=$(dpkg --print-architecture)

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
  || fail "cpack: $(cat "$work/cpack.log")"
deb=$work/out/glowdock_${version}_$arch.deb
[[ -f "$deb" ]] || fail "no $deb: $(ls "$work/out")"

# 1. The file list: the programs, the themes, what the desktop and Debian read; all under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$work/files"
installed_files "$build" "$app_id" >"$work/expected"
diff <(sort "$work/expected") "$work/files" || fail "package files differ from the list (< missing, > extra)"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./' && fail "files outside /usr"
mkdir "$work/x" && dpkg-deb -x "$deb" "$work/x"
for b in glowdock glowdock-theme; do
  readelf -S "$work/x/usr/bin/$b" | grep -q '\.symtab' && fail "$b is not stripped"
done

# 2. Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == glowdock ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ -n "$(field Maintainer)" && -n "$(field Description)" ]] || fail "no Maintainer or Description"
# Computed from the binaries: the libraries they link, not a hand-kept list.
for lib in libc6 libglib2.0-0 libcairo2 librsvg2-2 libxcb1 libspng0; do
  field Depends | tr ',' '\n' | grep -q "^ *$lib\b" || fail "Depends lacks $lib: $(field Depends)"
done
field Depends | grep -q 'fonts-' && fail "fonts must be recommended, not required"
for r in fonts-materialdesignicons-webfont fonts-crosextra-carlito notification-daemon; do
  field Recommends | grep -q "$r" || fail "Recommends lacks $r: $(field Recommends)"
done

# 3. lintian: no errors and no warnings (its informational tags are explained in the README).
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
  grep -E '^E: ' "$work/lintian.log" && fail "lintian errors"
  grep -E '^W: ' "$work/lintian.log" && fail "lintian warnings"
else
  fail "lintian is not installed (scripts/packages/test.txt)"
fi

# 4. Install, run, remove: only as root, and only where no glowdock is installed already.
if ((EUID != 0)); then
  echo "PASS (not root: install and removal not tried)"
  exit 0
fi
if dpkg-query -W -f '${Status}' glowdock 2>/dev/null | grep -q installed; then
  echo "PASS (glowdock is installed on this machine: install and removal not tried)"
  exit 0
fi
installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
[[ "$(glowdock --version)" == "glowdock $version" ]] || fail "installed glowdock --version: $(glowdock --version)"
[[ "$(/usr/bin/glowdock-theme --version)" == "glowdock-theme $version" ]] || fail "installed glowdock-theme --version"
man -w glowdock >/dev/null 2>&1 || fail "man glowdock does not find the page"

# 5. The About page's links in the installed program: each reaches a handler with a file
# that exists under /usr/share/doc/glowdock (the build's prefix was /usr/local). A fake
# default handler for files and web links records what it was asked.
source "$src/tests/e2e/lib/session.sh"
session_start none
trap 'session_stop; cleanup' EXIT
mkdir -p "$XDG_DATA_HOME/applications"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/record-link"
chmod +x "$work/record-link"
printf '[Desktop Entry]\nType=Application\nName=Record\nExec=%s %%u\nMimeType=%s\n' "$work/record-link" \
  'text/plain;text/markdown;x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;' \
  >"$XDG_DATA_HOME/applications/record-link.desktop"
printf '[Default Applications]\n%s\n' text/plain=record-link.desktop text/markdown=record-link.desktop \
  x-scheme-handler/http=record-link.desktop x-scheme-handler/https=record-link.desktop \
  x-scheme-handler/mailto=record-link.desktop >"$XDG_CONFIG_HOME/mimeapps.list"
/usr/bin/glowdock >"$work/app.log" 2>&1 &
app=$!
SESSION_PIDS+=($app)
sleep 2
timeout 120 /usr/bin/glowdock >>"$work/app.log" 2>&1 || fail "a second start did not ask the first: $(cat "$work/app.log")"
session_wait_for 10 one_settings_window || fail "no settings window: $(cat "$work/app.log")"
eval "$(xdotool getwindowgeometry --shell "$(settings_windows)")"
xdotool mousemove $((X + 120)) $((Y + 187)) click 1  # About
sleep 0.5
for at in "339 228" "516 228" "320 338"; do  # the licence, privacy and feedback links
  read -r lx ly <<<"$at"
  xdotool mousemove $((X + lx)) $((Y + ly)) click 1
  sleep 0.5
done
session_wait_for 10 test "$(wc -l <"$work/opened" 2>/dev/null)" -ge 3 \
  || fail "links opened: $(cat "$work/opened" 2>/dev/null) (log: $(cat "$work/app.log"))"
while read -r url; do
  case "$url" in
    # The handler gets a local file as a path or as a file: URI.
    file:///usr/share/doc/glowdock/* | /usr/share/doc/glowdock/*)
      [[ -f "${url#file://}" ]] || fail "link to a missing file: $url" ;;
    http://* | https://* | mailto:*) [[ "$url" != *.invalid* ]] || fail "a link that can never answer: $url" ;;
    *) fail "unexpected link: $url" ;;
  esac
done <"$work/opened"
grep -q 'README.md$' "$work/opened" || fail "the feedback link does not lead to the README: $(cat "$work/opened")"
! grep -q 'refused' "$work/app.log" || fail "a link was refused: $(cat "$work/app.log")"
kill -TERM "$app"
wait "$app" || fail "the installed glowdock ended with $?"
dpkg -L glowdock | sort >"$work/owned"
apt-get remove -y -o DPkg::Lock::Timeout=120 glowdock >"$work/remove.log" 2>&1 || fail "apt-get remove: $(cat "$work/remove.log")"
installed=""
status=$(dpkg-query -W -f '${Status}' glowdock 2>/dev/null || true)
[[ -z "$status" || "$status" == *not-installed ]] || fail "dpkg still has glowdock: $status"
left=$(while read -r f; do if [[ -f "$f" ]]; then echo "$f"; fi; done <"$work/owned")
[[ -z "$left" ]] || fail "left behind: $left"
for d in /usr/share/glowdock /usr/share/doc/glowdock; do [[ ! -e "$d" ]] || fail "left behind: $d"; done
echo "PASS"
