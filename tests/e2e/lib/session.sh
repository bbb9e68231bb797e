# Headless desktop session for end-to-end tests and the no-display run mode.
# Source it, then: session_start [xfce|trayer|none]; ...; session_stop.
# Exports DISPLAY, HOME, XDG_*, DBUS_SESSION_BUS_ADDRESS; SESSION_DIR holds everything.

_session_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SESSION_PIDS=()

_session_wait() {  # _session_wait SECONDS CMD...
  local until=$((SECONDS + $1)); shift
  while ! "$@" >/dev/null 2>&1; do
    ((SECONDS < until)) || return 1
    sleep 0.05
  done
}

# True when the X selection NAME (for example _NET_SYSTEM_TRAY_S0) has an owner.
session_selection_owned() {
  /usr/bin/python3 -c '
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None)
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)' "$1"
}

_session_tray_owned() {
  # The tray is ready when the selection _NET_SYSTEM_TRAY_S0 has an owner.
  [[ -n "$(xdotool search --class "xfce4-panel|trayer" 2>/dev/null)" ]] && session_selection_owned _NET_SYSTEM_TRAY_S0
}

session_start() {
  local host=${1:-xfce}
  SESSION_DIR=$(mktemp -d /tmp/glowdock-session.XXXXXX)
  # Xvfb picks a free display itself: sessions started at the same time cannot collide.
  # -noreset: the server must not restart when its first client (the readiness probe) leaves.
  # SESSION_SCREEN: the screen's size and depth (a wider one holds several RandR monitors).
  Xvfb -displayfd 3 -noreset -screen 0 "${SESSION_SCREEN:-1280x800x24}" -nolisten tcp 3>"$SESSION_DIR/display" >"$SESSION_DIR/xvfb.log" 2>&1 &
  SESSION_PIDS+=($!)
  _session_wait 10 test -s "$SESSION_DIR/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$SESSION_DIR/display") HOME=$SESSION_DIR/home XDG_CONFIG_HOME=$SESSION_DIR/home/.config
  export XDG_RUNTIME_DIR=$SESSION_DIR/run XDG_DATA_HOME=$SESSION_DIR/home/.local/share NO_AT_BRIDGE=1
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  _session_wait 10 xdpyinfo || { echo "Xvfb did not start" >&2; return 1; }
  local addr pid
  read -r addr pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')  || true
  export DBUS_SESSION_BUS_ADDRESS=$addr
  SESSION_BUS_PID=$pid
  if command -v dunst >/dev/null; then
    dunst >"$SESSION_DIR/dunst.log" 2>&1 &
    SESSION_PIDS+=($!)
  fi
  _session_host=$host
  _session_start_host "$host"
}

_session_start_host() {
  case "$1" in
    xfce)
      mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
      cp "$_session_lib/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
      xfce4-panel --disable-wm-check >>"$SESSION_DIR/panel.log" 2>&1 &
      SESSION_PANEL_PID=$!
      SESSION_PIDS+=($!)
      _session_wait 15 _session_tray_owned || echo "warning: tray not ready" >&2
      ;;
    trayer)
      trayer --edge top --align right --widthtype request --height 32 --SetDockType true --transparent false \
        >>"$SESSION_DIR/trayer.log" 2>&1 &
      SESSION_PANEL_PID=$!
      SESSION_PIDS+=($!)
      _session_wait 15 _session_tray_owned || echo "warning: tray not ready" >&2
      ;;
    none) ;;
  esac
}

session_screenshot() { import -window root "$1" 2>/dev/null; }

# The panel's window (where the tray lives), cropped from the screen.
session_tray_screenshot() {
  local win
  win=$(xdotool search --onlyvisible --class "xfce4-panel|trayer" 2>/dev/null | head -n1)
  [[ -n "$win" ]] || return 1
  import -window "$win" "$1" 2>/dev/null
}

session_stop() {
  local p
  for ((i = ${#SESSION_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${SESSION_PIDS[i]}" 2>/dev/null || true
  done
  # Services the bus started on its own (xfconfd and the like) end with their bus peers.
  for p in $(pgrep -f "xfconfd" 2>/dev/null); do
    if { tr '\0' '\n' </proc/$p/environ; } 2>/dev/null | grep -qx "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
      kill "$p" 2>/dev/null || true
    fi
  done
  [[ -n "${SESSION_BUS_PID:-}" ]] && kill "$SESSION_BUS_PID" 2>/dev/null || true
  [[ -n "${SESSION_SYSTEM_BUS_PID:-}" ]] && kill "$SESSION_SYSTEM_BUS_PID" 2>/dev/null || true
  SESSION_SYSTEM_BUS_PID=
  wait 2>/dev/null || true
  [[ "${SESSION_KEEP:-0}" == 1 ]] || rm -rf "$SESSION_DIR"
  SESSION_PIDS=()
}

# ---- Helpers for tests of the tray program ----

_session_host=none

# session_wait_for SECONDS CMD...: true once CMD succeeds, false after SECONDS.
session_wait_for() { _session_wait "$@"; }

# session_openbox_start: openbox as the window manager; true once it has announced itself
# (a window made before that would be left unmanaged).
session_openbox_start() {
  openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
  SESSION_PIDS+=($!)
  _session_wait 5 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

# session_gallery_start LOG [ARGS...]: glowdock-gallery with ARGS, its lines in LOG and its
# errors in LOG.err, its pid in GALLERY_PID; true once it has printed "ready".
session_gallery_start() {
  local log=$1
  shift
  "$GLOWDOCK_BUILD/glowdock-gallery" "$@" >"$log" 2>"$log.err" &
  GALLERY_PID=$!
  SESSION_PIDS+=($GALLERY_PID)
  _session_wait 10 grep -q '^ready$' "$log"
}

# session_host_start HOST: a tray host that comes after the programs (session_start none).
session_host_start() {
  _session_host=$1
  _session_start_host "$1"
}

# The tray host again, as after a crash or a panel restart: ends it and starts it anew.
session_panel_restart() {
  [[ -n "${SESSION_PANEL_PID:-}" ]] || return 1
  kill "$SESSION_PANEL_PID" 2>/dev/null || true
  wait "$SESSION_PANEL_PID" 2>/dev/null || true
  _session_start_host "$_session_host"
}

# A fake UPower daemon on a private system bus (DBUS_SYSTEM_BUS_ADDRESS is exported).
# session_upower_start [NAME=VALUE...] with the initial device values, for example
# Percentage=50 State=2 TimeToEmpty=7500 OnBattery=true (State: 1 charging, 2 discharging,
# 4 fully charged).
session_upower_start() {
  local addr pid
  read -r addr pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ') || true
  export DBUS_SYSTEM_BUS_ADDRESS=$addr
  SESSION_SYSTEM_BUS_PID=$pid
  : >"$SESSION_DIR/upower.out"
  /usr/bin/python3 "$_session_lib/../fake_upower.py" "$@" >"$SESSION_DIR/upower.out" 2>&1 &
  SESSION_PIDS+=($!)
  _session_wait 10 grep -q ready "$SESSION_DIR/upower.out" || { echo "fake UPower did not start" >&2; return 1; }
}

# session_upower_set "{'Percentage': <25.0>, 'State': <uint32 2>}" (a GVariant a{sv}).
session_upower_set() {
  gdbus call --address "$DBUS_SYSTEM_BUS_ADDRESS" --dest org.freedesktop.UPower \
    --object-path /org/freedesktop/UPower/devices/DisplayDevice --method org.glowdock.FakeUPower.Set "$1" >/dev/null
}

# StatusNotifierItems as the panel sees them, found by their Id (see sni.py).
sni_ids() { /usr/bin/python3 "$_session_lib/sni.py" ids; }
sni_tooltip() { /usr/bin/python3 "$_session_lib/sni.py" tooltip "$1"; }
sni_sizes() { /usr/bin/python3 "$_session_lib/sni.py" sizes "$1"; }
sni_pixmap() { /usr/bin/python3 "$_session_lib/sni.py" pixmap "$1" "$2" "$3"; }
sni_call() { /usr/bin/python3 "$_session_lib/sni.py" call "$@"; }
sni_name() { /usr/bin/python3 "$_session_lib/sni.py" name "$1"; }
# sni_signal_watch_start ID NAME LOG: records the item's signal NAME (NewIcon, NewToolTip)
# in LOG from now on; sni_signal_count LOG tells how many came.
sni_signal_watch_start() {
  local dest
  dest=$(sni_name "$1") || return 1
  dbus-monitor --session "type='signal',sender='$dest',interface='org.kde.StatusNotifierItem',member='$2'" >"$3" 2>&1 &
  SESSION_PIDS+=($!)
  sleep 0.3  # the monitor must be listening before anything is sent
}
sni_signal_count() { grep -c 'member=New' "$1" 2>/dev/null || true; }
sni_menu() { /usr/bin/python3 "$_session_lib/sni.py" menu "$1"; }
sni_registered() { sni_ids | grep -x -- "$1" >/dev/null; }
sni_gone() { ! sni_registered "$1"; }
# sni_wait_tooltip ID TEXT [SECONDS]: true once the item's tooltip reads TEXT.
sni_wait_tooltip() { _session_wait "${3:-3}" _sni_tooltip_is "$1" "$2"; }
_sni_tooltip_is() { [[ "$(sni_tooltip "$1")" == "$2" ]]; }

# Notify calls on the session bus, recorded from now on.
notify_watch_start() {
  dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$SESSION_DIR/notify.log" 2>&1 &
  SESSION_PIDS+=($!)
  sleep 0.3  # the monitor must be listening before anything notifies
}
notify_count() { grep -c 'member=Notify' "$SESSION_DIR/notify.log" 2>/dev/null || true; }
# notify_wait_count N [SECONDS]: true once N notifications have been recorded.
notify_wait_count() { _session_wait "${2:-3}" _notify_at_least "$1"; }
_notify_at_least() { (($(notify_count) >= $1)); }
# The summary of each recorded notification, one per line (the 4th argument of Notify).
notify_summaries() {
  awk '/member=Notify/ {n = 0; on = 1; next} on && /^   (string|uint32)/ {n++; if (n == 4) {sub(/^   string "/, ""); sub(/"$/, ""); print; on = 0}}' \
    "$SESSION_DIR/notify.log"
}

# XEmbed tray icon windows of the program (instance name "glowdock-tray"), one id per line.
xembed_windows() { xdotool search --classname '^glowdock-tray$' 2>/dev/null || true; }
# xembed_wait_count N [SECONDS]: true once exactly N such windows exist.
xembed_wait_count() { _session_wait "${2:-3}" _xembed_count_is "$1"; }
_xembed_count_is() { (($(xembed_windows | wc -l) == $1)); }
# xembed_app_start BIN BODY: session_app_start, then waits for its one docked icon; false
# when none docks.
xembed_app_start() {
  session_app_start "$1" "$2"
  xembed_wait_count 1 8 || return 1
  sleep 0.5  # the icon's first paint
}
# xembed_open_flyout: right click on the one docked icon; true once its flyout shows.
xembed_open_flyout() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(xembed_windows)")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  session_wait_for 3 flyout_shown
}
# The program's windows by title.
settings_windows() { xdotool search --onlyvisible --name '^Glowdock$' 2>/dev/null || true; }
no_settings_window() { [[ -z "$(settings_windows)" ]]; }
one_settings_window() { (($(settings_windows | wc -l) == 1)); }
flyout() { xdotool search --onlyvisible --name '^MenuFlyoutForm$' 2>/dev/null | head -n1; }
flyout_shown() { [[ -n "$(flyout)" ]]; }
sni_watcher_present() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true
}

# session_app_start BIN BODY: writes BODY (CR LF lines) as the [Global] section of a fresh
# settings file and starts BIN in the background; its pid in APP, its output in app.log.
session_app_start() {
  mkdir -p "$XDG_CONFIG_HOME/Glowdock"
  printf '[Global]\r\n%s' "$2" >"$XDG_CONFIG_HOME/Glowdock/config.cfg"
  "$1" >"$SESSION_DIR/app.log" 2>&1 &
  APP=$!
  SESSION_PIDS+=($APP)
}

# ---- Helpers for tests that read a program's line log ($LOG) ----

# count LINE: how many lines of $LOG are exactly LINE.
count() { grep -cx "$1" "$LOG" || true; }
# expect_count LINE N: waits up to 3 s until LINE stands N times in $LOG, else calls the
# test's fail.
expect_count() {
  local n=0
  for _ in $(seq 30); do
    n=$(count "$1")
    [[ $n == "$2" ]] && return 0
    sleep 0.1
  done
  fail "expected $2 x '$1', got $n"
}

# rgb_pixel FILE X Y: the pixel as "r,g,b" (0..255); rgb_diff A B: the largest channel
# difference of two such triples.
rgb_pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
rgb_diff() {
  local IFS=,
  local -a a=($1) b=($2)
  local d=0 i x
  for i in 0 1 2; do
    x=$((a[i] - b[i])); x=${x#-}
    ((x > d)) && d=$x
  done
  echo $d
}
