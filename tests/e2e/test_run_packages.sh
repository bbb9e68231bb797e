#!/usr/bin/env bash
# scripts/run.sh on a machine without a display, as on a fresh Debian 12: every program it
# calls must come from a package its own lists install (build and run, with what they
# depend on) or from one every Debian system has; and it must save the tray screenshot.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ "$(cd "$build" && pwd)" == "$(cd "$src/build" 2>/dev/null && pwd)" ]] || {
  echo "SKIP: scripts/run.sh builds into $src/build, the tests run from $build"
  exit 0
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every program on PATH behind a shim that notes its name, unless a build tool runs it
# (a compiler launcher is the developer's choice, not the run path's).
real_path=$PATH
mkdir "$work/shims"
cat >"$work/shim" <<'EOF'
#!/bin/bash
# Builtins only: a program called from here would come back through its own shim.
name=${0##*/}
pid=$PPID
built=0
for _ in 1 2 3 4 5 6; do
  [[ -r /proc/$pid/stat ]] || break
  case $(</proc/$pid/comm) in ninja | cmake | make) built=1; break ;; esac
  read -r _ _ _ pid _ </proc/$pid/stat || break
  ((pid > 1)) || break
done
((built)) || echo "$name" >>"$SHIM_LOG"
real=$(PATH=$SHIM_REAL_PATH type -P "$name") || exit 127
exec "$real" "$@"
EOF
chmod +x "$work/shim"
IFS=: read -ra dirs <<<"$real_path"
for d in "${dirs[@]}"; do
  [[ -d "$d" ]] || continue
  for f in "$d"/*; do
    n=${f##*/}
    [[ -x "$f" && ! -d "$f" && ! -e "$work/shims/$n" ]] && ln -s "$work/shim" "$work/shims/$n"
  done
done

out=$(cd "$src" && env -u DISPLAY PATH="$work/shims:$real_path" SHIM_REAL_PATH="$real_path" \
  SHIM_LOG="$work/calls" GLOWDOCK_RUN_SECONDS=3 GLOWDOCK_SCREENSHOTS="$work/shots" scripts/run.sh 2>&1) \
  || fail "scripts/run.sh failed: $out"
[[ $out != *"tray not ready"* ]] || fail "the tray was not ready: $out"
ls "$work/shots"/tray-*.png >/dev/null 2>&1 || fail "no tray screenshot saved: $out"

# Programs called by absolute path in the scripts of the run path.
grep -ho '/usr/bin/[a-z0-9.+-]*' "$src/scripts/run.sh" "$src/scripts/virtual-run.sh" "$src/scripts/deps.sh" \
  "$src/tests/e2e/lib/session.sh" | sed 's,.*/,,' >>"$work/calls"

# What the lists install: the packages and everything they depend on.
lists=$(cat "$src/scripts/packages/build.txt" "$src/scripts/packages/run.txt" | sed 's/#.*//' | tr -s ' \n' '\n' | sed '/^$/d')
# shellcheck disable=SC2086
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $lists 2>/dev/null | sed -n 's/^ *\(Pre\)\{0,1\}Depends: //p; /^[a-z0-9]/p' | tr -d '<>' |
  sed 's/:any$//' | sort -u >"$work/installed"
(($(wc -l <"$work/installed") > 20)) || fail "apt-cache gave no dependencies of the lists"

bad=()
for name in $(sort -u "$work/calls"); do
  path=$(PATH=$real_path command -v "$name") || { bad+=("$name (not installed)"); continue; }
  # dpkg knows a file by the path its package gave (/bin before the /usr merge), and
  # not at all behind a version manager's shim: try the system's places too.
  pkg=
  for p in "$path" "$(readlink -f "$path")" /usr/bin/"$name" /bin/"$name" /usr/sbin/"$name" /sbin/"$name"; do
    pkg=$(dpkg -S "$p" 2>/dev/null | head -n1) && [[ -n $pkg ]] && break
  done
  pkg=${pkg%%:*}
  [[ -n "$pkg" ]] || { bad+=("$name (no package owns $path)"); continue; }
  grep -qx -- "$pkg" "$work/installed" && continue
  [[ "$(dpkg-query -W -f='${Essential} ${Priority}' "$pkg" 2>/dev/null)" =~ ^yes|required$ ]] && continue
  bad+=("$name ($pkg)")
done
((${#bad[@]} == 0)) || fail "programs of the run path from packages its lists do not install: ${bad[*]}"
echo "run path: $(sort -u "$work/calls" | wc -l) programs, all from its packages"
