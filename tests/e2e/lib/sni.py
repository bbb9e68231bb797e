#!/usr/bin/python3
"""Reads StatusNotifierItems the way a panel does, on the session bus.

  sni.py ids                    Id of every registered item, in the watcher's order
  sni.py tooltip ID             the tooltip title of the item with that Id
  sni.py sizes ID               the IconPixmap sizes, e.g. "16x16 22x22"
  sni.py pixmap ID SIZE FILE    writes the pixmap of that size as a PNG
  sni.py call ID METHOD X Y     calls Activate, SecondaryActivate or ContextMenu
  sni.py name ID                the bus name of the item (the sender of its signals)
  sni.py menu ID                the item's exported menu, one entry a line: its label, or
                                "-" for a separator; "(disabled)" and "(icon)" after the label
Exits 1 when the item is not registered.
"""
import sys

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def get(dest, path, iface, prop):
    r = bus.call_sync(dest, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (iface, prop)),
                      None, Gio.DBusCallFlags.NONE, 2000, None)
    return r.unpack()[0]


def items():
    try:
        entries = get("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                      "RegisteredStatusNotifierItems")
    except GLib.Error:
        return []
    out = []
    for entry in entries:
        # "name/path", or a bare name whose item lives at /StatusNotifierItem
        slash = entry.find("/")
        dest, path = (entry[:slash], entry[slash:]) if slash > 0 else (entry, "/StatusNotifierItem")
        try:
            out.append((get(dest, path, "org.kde.StatusNotifierItem", "Id"), dest, path))
        except GLib.Error:
            pass
    return out


def find(item_id):
    for i, dest, path in items():
        if i == item_id:
            return dest, path
    sys.exit(1)


def main(argv):
    cmd = argv[1]
    if cmd == "ids":
        for i, _, _ in items():
            print(i)
        return
    dest, path = find(argv[2])
    if cmd == "name":
        print(dest)
        return
    prop = lambda name: get(dest, path, "org.kde.StatusNotifierItem", name)
    if cmd == "tooltip":
        sys.stdout.write(prop("ToolTip")[2] + "\n")
    elif cmd == "sizes":
        print(" ".join("%dx%d" % (w, h) for w, h, _ in prop("IconPixmap")))
    elif cmd == "pixmap":
        size = int(argv[3])
        for w, h, data in prop("IconPixmap"):
            if w == size:
                from PIL import Image
                argb = bytes(data)
                rgba = bytearray(len(argb))
                rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = argb[1::4], argb[2::4], argb[3::4], argb[0::4]
                Image.frombytes("RGBA", (w, h), bytes(rgba)).save(argv[4])
                return
        sys.exit(1)
    elif cmd == "menu":
        menu = prop("Menu")
        if menu == "/NO_DBUSMENU":
            sys.exit(1)
        r = bus.call_sync(dest, menu, "com.canonical.dbusmenu", "GetLayout",
                          GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE, 2000, None)
        for child in r.unpack()[1][2]:
            props = child[1]
            if props.get("type") == "separator":
                print("-")
                continue
            line = props.get("label", "")
            if not props.get("enabled", True):
                line += " (disabled)"
            if props.get("icon-data"):
                line += " (icon)"
            print(line)
    elif cmd == "call":
        bus.call_sync(dest, path, "org.kde.StatusNotifierItem", argv[3],
                      GLib.Variant("(ii)", (int(argv[4]), int(argv[5]))), None, Gio.DBusCallFlags.NONE, 2000, None)
    else:
        sys.exit("unknown command " + cmd)


main(sys.argv)
