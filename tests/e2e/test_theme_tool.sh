#!/usr/bin/env bash
# glowdock-theme as a theme author uses it: checks, contact sheets, previews, icon export,
# and the shipped themes beside the program. Needs no display.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
tool=$build/glowdock-theme
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">%s</svg>' "$1"; }

# 1. Every shipped theme is beside the program, with previews, and checks clean.
[[ -d "$build/Themes/Battery/Simple" ]] || fail "the default battery theme Simple is not shipped"
[[ -d "$build/Themes/Toggle/Simple" ]] || fail "the default lock-key theme Simple is not shipped"
for t in "$build"/Themes/Battery/* "$build"/Themes/Toggle/*; do
  out=$("$tool" check "$t") || fail "check $t: $out"
  [[ $out == *OK ]] || fail "check $t: $out"
done
"$tool" check "$build/Themes/Battery/Bar" | grep -q 'id "barH" <rect>' || fail "barH not reported"
"$tool" check "$build/Themes/Battery/Gauge" | grep -q 'id "barV" <rect>' || fail "barV not reported"
"$tool" check "$build/Themes/Toggle/Keys" | grep -q 'scroll.svg: Scroll Lock gets an icon of its own' \
  || fail "separate scroll icon not reported"

# 2. Problems are named, and the status says so.
b=$work/Battery
mkdir -p "$b/Broken" "$b/Empty" "$b/Wide" "$b/NoNormal"
svg '<rect' > "$b/Broken/normal.svg"
: > "$b/Empty/normal.svg"
svg '<g id="barH"/><text id="percent">1</text>' | iconv -f UTF-8 -t UTF-16 > "$b/Wide/normal.svg"
printf '#ffffff=#000000\n#1=#2=#3\n' > "$b/Wide/dark"
svg '' > "$b/NoNormal/charging.svg"
mkdir -p "$b/Linked"
svg '<image href="face.png" width="16" height="16"/>' > "$b/Linked/normal.svg"
expect_problem() {  # folder, text expected in the report
  local out
  if out=$("$tool" check "$1" --kind battery); then fail "check $1 passed: $out"; fi
  [[ $out == *"$2"* ]] || fail "check $1 does not say '$2': $out"
}
expect_problem "$b/Broken" "normal.svg: malformed SVG"
expect_problem "$b/Broken" "Glowdock shows the built-in theme instead"
expect_problem "$b/Empty" "normal.svg: the file is empty"
expect_problem "$b/NoNormal" "normal.svg: missing (required)"
evil=$b/$'Evil\nShowBattery=0'
mkdir -p "$evil"
svg '<rect width="16" height="16"/>' > "$evil/normal.svg"
expect_problem "$evil" '"Evil\x0AShowBattery=0" cannot be a theme name: it holds a line break'
out=$("$tool" check "$b/NoNormal/" || true)  # the kind from the parent folder's name
[[ $out == *"battery theme \"NoNormal\""* ]] || fail "kind not guessed from Battery/: $out"
expect_problem "$b/Wide" 'dark: line 2 "#1=#2=#3" is ignored'
expect_problem "$b/Wide" '"barH" is a <g>, not a <rect>: ignored'
expect_problem "$b/Wide" 'preview_dark.png: missing, so the theme is not listed in the settings window when it is dark ("glowdock-theme previews FOLDER" makes both)'
expect_problem "$b/Linked" 'refers to "face.png", which Glowdock does not load'
out=$("$tool" check "$b/Wide" || true)
[[ $out == *"normal.svg: UTF-16 little-endian"* ]] || fail "UTF-16 file not read: $out"
[[ $("$tool" check "$b/Broken" || true) =~ normal.svg:\ malformed\ SVG:\ 1:[0-9]+: ]] || fail "XML error not given as line:column"

# 2b. Near-miss ids and doubtful colour pairs, one case a row: kind | normal or main SVG body |
# dark file | what the report must say.
cases=(
  'battery|<text id="Percent">1</text>||id "Percent" is not acted on (ids are case-sensitive); probably meant "percent"'
  'battery|<rect id="barh"/>||id "barh" is not acted on (ids are case-sensitive); probably meant "barH"'
  'battery|<rect id="barX"/>||probably meant "barH"'
  'toggle|<g id="capsON"/>||id "capsON" is not acted on (ids are case-sensitive); probably meant "capsOn"'
  'toggle|<g id="nunOff"/>||probably meant "numOff"'
  'battery|<text id="percentage">1</text>||warning: normal.svg: id "percentage" is not acted on; if it is meant to be "percent", rename it'
  'toggle|<g id="capsOnGlow"/>||id "capsOnGlow" is not acted on; if it is meant to be "capsOn"'
  'battery|<rect fill="#fff"/>|#ffffff=#1b1b1b|warning: normal.svg: the colour "#fff" is "#ffffff", but only that exact spelling is replaced'
  'battery|<rect style="fill:#ABCDEF"/><rect fill="#ffffff"/>|#abcdef=#000000|the colour "#ABCDEF" is "#abcdef"'
  'battery|<rect fill="White"/>||the colour "White" is "#ffffff"'
  'battery|<rect fill="#ffffff"/>|=#123456|dark: line 1 "=#123456" has an empty side'
  'battery|<rect fill="#ffffff"/>|#ffd200=|dark: line 1 "#ffd200=" has an empty side: it erases the colour'
  'battery|<rect fill="#ffffff"/>|#ffffff=black|"black" is not a colour "#rrggbb"'
  'battery|<rect fill="#ffffff"/>|#fff=#000000|"#fff" is not a colour "#rrggbb"'
  'battery|<rect fill="#ffffff"/>|#FFFFFF=#000000|"#FFFFFF" occurs in none of the theme'"'"'s SVG files'
  'toggle|<g fill="#ffffff"/>|#ffffff=#000000\n#05e02e=#0a8f22|line 2 "#05e02e=#0a8f22": "#05e02e" occurs in none'
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r kind body dark want <<<"$row"
  d=$work/cases/$kind/c$((n++))
  mkdir -p "$d"
  [[ $kind == battery ]] && svg "$body" >"$d/normal.svg" || svg "$body" >"$d/main.svg"
  [[ -z $dark ]] || printf "$dark\n" >"$d/dark"
  if out=$("$tool" check "$d" --kind "$kind"); then fail "case $row passed: $out"; fi
  [[ $out == *"$want"* ]] || fail "case $row: the report does not say '$want': $out"
done
# A pair may replace the colour an earlier pair made; acted-on ids are no near misses.
d=$work/cases/chain
mkdir -p "$d"
svg '<text id="percent" fill="#ffffff">1</text><rect id="barV"/><rect id="barH"/>' >"$d/normal.svg"
printf '#ffffff=#000000\n#000000=#ff0000\n' >"$d/dark"
out=$("$tool" check "$d" --kind battery || true)
[[ $out != *"dark: line"* && $out != *"probably meant"* && $out != *"warning:"* ]] || fail "a sound theme is reported: $out"
if "$tool" export builtin:battery "$work/p.ico" --percent 101 2>/dev/null; then fail "export took --percent 101"; fi
if "$tool" export builtin:battery "$work/p.ico" --percent -1 2>/dev/null; then fail "export took --percent -1"; fi
"$tool" export builtin:battery "$work/p.ico" --percent 0 >/dev/null || fail "export refused --percent 0"

if "$tool" sheet "$b/Broken" "$work/x.png" 2>/dev/null; then fail "sheet of a broken theme succeeded"; fi
if "$tool" check 2>/dev/null; then fail "no folder accepted"; fi

# 3. Contact sheet and previews are PNG pictures.
"$tool" sheet "$build/Themes/Battery/Simple" "$work/sheet.png" >/dev/null
[[ $(head -c 8 "$work/sheet.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "sheet is no PNG"
"$tool" previews "$src/Themes/Toggle/Keys" --out "$work/prev" >/dev/null
[[ -s "$work/prev/preview_dark.png" && -s "$work/prev/preview_light.png" ]] || fail "previews missing"
# The settings window stretches a preview into a square cell: width and height of IHDR agree.
ihdr=$(od -An -tx1 -j16 -N8 "$work/prev/preview_light.png" | tr -d ' \n')
[[ ${ihdr:0:8} == "${ihdr:8:8}" ]] || fail "preview is not square: IHDR $ihdr"
cmp -s "$work/prev/preview_dark.png" "$build/Themes/Toggle/Keys/preview_dark.png" \
  || fail "shipped preview differs from the artwork"

# 4. Exported icons have the exact ICO layout: 16 px at 96 DPI (1150 bytes), 24 px at 144.
"$tool" export builtin:battery "$work/b.ico" --percent 42 >/dev/null
[[ $(stat -c %s "$work/b.ico") == 1150 ]] || fail "96 DPI icon is not 1150 bytes"
[[ $(head -c 8 "$work/b.ico" | od -An -tx1 | tr -d ' \n') == 0000010001001010 ]] || fail "bad ICO header"
"$tool" export "$build/Themes/Toggle/Keys" "$work/n.ico" --icon num --keys num --dpi 144 --dark >/dev/null
[[ $(stat -c %s "$work/n.ico") == $((6 + 16 + 40 + 4 * 24 * 24 + 4 * 24)) ]] || fail "144 DPI icon size"
if "$tool" export "$build/Themes/Toggle/Simple" "$work/x.ico" --icon num 2>/dev/null; then
  fail "export of a missing num document succeeded"
fi
echo "theme tool: all checks passed"
