#!/bin/bash
# Rebuilds po/glowdock.pot from the sources (texts passed to Tr, TrFormat and N_) and
# po/extra.pot, then merges it into every po/<language>.po. Run after changing a text.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
git ls-files '*.cpp' '*.h' | grep -v '^tests/\|^fuzz/\|^bench/\|^tools/' | sort |
  xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrFormat --keyword=N_ \
    --flag=TrFormat:1:c-format --add-comments=TRANSLATORS: --sort-by-file --add-location=file --no-wrap \
    --package-name=Glowdock --msgid-bugs-address=https://glowdock.invalid/issues -f - -o "$tmp"
sed -i 's/charset=CHARSET/charset=UTF-8/' "$tmp"
msgcat --use-first --no-wrap --sort-by-file --add-location=file "$tmp" po/extra.pot -o po/glowdock.pot
shopt -s nullglob
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file --no-wrap "$po" po/glowdock.pot
done
