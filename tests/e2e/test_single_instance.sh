#!/usr/bin/env bash
# One copy per session: a second start while one runs ends with status 0 and the running
# copy opens its settings window (a third start raises the same one), which carries its
# own icon and the desktop entry's window class; the panel keeps one
# set of icons and the settings file is written by the first copy alone. Without a
# session bus a lock file in the runtime folder decides the same.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

# second_start LOG: another glowdock in the same session; its exit status (a generous
# bound only against a hang: the first copy answers once its loop runs).
second_start() {
  local rc=0
  timeout 120 "$bin" >"$1" 2>&1 || rc=$?
  echo "$rc"
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_app_start "$bin" $'ShowBattery=1\r\nShowToggle=1\r\nShowCapsLock=1\r\nShowNumLock=1\r\nShowScrollLock=1\r\n'
session_wait_for 10 sni_registered glowdock-battery || fail "battery icon not registered"
sleep 2  # every icon has joined
icons=$(sni_ids | sort)
(($(wc -l <<<"$icons") >= 2)) || fail "expected several icons, got: $icons"
no_settings_window || fail "a settings window before anything asked for one"
cfg=$XDG_CONFIG_HOME/Glowdock/config.cfg
before=$(stat -c %Y.%s "$cfg")

rc=$(second_start "$SESSION_DIR/second.log")
[[ $rc == 0 ]] || fail "the second start ended with $rc: $(cat "$SESSION_DIR/second.log")"
session_wait_for 10 one_settings_window || fail "the first copy opened no settings window"
[[ "$(sni_ids | sort)" == "$icons" ]] || fail "icons changed: $(sni_ids | tr '\n' ' ') (were $(tr '\n' ' ' <<<"$icons"))"
kill -0 "$APP" || fail "the first copy ended"

# The window has pictures of its own for the task list, and its class is the one the
# desktop entry names, so the task list puts them together.
win=$(settings_windows)
(($(xprop -id "$win" _NET_WM_ICON | grep -c 'Icon (') >= 2)) || fail "no _NET_WM_ICON: $(xprop -id "$win" _NET_WM_ICON | head -2)"
wm_class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
entry=${GLOWDOCK_BUILD:-$src/build}/data/invalid.glowdock.glowdock.desktop
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n "$wm_class" && "$wm_class" == "$startup_class" ]] || fail "WM_CLASS '$wm_class', StartupWMClass '$startup_class'"

rc=$(second_start "$SESSION_DIR/third.log")
[[ $rc == 0 ]] || fail "the third start ended with $rc: $(cat "$SESSION_DIR/third.log")"
sleep 1
one_settings_window || fail "a third start made $(settings_windows | wc -l) settings windows"
[[ "$(stat -c %Y.%s "$cfg")" == "$before" ]] || fail "a later start wrote the settings file"

# --help and --version ask nothing: no window comes or goes, the answer is the usual one.
xdotool windowclose "$(settings_windows)" 2>/dev/null || xdotool windowkill "$(settings_windows)"
session_wait_for 5 no_settings_window || fail "the settings window did not close"
"$bin" --version | grep -q '^glowdock ' || fail "--version did not answer"
"$bin" --help >/dev/null || fail "--help failed"
sleep 1
no_settings_window || fail "--help or --version opened the settings window"

# The first copy still ends normally and writes the file.
kill -TERM "$APP"
wait "$APP" || fail "the first copy ended with $?"
[[ "$(stat -c %Y.%s "$cfg")" != "$before" ]] || fail "the first copy did not write the settings file at exit"

# No session bus: the lock file in the runtime folder decides.
(
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION_DIR/no-bus
  "$bin" >"$SESSION_DIR/nobus-first.log" 2>&1 &
  first=$!
  session_wait_for 10 test -e "$XDG_RUNTIME_DIR/invalid.glowdock.glowdock.lock" || fail "no lock file"
  sleep 1
  rc=$(second_start "$SESSION_DIR/nobus-second.log")
  [[ $rc == 0 ]] || fail "without a bus the second start ended with $rc: $(cat "$SESSION_DIR/nobus-second.log")"
  grep -q 'already runs' "$SESSION_DIR/nobus-second.log" || fail "the second start did not say why it ended"
  kill -0 "$first" || fail "without a bus the first copy ended"
  kill -TERM "$first"
  wait "$first" || fail "without a bus the first copy ended with $?"
)
echo "PASS"
