#!/usr/bin/env bash
# Fetches libspng's Debian source package (the version the build links against) into DIR
# and prints the unpacked folder. The fuzz build compiles it with coverage instrumentation,
# so that libFuzzer sees the decoder's branches and not only ours.
# apt checks the download against the hashes of the signed Sources index; nothing from it
# is installed or run, and a fetch that fails prints nothing and exits 1.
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
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$dir/apt/sources/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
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
