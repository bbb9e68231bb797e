#!/usr/bin/python3
"""Tray measurements inside a running desktop session (DISPLAY and the session bus set).

  tray-perf.py startup RUNS CMD...     ms from exec to the first change of the panel's pixels
  tray-perf.py keylatency N ID         ms from a Caps Lock press (XTest) to the item's
                                       NewIcon signal and to its new IconPixmap
  tray-perf.py upowerlatency N ID      ms from a Percentage change of the fake UPower to the
                                       item's NewIcon signal
  tray-perf.py newicons SECONDS ID     NewIcon and NewToolTip signals of the item while the
                                       fake UPower's time estimate changes every second
  tray-perf.py idle SECONDS CMD...     wakeups, CPU ms, RSS and PSS of CMD (every thread) over
                                       SECONDS of idling, 10 s after start; wakeups per thread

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
    """CPU ms and wakeups summed over every thread, and per thread name; RSS and PSS in KiB."""
    # schedstat counts nanoseconds on the CPU and how often the thread was put on it (each
    # time it woke); stat's clock ticks (10 ms) are too coarse for an idle process.
    cpu_ns = runs = 0
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                ns, _, count = (int(x) for x in f.read().split()[:3])
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
        except OSError:
            continue  # the thread ended meanwhile
        cpu_ns += ns
        runs += count
        threads[tid] = (name, count)
    rss = pss = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith("Pss:"):
                pss = int(line.split()[1])
    return cpu_ns / 1e6, runs, rss, pss, threads


def idle(seconds, cmd):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(10)
    cpu0, runs0, _, _, threads0 = proc_figures(proc.pid)
    time.sleep(seconds)
    cpu1, runs1, rss, pss, threads1 = proc_figures(proc.pid)
    stop(proc)
    per_thread = {}
    for tid, (name, count) in threads1.items():
        woke = count - threads0.get(tid, (name, 0))[1]
        if woke:
            per_thread[name] = per_thread.get(name, 0) + woke
    detail = " ".join("%s=%d" % kv for kv in sorted(per_thread.items())) or "-"
    print("wakeups %d cpu_ms %.1f over %ds; rss_kib %d pss_kib %d; wakeups by thread: %s" %
          (runs1 - runs0, cpu1 - cpu0, seconds, rss, pss, detail))


def session_bus():
    from gi.repository import Gio
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def item_name(bus, item_id):
    from gi.repository import Gio, GLib

    def prop(dest, path, iface, name):
        r = bus.call_sync(dest, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (iface, name)),
                          None, Gio.DBusCallFlags.NONE, 2000, None)
        return r.unpack()[0]

    for entry in prop("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                      "RegisteredStatusNotifierItems"):
        name = entry.split("/", 1)[0]
        if prop(name, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Id") == item_id:
            return name
    sys.exit("no item " + item_id)


def fake_upower_set(values):
    """Changes the fake UPower's display device (values: name -> GLib.Variant)."""
    from gi.repository import Gio, GLib
    system = Gio.DBusConnection.new_for_address_sync(
        os.environ["DBUS_SYSTEM_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    system.call_sync("org.freedesktop.UPower", "/org/freedesktop/UPower/devices/DisplayDevice",
                     "org.glowdock.FakeUPower", "Set", GLib.Variant("(a{sv})", (values,)), None,
                     Gio.DBusCallFlags.NONE, 2000, None)
    system.close_sync(None)


def count_signals(bus, dest, names):
    from gi.repository import Gio
    counts = {n: 0 for n in names}
    stamps = {n: None for n in names}

    def on_signal(_c, _s, _p, _i, name, _params):
        counts[name] += 1
        if stamps[name] is None:
            stamps[name] = time.monotonic()

    for n in names:
        bus.signal_subscribe(dest, "org.kde.StatusNotifierItem", n, "/StatusNotifierItem", None,
                             Gio.DBusSignalFlags.NONE, on_signal)
    return counts, stamps


def pump(ctx, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ctx.iteration(False)
        time.sleep(0.0002)


def upowerlatency(count, item_id):
    from gi.repository import GLib
    bus = session_bus()
    dest = item_name(bus, item_id)
    ctx = GLib.MainContext.default()
    counts, stamps = count_signals(bus, dest, ["NewIcon"])
    pump(ctx, 0.3)
    figures = []
    for i in range(count):
        stamps["NewIcon"] = None
        percent = 80.0 - (i % 40)  # a new percentage every time: a new picture
        t0 = time.monotonic()
        fake_upower_set({"Percentage": GLib.Variant("d", percent)})
        while stamps["NewIcon"] is None and time.monotonic() - t0 < 2:
            ctx.iteration(False)
            time.sleep(0.0002)
        if stamps["NewIcon"] is not None:
            figures.append((stamps["NewIcon"] - t0) * 1000)
        pump(ctx, 0.2 + (i % 7) * 0.013)
    if not figures:
        sys.exit("no NewIcon after any change")
    print("upower_to_newicon_ms median %.1f max %.1f; changes %d/%d" %
          (statistics.median(figures), max(figures), len(figures), count))


def newicons(seconds, item_id):
    from gi.repository import GLib
    bus = session_bus()
    dest = item_name(bus, item_id)
    ctx = GLib.MainContext.default()
    counts, _ = count_signals(bus, dest, ["NewIcon", "NewToolTip"])
    pump(ctx, 0.3)
    for i in range(seconds):
        # A laptop's estimate moves every second while the percentage stays put.
        fake_upower_set({"TimeToEmpty": GLib.Variant("x", 7500 - 37 * (i + 1))})
        pump(ctx, 1.0)
    print("newicon %d newtooltip %d over %d time-estimate changes" % (counts["NewIcon"], counts["NewToolTip"], seconds))


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "startup":
        startup(int(sys.argv[2]), sys.argv[3:])
    elif what == "keylatency":
        keylatency(int(sys.argv[2]), sys.argv[3])
    elif what == "idle":
        idle(int(sys.argv[2]), sys.argv[3:])
    elif what == "upowerlatency":
        upowerlatency(int(sys.argv[2]), sys.argv[3])
    elif what == "newicons":
        newicons(int(sys.argv[2]), sys.argv[3])
    else:
        sys.exit(__doc__)
