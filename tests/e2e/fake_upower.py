#!/usr/bin/python3
"""A stand-in for the UPower daemon on the bus in $DBUS_SYSTEM_BUS_ADDRESS.

Serves the manager's OnBattery and the display device's properties; the extra method
org.glowdock.FakeUPower.Set(a{sv}) changes them and emits PropertiesChanged, as the
real daemon does. Initial values come as NAME=VALUE arguments (numbers and booleans).
Prints "ready" once it owns its name.
"""
import os
import sys

from gi.repository import Gio, GLib

DEVICE_PATH = "/org/freedesktop/UPower/devices/DisplayDevice"
MANAGER_PATH = "/org/freedesktop/UPower"
SIGNATURES = {"Type": "u", "IsPresent": "b", "State": "u", "Percentage": "d", "TimeToEmpty": "x",
              "TimeToFull": "x", "EnergyFull": "d", "EnergyRate": "d", "OnBattery": "b"}
XML = """<node>
 <interface name="org.freedesktop.UPower">
  <property name="OnBattery" type="b" access="read"/>
 </interface>
 <interface name="org.freedesktop.UPower.Device">
  %s
 </interface>
 <interface name="org.glowdock.FakeUPower">
  <method name="Set"><arg name="values" type="a{sv}" direction="in"/></method>
 </interface>
</node>""" % "\n  ".join('<property name="%s" type="%s" access="read"/>' % (k, v)
                         for k, v in SIGNATURES.items() if k != "OnBattery")

values = {"Type": 2, "IsPresent": True, "State": 2, "Percentage": 50.0, "TimeToEmpty": 0, "TimeToFull": 0,
          "EnergyFull": 0.0, "EnergyRate": 0.0, "OnBattery": True}
for arg in sys.argv[1:]:
    name, text = arg.split("=", 1)
    kind = SIGNATURES[name]
    values[name] = (text == "true") if kind == "b" else float(text) if kind == "d" else int(text)

node = Gio.DBusNodeInfo.new_for_xml(XML)
manager_iface, device_iface, control_iface = node.interfaces
conn = Gio.DBusConnection.new_for_address_sync(
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def get_property(_conn, _sender, _path, _iface, name):
    return GLib.Variant(SIGNATURES[name], values[name])


def emit_changed(path, iface, names):
    if names:
        changed = {n: GLib.Variant(SIGNATURES[n], values[n]) for n in names}
        conn.emit_signal(None, path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                         GLib.Variant("(sa{sv}as)", (iface, changed, [])))


def method_call(_conn, _sender, _path, _iface, method, params, invocation):
    new = params.unpack()[0]
    for name, value in new.items():
        values[name] = value
    emit_changed(MANAGER_PATH, "org.freedesktop.UPower", [n for n in new if n == "OnBattery"])
    emit_changed(DEVICE_PATH, "org.freedesktop.UPower.Device", [n for n in new if n != "OnBattery"])
    invocation.return_value(None)


conn.register_object(MANAGER_PATH, manager_iface, None, get_property, None)
conn.register_object(DEVICE_PATH, device_iface, None, get_property, None)
conn.register_object(DEVICE_PATH, control_iface, method_call, None, None)
reply = conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                       GLib.Variant("(su)", ("org.freedesktop.UPower", 4)), None, Gio.DBusCallFlags.NONE, -1, None)
if reply.unpack()[0] != 1:
    sys.exit("could not own org.freedesktop.UPower")
print("ready", flush=True)
GLib.MainLoop().run()
