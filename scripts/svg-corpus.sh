#!/usr/bin/env bash
# Measures the built-in SVG renderer against the system's SVG library on icons nobody here
# drew: the scalable icons of Debian's icon-theme packages (installed when missing), each
# drawn at 16, 24 and 48 px by both engines.
#
#   scripts/svg-corpus.sh [--sample N] [--out DIR] [--build DIR] [--min-match PERCENT]
#
# Prints how many icons were in scope (every feature they use is drawn by the built-in
# renderer), how many of those match within the tolerance, how many drew something
# wrong, and the worst ten, whose pictures (built-in | system | difference x4) go to
# DIR/worst. --sample N takes a fixed, evenly spread sample of N icons (CI); --min-match
# fails the run when fewer in-scope icons than that share match.
set -euo pipefail
cd "$(dirname "$0")/.."
sample=0 out=build/svg-corpus build=build min_match=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --sample) sample=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --min-match) min_match=$2; shift 2 ;;
    *) echo "svg-corpus: unknown argument $1" >&2; exit 2 ;;
  esac
done
tool=$build/glowdock-theme
[[ -x $tool ]] || { echo "svg-corpus: $tool not built" >&2; exit 2; }

packages=(papirus-icon-theme breeze-icon-theme elementary-icon-theme adwaita-icon-theme)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "svg-corpus: installing ${missing[*]}"
  as_root=(); [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null ||
    { "${as_root[@]}" apt-get update >/dev/null && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
fi

mkdir -p "$out"
# Every SVG file of the four themes, each content once (the themes copy icons between
# sizes and names), in a stable order.
list=$out/icons.txt
for p in "${packages[@]}"; do dpkg -L "$p"; done | grep -E '^/usr/share/icons/.*\.svg$' | sort -u |
  while read -r f; do [[ -f $f && ! -L $f ]] && echo "$f"; done | xargs -d '\n' md5sum |
  sort -k1,1 -u | awk '{ $1 = ""; sub(/^ /, ""); print }' | sort > "$list"
total=$(wc -l < "$list")
if [[ $sample -gt 0 && $sample -lt $total ]]; then
  awk -v n="$sample" -v t="$total" 'BEGIN { step = t / n } { if (NR - 1 >= taken * step) { print; taken++ } }' "$list" > "$list.sample"
  mv "$list.sample" "$list"
fi
echo "svg-corpus: $(wc -l < "$list") of $total distinct icons, at 16, 24 and 48 px"

results=$out/results.txt
"$tool" compare --size 16,24,48 < "$list" > "$results"

# Per icon: refused by an engine, out of scope, matching at every size (no more than 1% of
# the pixels more than 16 levels apart, the text-and-blur share the shipped themes get,
# with one pixel of slack at 16 px), or wrong. The icon's worst size ranks it.
summary=$(awk -F'\t' '
  {
    split($1, f, " ")
    if (f[1] == "refused") { file = $1; sub(/^refused [0-9]+ /, "", file); refused[file] = 1; next }
    size = f[4]; file = $1; sub(/^[0-9]+ [0-9]+ (in|out) [0-9]+ /, "", file)
    seen[file] = 1; scope[file] = f[3]
    if ($2 == "blank") blank[file] = 1
    limit = int(size * size / 100); if (limit < 1) limit = 1
    if (f[2] > limit) bad[file] = 1
    share = f[2] / (size * size)
    if (share > worst[file]) { worst[file] = share; worstsize[file] = size }
  }
  END {
    for (file in refused) if (!(file in seen)) nrefused++
    for (file in seen) {
      if (file in blank) { nblank++; continue }
      if (scope[file] != "in") { nout++; continue }
      nin++
      if (file in bad) { nwrong++; printf "W %.4f %d %s\n", worst[file], worstsize[file], file > "/dev/stderr" }
      else nmatch++
    }
    printf "%d %d %d %d %d %d\n", nrefused, nblank, nout, nin, nmatch, nwrong
  }' "$results" 2> "$out/wrong.txt")
read -r refused blank out_of_scope in_scope matching wrong <<< "$summary"
echo "refused by an engine: $refused; drawn blank by the system library: $blank"
echo "out of scope (use something the built-in renderer leaves out): $out_of_scope"
echo "in scope: $in_scope; matching the system library: $matching; drawn wrong: $wrong"
if [[ $in_scope -gt 0 ]]; then
  echo "match rate: $(( matching * 1000 / in_scope / 10 )).$(( matching * 1000 / in_scope % 10 ))%"
fi
echo "what puts icons out of scope (icons per feature):"
awk -F'\t' '$1 ~ / out / && $2 != "" { n = split($2, u, "; "); for (i = 1; i <= n; i++) c[u[i]]++ }
  END { for (k in c) printf "  %6d %s\n", c[k] / 3, k }' "$results" | sort -rn | head -12

rm -rf "$out/worst"
mkdir -p "$out/worst"
sort -k2,2 -gr "$out/wrong.txt" | head -10 | while read -r _ share size file; do
  echo "  worst: $file ($size px, $(awk -v s="$share" 'BEGIN { printf "%.1f", s * 100 }')% of pixels)"
  "$tool" compare --size "$size" -o "$out/worst" "$file" >/dev/null
done
echo "pictures: $out/worst (built-in | system | difference x4)"

if [[ $min_match != 0 && $in_scope -gt 0 ]] && (( matching * 100 < min_match * in_scope )); then
  echo "svg-corpus: only $matching of $in_scope in-scope icons match (less than $min_match%)" >&2
  exit 1
fi
