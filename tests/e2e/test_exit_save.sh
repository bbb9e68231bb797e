#!/usr/bin/env bash
# The program's end when saving or the display fails: a settings folder that refuses the
# write at exit keeps the old file, says so once and ends with a failure status; a killed X
# server is said once, the settings are still saved, and the program ends with status 1; a
# lost session bus ends it with the settings saved.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }
cfg_dir() { echo "$XDG_CONFIG_HOME/Glowdock"; }

# Hand-written (LF, no byte-order mark): any save rewrites it in the program's own form.
old_file=$'[Global]\nLowBatteryPercentage=31\n'

# 1. A read-only settings folder at exit. Root writes through permissions, so as root the
# folder is made read-only by a read-only bind mount in a mount namespace of its own.
session_start none
trap session_stop EXIT
mkdir -p "$(cfg_dir)"
printf '%s' "$old_file" >"$(cfg_dir)/config.cfg"
cp "$(cfg_dir)/config.cfg" "$SESSION_DIR/old.cfg"
if (($(id -u) == 0)); then
  command -v unshare >/dev/null || fail "unshare is needed to make a read-only folder as root"
  run=(unshare -m --propagation private bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"'
    _ "$(cfg_dir)" "$bin")
else
  chmod a-w "$(cfg_dir)"
  run=("$bin")
fi
"${run[@]}" 2>"$SESSION_DIR/readonly.log" &
pid=$!
sleep 2
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
chmod u+w "$(cfg_dir)"
cat "$SESSION_DIR/readonly.log"
((status != 0)) || fail "a failed save ended with status 0"
((status < 128)) || fail "ended by the signal (status $status), not by the program"
cmp -s "$(cfg_dir)/config.cfg" "$SESSION_DIR/old.cfg" || fail "the old settings file changed"
n=$(grep -c "settings not saved to $(cfg_dir)/config.cfg (.*Read-only file system\|settings not saved to $(cfg_dir)/config.cfg (.*Permission denied" \
  "$SESSION_DIR/readonly.log" || true)
((n == 1)) || fail "expected one line naming the file and the reason, got $n"
[[ -z "$(ls -A "$(cfg_dir)" | grep -v '^config.cfg$')" ]] || fail "a temporary file was left behind"
session_stop
trap - EXIT

# run_and_kill WHAT PID: starts the program in an xfce session with the old settings, kills
# PID (a service of the session) once the icons are registered, and waits for the program
# with a generous bound (it ends at once; a loaded machine may be slow to show it). Sets
# status and prints how long the end took; then checks the settings were saved.
icons_registered() { [[ -n "$(sni_ids)" ]]; }
run_and_kill() {
  session_start xfce
  trap session_stop EXIT
  mkdir -p "$(cfg_dir)"
  printf '%s' "$old_file" >"$(cfg_dir)/config.cfg"
  "$bin" >"$SESSION_DIR/app.log" 2>&1 &
  APP=$!
  session_wait_for 60 icons_registered || fail "no icon registered"
  local killed_at ended_at watchdog
  killed_at=$(date +%s.%N)
  kill -KILL "$(eval echo "$2")"
  (sleep 60 && kill -KILL "$APP") >/dev/null 2>&1 &  # not holding the test's output open
  watchdog=$!
  status=0
  wait "$APP" || status=$?
  ended_at=$(date +%s.%N)
  kill "$watchdog" 2>/dev/null || true
  cat "$SESSION_DIR/app.log"
  awk -v a="$killed_at" -v b="$ended_at" -v w="$1" 'BEGIN { printf "ended %.2f s after the %s\n", b - a, w }'
  ((status != 137)) || fail "still running 60 s after the $1 ended"
  head -c 3 "$(cfg_dir)/config.cfg" | cmp -s - <(printf '\xef\xbb\xbf') || fail "the settings were not saved after the $1 ended"
  tr -d '\r' <"$(cfg_dir)/config.cfg" | grep -qx 'LowBatteryPercentage=31' || fail "the saved settings lost a value"
}

# 2. The X server killed while the program runs.
run_and_kill "X server" '${SESSION_PIDS[0]}'  # Xvfb
((status == 1)) || fail "exit status $status after the X server ended, expected 1"
n=$(grep -c "lost the connection to the X server" "$SESSION_DIR/app.log" || true)
((n == 1)) || fail "expected one line about the lost display, got $n"
session_stop
trap - EXIT

# 3. The session bus gone while the icons are on a StatusNotifierItem host: the program
# must not run on without its icons; it ends with the settings saved.
run_and_kill "session bus" '$SESSION_BUS_PID'
((status < 128)) || fail "ended by a signal (status $status) after the session bus ended"
echo "PASS"
