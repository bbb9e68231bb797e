#!/usr/bin/env bash
# Fetches libspng's Debian source package (the version the build links against) into DIR
# and prints the unpacked folder. The fuzz build compiles it with coverage instrumentation,
# so that libFuzzer sees the decoder's branches and not only ours.
# The archives are those apt is configured with (their deb entries read as deb-src). apt
# checks the download against the hashes of the signed Sources index; nothing from it is
# installed or run, and a fetch that fails prints nothing and exits 1.
set -euo pipefail
dir=$(realpath -m "${1:?usage: spng-source.sh DIR}")
version=$(dpkg-query -W -f='${source:Version}' libspng-dev 2>/dev/null || true)
if [[ -z "$version" ]]; then
  echo "spng-source: libspng-dev is not installed" >&2
  exit 1
fi
upstream=${version%-*}
out="$dir/libspng-$upstream"
if [[ -f "$out/spng/spng.c" ]]; then
  echo "$out"
  exit 0
fi
mkdir -p "$dir/apt/lists/partial" "$dir/apt/sources"
# The source archives are the machine's own: every configured deb line, and every deb822
# stanza of type deb, turned into deb-src (a mirror or proxy the machine uses works too).
etc=$(apt-config shell d Dir::Etc/d | sed -n "s/^d='\(.*\)'$/\1/p")
etc=${etc:-/etc/apt/}
lists=("$etc"sources.list "$etc"sources.list.d/*.list)
sources=("$etc"sources.list.d/*.sources)
rm -f "$dir/apt/sources/"*
for f in "${lists[@]}"; do
  [[ -f $f ]] && sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f"
done >"$dir/apt/sources/configured.list"
for f in "${sources[@]}"; do
  [[ -f $f ]] || continue
  awk 'BEGIN { RS = ""; FS = "\n" }
       { keep = 0; out = ""
         for (i = 1; i <= NF; i++) {
           line = $i
           if (line ~ /^Types:/) {
             if (line ~ /[: \t]deb([ \t]|$)/) keep = 1
             line = "Types: deb-src"
           }
           out = out line "\n"
         }
         if (keep) printf "%s\n", out }' "$f"
done >"$dir/apt/sources/configured.sources"
if [[ ! -s "$dir/apt/sources/configured.list" && ! -s "$dir/apt/sources/configured.sources" ]]; then
  echo "spng-source: no deb sources configured for apt under $etc" >&2
  exit 1
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/apt/sources"
  -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache="$dir/apt/cache" -qq)
if ! apt-get "${apt_opts[@]}" update >"$dir/apt/update.log" 2>&1 ||
   ! (cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "libspng=$version") >"$dir/apt/source.log" 2>&1; then
  echo "spng-source: could not fetch libspng $version (see $dir/apt/*.log)" >&2
  exit 1
fi
tar -xzf "$dir/libspng_$upstream.orig.tar.gz" -C "$dir"
[[ -f "$out/spng/spng.c" ]] || { echo "spng-source: no spng/spng.c in the source package" >&2; exit 1; }
echo "$out"
