#!/usr/bin/env bash
# Light/dark, accent colour and their change signals from a real session: a fake settings
# portal on the private session bus (current and older portals, and none), GSettings kept
# in a key file, an X settings manager (xsettingsd), and Xft.dpi changed with xrdb under
# Xvfb. The checks themselves are the
# DesktopSession tests of the standalone test program.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
bin=${GLOWDOCK_BUILD:-$src/build}/WindowsThemeManager_desktop_standalone_test
[[ -x "$bin" ]] || { echo "FAIL: $bin not built" >&2; exit 1; }
source "$src/tests/e2e/lib/session.sh"
session_start none
portal_pid=
xsettingsd_pid=
cleanup() {
  [[ -n "$portal_pid" ]] && kill "$portal_pid" 2>/dev/null || true
  [[ -n "$xsettingsd_pid" ]] && kill "$xsettingsd_pid" 2>/dev/null || true
  session_stop
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export GSETTINGS_BACKEND=keyfile

# The portal's Settings interface; FAKE_PORTAL_NO_READONE=1 leaves out ReadOne as older
# portals do. org.glowdock.TestPortal.Set changes a value and emits SettingChanged.
fake_portal() {
  exec /usr/bin/python3 - <<'EOF'
import os
from gi.repository import Gio, GLib

read_one = os.environ.get("FAKE_PORTAL_NO_READONE") != "1"
XML = """<node>
 <interface name="org.freedesktop.portal.Settings">
  <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
  %s
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
 </interface>
 <interface name="org.glowdock.TestPortal">
  <method name="Set"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/></method>
 </interface>
</node>""" % ('<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
              '<arg type="v" direction="out"/></method>' if read_one else "")
PATH = "/org/freedesktop/portal/desktop"
values = {
    ("org.freedesktop.appearance", "color-scheme"): GLib.Variant("u", 1),
    ("org.freedesktop.appearance", "accent-color"): GLib.Variant("(ddd)", (0.2, 0.4, 0.6)),
}

def method_call(conn, sender, path, iface, method, params, invocation):
    ns = params.get_child_value(0)
    if method == "ReadAll":
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({},)))
        return
    key = params.get_child_value(1).get_string()
    ns = ns.get_string()
    if method == "Set":
        value = params.get_child_value(2).get_variant()
        values[(ns, key)] = value
        conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                         GLib.Variant("(ssv)", (ns, key, value)))
        invocation.return_value(None)
        return
    value = values.get((ns, key))
    if value is None:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
    elif method == "ReadOne":
        invocation.return_value(GLib.Variant("(v)", (value,)))
    else:  # Read wraps the value in one more variant
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))

def on_bus(conn, name):
    for iface in Gio.DBusNodeInfo.new_for_xml(XML).interfaces:
        conn.register_object(PATH, iface, method_call, None, None)

Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, None, lambda *a: loop.quit())
loop = GLib.MainLoop()
loop.run()
EOF
}

portal_owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop | grep -q true
}

xsettings_owned() { session_selection_owned _XSETTINGS_S0; }

run_mode() {  # run_mode MODE: the DesktopSession tests against that portal
  local mode=$1
  if [[ "$mode" == xsettings ]]; then
    export XSETTINGSD_CONFIG=$SESSION_DIR/xsettingsd.conf
    echo 'Net/ThemeName "Adwaita-dark"' >"$XSETTINGSD_CONFIG"
    xsettingsd -c "$XSETTINGSD_CONFIG" >"$SESSION_DIR/xsettingsd.log" 2>&1 &
    xsettingsd_pid=$!
    export XSETTINGSD_PID=$xsettingsd_pid
    _session_wait 10 xsettings_owned || fail "xsettingsd did not start"
  elif [[ "$mode" != none ]]; then
    FAKE_PORTAL_NO_READONE=$([[ "$mode" == read ]] && echo 1 || echo 0) fake_portal &
    portal_pid=$!
    _session_wait 10 portal_owned || fail "fake portal did not start"
  fi
  GLOWDOCK_PORTAL_MODE=$mode "$bin" --gtest_filter='DesktopSession.*' --gtest_brief=1 ||
    fail "DesktopSession tests failed against the '$mode' portal"
  if [[ -n "$portal_pid" ]]; then
    kill "$portal_pid"
    wait "$portal_pid" 2>/dev/null || true
    portal_pid=
  fi
  rm -rf "$XDG_CONFIG_HOME/glib-2.0"  # GSettings back to its defaults
}

run_mode readone
run_mode read
run_mode none
run_mode xsettings
echo "PASS"
