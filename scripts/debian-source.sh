#!/usr/bin/env bash
# debian-source.sh SOURCE_PACKAGE DIR [BINARY_PACKAGE]
# Fetches and unpacks a Debian source package into DIR and prints the unpacked folder.
# The deb-src lines are made from this machine's own apt sources (every enabled deb line
# becomes a deb-src line), in a private apt state under DIR: nothing on the system changes.
# When BINARY_PACKAGE is installed, the source of that very version is fetched.
# apt checks the download against the hashes of the signed Sources index; nothing from it
# is installed or run. A fetch that fails prints nothing and exits 1.
set -euo pipefail
pkg=${1:?usage: debian-source.sh SOURCE_PACKAGE DIR [BINARY_PACKAGE]}
dir=$(realpath -m "${2:?usage: debian-source.sh SOURCE_PACKAGE DIR [BINARY_PACKAGE]}")
version=""
if [[ -n "${3:-}" ]]; then
  version=$(dpkg-query -W -f='${db:Status-Abbrev} ${source:Version}' "$3" 2>/dev/null |
    awk '$1 == "ii" { print $2 }' || true)
fi
mkdir -p "$dir"
# An earlier fetch of the same version is reused.
for done in "$dir"/"$pkg"-*/.glowdock-unpacked; do
  [[ -f "$done" ]] || continue
  if [[ -z "$version" || "$(cat "$done")" == "$version" ]]; then
    dirname "$done"
    exit 0
  fi
done

state="$dir/apt"
rm -rf "$state"
mkdir -p "$state/lists/partial" "$state/sources" "$state/cache/archives/partial"
eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
n=0
for f in "$list" "$parts"/*.list "$parts"/*.sources; do
  [[ -f "$f" ]] || continue
  n=$((n + 1))
  case "$f" in
    *.sources)
      # deb822: each stanza's Types become deb-src alone.
      sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$state/sources/$n-$(basename "$f")" ;;
    *)
      sed -nE 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$f" >"$state/sources/$n-$(basename "$f").list" ;;
  esac
done
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$state/sources"
  -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache" -qq)
# A third-party source without a Sources index fails its part of the update; the fetch
# below tells whether the package was found.
apt-get "${apt_opts[@]}" update >"$state/update.log" 2>&1 || true
want=$pkg${version:+=$version}
if ! (cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "$want") >"$state/source.log" 2>&1; then
  echo "debian-source: could not fetch $want (see $state/*.log)" >&2
  exit 1
fi
dsc=$(ls -t "$dir"/"${pkg}"_*.dsc | head -n1)
ver=$(sed -n 's/^Version: //p' "$dsc")
upstream=${ver#*:}
upstream=${upstream%-*}
out="$dir/$pkg-$upstream"
rm -rf "$out"
# dpkg-source applies Debian's patches; the signature was checked through the index.
if ! dpkg-source -x "$dsc" "$out" >"$state/unpack.log" 2>&1; then
  echo "debian-source: could not unpack $dsc (see $state/unpack.log)" >&2
  exit 1
fi
echo "$ver" >"$out/.glowdock-unpacked"
echo "$out"
