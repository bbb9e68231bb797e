#!/usr/bin/env bash
# Every settings page and the tray menu in English and in every language of po/LINGUAS,
# light and dark, at 96 and 144 DPI: no caption may be cut short (glowdock-settings-shot
# names each one that is). The pictures stay in the folder printed at the end.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
shot=${GLOWDOCK_BUILD:-$src/build}/glowdock-settings-shot
out=$(mktemp -d /tmp/glowdock-languages.XXXXXX)
languages=(en $(cat "$src/po/LINGUAS"))
failed=()
for lang in "${languages[@]}"; do
  if ! "$shot" "$out" --runs 1 --lang "$lang" >"$out/$lang.log" 2>&1; then
    grep -v '^open\|^page' "$out/$lang.log" >&2 || true
    failed+=("$lang")
  fi
done
((${#failed[@]} == 0)) || { echo "FAIL: captions cut in: ${failed[*]} (pictures in $out)" >&2; exit 1; }
pictures=$(find "$out" -name '*.png' | wc -l)
# Four pages and the menu, light and dark, at two DPIs: 20 pictures a language.
((pictures == ${#languages[@]} * 20)) || { echo "FAIL: $pictures pictures in $out, expected $((${#languages[@]} * 20))" >&2; exit 1; }
echo "PASS ($pictures pictures in $out)"
