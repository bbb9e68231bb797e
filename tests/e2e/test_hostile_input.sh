#!/usr/bin/env bash
# Crafted theme folders and settings files, and signals from the first instant: the
# program shows its icon at once (built-in theme or default settings), stays small, and
# SIGTERM ends it with status 0 and the settings file intact.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/glowdock
source "$src/tests/e2e/lib/session.sh"
fail() { echo "FAIL: $* (session files: $SESSION_DIR)" >&2; exit 1; }

# CPU seconds the program may spend up to its battery icon, and resident memory, that a
# hostile file may not push past. CPU time, not the wall clock: on a busy machine the
# clock runs on while the program waits for a core (0.3 s of wall clock quiet, 4 s loaded).
# A sanitized build is slower and larger.
icon_cpu_limit=3
rss_limit_kb=$((250 * 1024))
if [[ "${GLOWDOCK_SANITIZED:-0}" == 1 ]]; then
  icon_cpu_limit=6
  rss_limit_kb=$((1024 * 1024))
fi
# Waiting only: far above what a loaded machine needs, so that a hang ends the test.
wait_limit=120
cpu_ms() {  # cpu_ms PID: user and system CPU time of the process so far
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / tick) }' "/proc/$1/stat"
}

session_start xfce
trap session_stop EXIT
session_wait_for 5 sni_watcher_present || fail "no watcher"
session_upower_start Percentage=87 State=2 TimeToEmpty=7500 OnBattery=true
cfg_dir=$XDG_CONFIG_HOME/Glowdock
cfg=$cfg_dir/config.cfg
themes=$XDG_DATA_HOME/glowdock/Themes/Battery
mkdir -p "$cfg_dir" "$themes"

config_for() {  # config_for THEME: a settings file that names the battery theme
  printf '[Global]\r\nShowBattery=1\r\nBatteryThemeName=%s\r\n' "$1" >"$cfg"
}
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">%s</svg>' "$1"; }

# run CASE EXPECT: starts the program, waits for the battery icon, checks memory and the
# log line EXPECT (empty: none expected), ends it with SIGTERM and checks the status.
run() {
  local name=$1 expect=$2 log=$SESSION_DIR/$1.log pid rss status=0
  "$bin" >"$log" 2>&1 &
  pid=$!
  session_wait_for $wait_limit sni_registered glowdock-battery || { kill -9 $pid; fail "$name: no icon"; }
  local took_ms
  took_ms=$(cpu_ms $pid)
  ((took_ms < icon_cpu_limit * 1000)) || { kill -9 $pid; fail "$name: ${took_ms} ms of CPU before the icon"; }
  sleep 0.5  # the icons are drawn again; let any growth show
  rss=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status)
  ((rss < rss_limit_kb)) || { kill -9 $pid; fail "$name: ${rss} kB resident"; }
  kill -TERM $pid
  wait $pid || status=$?
  ((status == 0)) || fail "$name: exit status $status"
  if [[ -n "$expect" ]]; then
    grep -q -- "$expect" "$log" || fail "$name: log lacks '$expect': $(cat "$log")"
  fi
  session_wait_for 3 sni_gone glowdock-battery || fail "$name: icon left behind"
  printf '%-18s icon after %5d ms of CPU  %7d kB resident\n' "$name" "$took_ms" "$rss"
}

# 1. An entity of 100 kB used 100 000 times (a 400 kB file).
mkdir -p "$themes/Entity"
/usr/bin/python3 -c '
import sys
sys.stdout.write("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"" + "x" * 100000 + "\">]>"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>" + "&e;" * 100000 + "</text></svg>")' \
  >"$themes/Entity/normal.svg"
config_for Entity
run entity "using the built-in theme"

# 2. A "dark" file whose 40 lines double the text each; a large comment with a growing pair.
mkdir -p "$themes/Doubling" "$themes/Comment"
svg '<rect width="16" height="16" fill="#ffffff"/>' >"$themes/Doubling/normal.svg"
for _ in $(seq 40); do echo '#=##'; done >"$themes/Doubling/dark"
config_for Doubling
run doubling-dark "using the built-in theme"
{
  svg '<rect width="16" height="16" fill="#ffffff"/>'
  printf '<!-- '; head -c 900000 /dev/zero | tr '\0' a; printf ' -->'
} >"$themes/Comment/normal.svg"
echo 'a=bb' >"$themes/Comment/dark"
config_for Comment
run comment-a=bb ""
grep -q "not loaded" "$SESSION_DIR/comment-a=bb.log" && fail "a theme within the limits was refused"

# 3. Many rectangles: a 2 MB file, and 20 000 rectangles within the size limit.
mkdir -p "$themes/Huge" "$themes/Rects"
rects() { /usr/bin/python3 -c 'import sys; print("<svg xmlns=\"http://www.w3.org/2000/svg\">" + sys.argv[2] * int(sys.argv[1]) + "</svg>")' "$@"; }
rects 40000 '<rect x="1" y="1" width="14" height="14" fill="#ffffff"/>' >"$themes/Huge/normal.svg"
rects 20000 '<rect/>' >"$themes/Rects/normal.svg"
config_for Huge
run huge-svg "larger than"
config_for Rects
run many-elements "elements"

# 4. A settings file of 30 000 distinct sections (about 1.6 MB): read in full, kept in full.
{
  printf '[Global]\r\nShowBattery=1\r\nLowBatteryPercentage=31\r\n'
  for i in $(seq 30000); do printf '[s%05d]\r\nKey=%040d\r\n' "$i" "$i"; done
} >"$cfg"
run sections ""
[[ $(grep -c '^\[s' "$cfg") == 30000 ]] || fail "sections lost on save"
grep -q '^LowBatteryPercentage=31' "$cfg" || fail "the setting was not read back and saved"

# 5. A settings file that is a link to /dev/zero, or a FIFO: defaults, nothing written.
rm -f "$cfg"
ln -s /dev/zero "$cfg"
run dev-zero "using the defaults"
[[ -L "$cfg" && $(readlink "$cfg") == /dev/zero ]] || fail "the link was replaced"
rm -f "$cfg"
mkfifo "$cfg"
run fifo "using the defaults"
[[ -p "$cfg" ]] || fail "the FIFO was replaced"
rm -f "$cfg"

# Signals from the first instant: SIGTERM 1, 10 and 50 ms after start ends the program in
# order (status 0) and loses nothing of the file.
printf '[Global]\r\nShowBattery=1\r\nLowBatteryPercentage=31\r\nExtra=kept\r\n' >"$cfg"
real_bin=$(readlink -f "$bin")
for ms in 1 10 50; do
  "$bin" >"$SESSION_DIR/signal-$ms.log" 2>&1 &
  pid=$!
  # Started: the shell's child has become the program and its first code has run, which
  # blocks SIGTERM (bit 15 of SigBlk), or start-up is already over and the loop's handler
  # catches it (bit 15 of SigCgt). Before that only the dynamic loader runs, in which no
  # program can catch a signal: about 34 million cycles for its 64 libraries (LD_DEBUG=
  # statistics), some 10 ms on an idle machine and a few hundred on one loaded 8-fold.
  # The shell may block signals briefly before it starts the program, hence both checks.
  started=0
  for _ in $(seq 20000); do
    if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$real_bin" ]]; then
      masks=$(awk '/^Sig(Blk|Cgt)/ {printf "%s ", $2}' "/proc/$pid/status" 2>/dev/null) || masks=
      read -r blk cgt <<<"$masks"
      if [[ -n $cgt ]] && (( ((16#$blk | 16#$cgt) >> 14) & 1 )); then started=1; break; fi
    fi
    kill -0 $pid 2>/dev/null || fail "the program ended before it started"
  done
  ((started)) || { kill -9 $pid; fail "the program never blocked or caught SIGTERM"; }
  sleep "$(printf '0.%03d' "$ms")"
  kill -TERM $pid
  status=0
  wait $pid || status=$?
  ((status == 0)) || fail "SIGTERM after $ms ms: exit status $status ($(cat "$SESSION_DIR/signal-$ms.log"))"
  tr -d '\r' <"$cfg" | grep -qx 'LowBatteryPercentage=31' || fail "SIGTERM after $ms ms: setting lost"
  tr -d '\r' <"$cfg" | grep -qx 'Extra=kept' || fail "SIGTERM after $ms ms: unknown key lost"
  echo "SIGTERM after ${ms} ms: status 0, file intact"
done
echo "PASS"
