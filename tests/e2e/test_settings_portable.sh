#!/usr/bin/env bash
# Portable mode: with the "portable" marker beside the executable the default settings folder
# appears beside it at exit, while the settings themselves still go to the config folder.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
session_start none
copy=$(mktemp -d /tmp/glowdock-portable.XXXXXX)
trap 'session_stop; rm -rf "$copy"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$bin" "$copy/glowdock"
touch "$copy/portable"
"$copy/glowdock" &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait "$pid" || fail "exit status $?"

[[ -d "$copy/Settings" ]] || fail "no Settings folder beside the executable"
[[ -z "$(ls -A "$copy/Settings")" ]] || fail "Settings folder beside the executable is not empty"
[[ ! -e "$XDG_CONFIG_HOME/ondrel3" ]] || fail "default settings folder made in the config folder"
cmp "$XDG_CONFIG_HOME/Glowdock/config.cfg" "$src/tests/e2e/data/default-config.cfg" || fail "settings not in the config folder"
echo "PASS"
