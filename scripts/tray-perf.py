#!/usr/bin/python3
"""Tray measurements inside a running desktop session (DISPLAY and the session bus set).

  tray-perf.py startup RUNS CMD...     ms from exec to the first change of the panel's pixels
  tray-perf.py keylatency N ID         ms from a Caps Lock press (XTest) to the item's
                                       NewIcon signal and to its new IconPixmap
  tray-perf.py idle SECONDS CMD...     CPU ms and RSS of CMD over SECONDS of idling after start

Each prints one line of figures; the driver (tray-perf.sh) puts them side by side.
"""
import ctypes
import ctypes.util
import os
import signal
import statistics
import subprocess
import sys
import time

X11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XGetImage.restype = ctypes.c_void_p
X11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
X11.XGetSubImage.restype = ctypes.c_void_p
X11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XStringToKeysym.argtypes = [ctypes.c_char_p]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


display = X11.XOpenDisplay(None)
root = X11.XDefaultRootWindow(display)


class PanelPixels:
    """The top strip of the screen, where the test panels live, read straight from the server."""

    def __init__(self, width=1280, height=32):
        self.w, self.h = width, height
        self.image = X11.XGetImage(display, root, 0, 0, width, height, ALL_PLANES, ZPIXMAP)

    def grab(self):
        X11.XGetSubImage(display, root, 0, 0, self.w, self.h, ALL_PLANES, ZPIXMAP, self.image, 0, 0)
        img = XImage.from_address(self.image)
        return ctypes.string_at(img.data, img.bytes_per_line * img.height)


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def startup(runs, cmd):
    pixels = PanelPixels()
    figures = []
    for _ in range(runs):
        time.sleep(1.0)
        before = pixels.grab()
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while pixels.grab() == before:
            if time.monotonic() - t0 > 10:
                break
            time.sleep(0.001)
        figures.append((time.monotonic() - t0) * 1000)
        stop(proc)
    print("startup_ms median %.0f min %.0f max %.0f runs %d" %
          (statistics.median(figures), min(figures), max(figures), runs))


def keylatency(count, item_id):
    from gi.repository import Gio, GLib
    X11.XTestFakeKeyEvent = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst")).XTestFakeKeyEvent
    X11.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    keycode = X11.XKeysymToKeycode(display, X11.XStringToKeysym(b"Caps_Lock"))
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def prop(dest, path, iface, name):
        r = bus.call_sync(dest, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (iface, name)),
                          None, Gio.DBusCallFlags.NONE, 2000, None)
        return r.unpack()[0]

    dest = None
    for entry in prop("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                      "RegisteredStatusNotifierItems"):
        name = entry.split("/", 1)[0]
        if prop(name, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Id") == item_id:
            dest = name
    if not dest:
        sys.exit("no item " + item_id)
    ctx = GLib.MainContext.default()
    state = {"signal": None}

    def on_signal(*_):
        if state["signal"] is None:
            state["signal"] = time.monotonic()

    bus.signal_subscribe(dest, "org.kde.StatusNotifierItem", "NewIcon", "/StatusNotifierItem", None,
                         Gio.DBusSignalFlags.NONE, on_signal)
    to_signal, to_pixmap = [], []
    for _ in range(count):
        old = prop(dest, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "IconPixmap")
        state["signal"] = None
        t0 = time.monotonic()
        X11.XTestFakeKeyEvent(display, keycode, 1, 0)
        X11.XTestFakeKeyEvent(display, keycode, 0, 0)
        X11.XSync(display, 0)
        while state["signal"] is None and time.monotonic() - t0 < 2:
            ctx.iteration(False)
            time.sleep(0.0002)
        if state["signal"] is None:
            continue
        to_signal.append((state["signal"] - t0) * 1000)
        new = prop(dest, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "IconPixmap")
        to_pixmap.append((time.monotonic() - t0) * 1000)
        if new == old:
            print("warning: NewIcon without a new picture", file=sys.stderr)
        time.sleep(0.25 + (len(to_signal) % 7) * 0.013)  # spread the presses over the poll phase
    print("key_to_newicon_ms median %.1f max %.1f; key_to_pixmap_ms median %.1f max %.1f; presses %d/%d" %
          (statistics.median(to_signal), max(to_signal), statistics.median(to_pixmap), max(to_pixmap),
           len(to_signal), count))


def proc_figures(pid):
    # schedstat counts nanoseconds on the CPU; stat's clock ticks (10 ms) are too coarse
    # for a process that is idle almost all the time.
    with open("/proc/%d/schedstat" % pid) as f:
        cpu_ns = int(f.read().split()[0])
    rss = hwm = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
            elif line.startswith("VmHWM:"):
                hwm = int(line.split()[1])
    return cpu_ns / 1e6, rss, hwm


def idle(seconds, cmd):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(5)
    cpu0, _, _ = proc_figures(proc.pid)
    time.sleep(seconds)
    cpu1, rss, hwm = proc_figures(proc.pid)
    stop(proc)
    print("startup_cpu_ms %.1f idle_cpu_ms %.1f over %ds; rss_kib %d peak_rss_kib %d" %
          (cpu0, cpu1 - cpu0, seconds, rss, hwm))


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "startup":
        startup(int(sys.argv[2]), sys.argv[3:])
    elif what == "keylatency":
        keylatency(int(sys.argv[2]), sys.argv[3])
    elif what == "idle":
        idle(int(sys.argv[2]), sys.argv[3:])
    else:
        sys.exit(__doc__)
