#!/usr/bin/env bash
# --help, --version and bad options of both programs: the answer on the right stream, the
# exit status, and nothing started (no lock, no settings folder). Needs no display.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${GLOWDOCK_BUILD:-$src/build}
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(Glowdock VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ -n "$version" ]] || fail "no project version in CMakeLists.txt"

# program | arguments | exit | standard output (first line) | standard error (whole)
cases=(
  "glowdock|--help|0|Usage: glowdock [OPTION]|"
  "glowdock|-h|0|Usage: glowdock [OPTION]|"
  "glowdock|--version|0|glowdock $version|"
  "glowdock|-V|0|glowdock $version|"
  "glowdock|--frobnicate|2||glowdock: unknown option '--frobnicate' (try 'glowdock --help')"
  "glowdock|-x --help|2||glowdock: unknown option '-x' (try 'glowdock --help')"
  "glowdock|settings|2||glowdock: unexpected argument 'settings' (try 'glowdock --help')"
  "glowdock-theme|--help|0|Usage: glowdock-theme COMMAND FOLDER [ARGUMENTS] [OPTIONS]|"
  "glowdock-theme|--version|0|glowdock-theme $version|"
  "glowdock-theme|-V|0|glowdock-theme $version|"
  "glowdock-theme|--frobnicate|2||glowdock-theme: unknown option '--frobnicate' (try 'glowdock-theme --help')"
  "glowdock-theme|check -q x|2||glowdock-theme: unknown option '-q' (try 'glowdock-theme --help')"
)
for c in "${cases[@]}"; do
  IFS='|' read -r prog args want_rc want_out want_err <<<"$c"
  home=$work/home
  rm -rf "$home" && mkdir -p "$home/config" "$home/run" && chmod 700 "$home/run"
  rc=0
  # No display and no session bus: a program that started anyway would show in the folders.
  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    timeout 10 "$build/$prog" $args >"$work/out" 2>"$work/err" || rc=$?
  label="$prog $args"
  [[ $rc == "$want_rc" ]] || fail "$label: exit $rc, expected $want_rc ($(cat "$work/err"))"
  if [[ -n "$want_out" ]]; then
    [[ "$(head -n1 "$work/out")" == "$want_out" ]] || fail "$label: standard output starts '$(head -n1 "$work/out")'"
  else
    [[ ! -s "$work/out" ]] || fail "$label: wrote to standard output: $(cat "$work/out")"
  fi
  [[ "$(cat "$work/err")" == "$want_err" ]] || fail "$label: standard error '$(cat "$work/err")', expected '$want_err'"
  [[ -z "$(ls -A "$home/config" "$home/run" | grep -v ':$' | grep -v '^$' || true)" ]] \
    || fail "$label: something started: $(ls -AR "$home")"
done

# Output that cannot be written is an error, not a success.
if [[ -w /dev/full ]]; then
  for prog in glowdock glowdock-theme; do
    if "$build/$prog" --help >/dev/full 2>/dev/null; then fail "$prog --help > /dev/full succeeded"; fi
  done
fi
echo "PASS"
