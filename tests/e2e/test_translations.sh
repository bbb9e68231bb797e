#!/usr/bin/env bash
# The tray in the desktop's language: with LANGUAGE=de the battery tooltip, the lock-key
# tooltip, the menu the panel reads over the bus and the low-battery notification are
# German; with a language that has no catalog every text is the English one.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

nb=$'\xc2\xa0'  # German sets a no-break space between a number and its percent sign
# Power Options is enabled only with a power settings tool on PATH: give it one.
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
printf '#!/bin/sh\n' >"$tools/xfce4-power-manager-settings"
chmod +x "$tools/xfce4-power-manager-settings"
export PATH=$tools:$PATH
config=$'ShowBattery=1\r\nShowToggle=1\r\nShowLowBatteryWarning=1\r\nLowBatteryPercentage=25\r\n'

# check LANGUAGE LANG TOOLTIP CAPS-PREFIX MENU WARNING
check() {
  session_start xfce
  trap 'session_stop; rm -rf "$tools"' EXIT
  session_wait_for 5 sni_watcher_present || fail "no watcher"
  session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
  notify_watch_start
  unset LC_ALL LC_MESSAGES
  LANGUAGE=$1 LANG=$2 session_app_start "$bin" "$config"
  session_wait_for 8 sni_registered glowdock-battery || fail "$1: no battery item: $(sni_ids | tr '\n' ' ')"
  session_wait_for 3 sni_registered glowdock-caps || fail "$1: no lock-key item: $(sni_ids | tr '\n' ' ')"
  sni_wait_tooltip glowdock-battery "$3" 4 || fail "$1: battery tooltip '$(sni_tooltip glowdock-battery)', expected '$3'"
  [[ "$(sni_tooltip glowdock-caps)" == "$4"* ]] || fail "$1: lock-key tooltip '$(sni_tooltip glowdock-caps)'"
  local menu
  menu=$(sni_menu glowdock-battery) || fail "$1: no menu"
  [[ "$menu" == "$5" ]] || fail "$1: menu '$menu'"
  session_upower_set "{'Percentage': <25.0>}"
  notify_wait_count 1 4 || fail "$1: no warning at 25 %"
  [[ "$(notify_summaries)" == "$6" ]] || fail "$1: warning '$(notify_summaries)'"
  session_stop
  trap 'rm -rf "$tools"' EXIT
}

check de C.UTF-8 "2 Std. 5 Min. (87${nb}%) verbleibend" "Feststelltaste: " \
  $'Energieoptionen (icon)\n-\nEinstellungen... (icon)\nBeenden (icon)' "Der Akku ist fast leer (25${nb}%)"
# A language without a catalog, as the whole locale: English exactly.
check tlh tlh_XX.UTF-8 "2 hr 5 min (87%) remaining" "Caps Lock: " \
  $'Power Options (icon)\n-\nSettings... (icon)\nExit (icon)' "Your battery is running low (25%)"
echo "PASS"
