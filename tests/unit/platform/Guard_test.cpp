// Exceptions thrown by handlers that C code calls (X events, posted calls, timer ticks,
// D-Bus methods and property reads) are logged, and the loop serves what comes next.
#include "platform/Guard.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Timer.h"
#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/XConnection.h"

namespace {

// The sink lambda captures nothing, so lines go here rather than into the capture object. Every
// TLogCapture shares this list and empties it when constructed, so two must not overlap.
std::vector<std::string> gLines;

// Collects the log for the scope (at the level the environment gives).
struct TLogCapture {
  TLogCapture() {
    gLines.clear();
    SetLogSink([](TLogLevel, const char* Line) { gLines.emplace_back(Line); });
  }
  // With a null sink, lines go to stderr again; the end of the Log test depends on that.
  ~TLogCapture() { SetLogSink(nullptr); }
  int Count(const std::string& Text) const {
    int n = 0;
    // Each line adds 0 or 1, so this counts matching lines, not occurrences: a line holding Text
    // twice still counts once.
    for (const std::string& l : gLines) n += l.find(Text) != std::string::npos;
    return n;
  }
};

// Drives the default main context from the test's own thread until Done holds, and returns false
// after about 2 seconds, so that a loop that stopped serving fails the test instead of hanging it.
template <typename F>
bool RunUntil(F Done) {
  const gint64 until = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (!Done()) {
    if (g_get_monotonic_time() > until) return false;
    // FALSE makes the iteration return at once when nothing is pending; a blocking one could sleep
    // past the deadline without looking at Done again.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

}  // namespace

TEST(Log, LevelComesFromTheEnvironmentAndLinesArePrefixed) {
  struct TCase {
    const char* Value;  // nullptr: unset
    bool Info, Debug;
  };
  // Errors and warnings are expected at every level. "info" adds the info line, while "1" and
  // "debug" add both. The variable changes between rounds of one process, so a level read only
  // once at start would fail here.
  for (const TCase& c : {TCase{nullptr, false, false}, TCase{"0", false, false}, TCase{"info", true, false},
                         TCase{"1", true, true}, TCase{"debug", true, true}}) {
    if (c.Value)
      setenv("GLOWDOCK_DEBUG", c.Value, 1);
    else
      unsetenv("GLOWDOCK_DEBUG");
    TLogCapture log;
    LogError("e %d", 1);
    LogWarning("w %s", "x");
    LogInfo("info line");
    LogDebug("debug line");
    const std::string name = c.Value ? c.Value : "unset";
    EXPECT_EQ(log.Count("e 1"), 1) << name;
    EXPECT_EQ(log.Count("w x"), 1) << name;
    EXPECT_EQ(log.Count("info line"), c.Info ? 1 : 0) << name;
    EXPECT_EQ(log.Count("debug line"), c.Debug ? 1 : 0) << name;
  }
  unsetenv("GLOWDOCK_DEBUG");
  SetLogSink(nullptr);
  // Capturing has to start before the warning is written. The exact comparison below also fixes
  // the program prefix and the single newline at the end.
  testing::internal::CaptureStderr();
  LogWarning("Reading %s failed", "/tmp/x.ini");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "glowdock: Reading /tmp/x.ini failed\n");
}

TEST(Guard, ThrowingXEventHandlerIsLoggedAndTheNextEventStillHandled) {
  TLogCapture log;
  int handled = 0;
  // Registered along with a working handler and dispatched twice: handled must reach 2, so a throw
  // may not keep the event from the other handler, and two log lines show that the throwing
  // handler stays registered.
  const int bad = XConnection::AddEventHandler([](const xcb_generic_event_t&) { throw std::runtime_error("bad event"); });
  const int good = XConnection::AddEventHandler([&](const xcb_generic_event_t&) { ++handled; });
  xcb_generic_event_t e{};
  e.response_type = XCB_EXPOSE;
  XConnection::Dispatch(e);
  XConnection::Dispatch(e);
  XConnection::RemoveEventHandler(bad);
  // This handler refers to the local counter, so it must be gone before the test returns.
  XConnection::RemoveEventHandler(good);
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(log.Count("X event handler failed: bad event"), 2);
}

TEST(Guard, ThrowingPostedCallAndTimerTickAreLoggedAndTheLoopRunsOn) {
  TLogCapture log;
  bool after = false;
  MainLoop::Post([] { throw std::runtime_error("bad post"); });
  // An int has no what(), so the log can only say "unknown exception".
  MainLoop::Post([] { throw 42; });
  // Posted last: once it has run, both throwing calls are behind it and their log lines can be
  // counted.
  MainLoop::Post([&] { after = true; });
  EXPECT_TRUE(RunUntil([&] { return after; }));
  EXPECT_EQ(log.Count("Posted call failed: bad post"), 1);
  EXPECT_EQ(log.Count("Posted call failed: unknown exception"), 1);

  int ticks = 0;
  // Declared after the counter, so it is destroyed before the variable its handler refers to.
  TTimer timer;
  timer.SetInterval(1);
  timer.SetOnTimer([&](TObject*) {
    // Counted before the throw, otherwise the wait for three ticks would never end.
    ++ticks;
    throw std::runtime_error("bad tick");
  });
  EXPECT_TRUE(RunUntil([&] { return ticks >= 3; }));  // the timer keeps ticking
  EXPECT_GE(log.Count("Timer tick failed: bad tick"), 3);
}

namespace {

// An icon whose handlers throw while Throw is set.
class TThrowingIcon : public ITrayItemOwner {
public:
  // Affects only Name and MouseUp; the test clears it to let the same icon work normally.
  bool Throw = true;
  std::vector<TMouseButton> Clicks;
  const std::string& Name() const override {
    if (Throw) throw std::runtime_error("no name");
    return FName;
  }
  TTrayPixmap PixmapForSize(int) const override { return {}; }
  std::string EffectiveHint() const override { return "hint"; }
  void MouseUp(TMouseButton Button, int, int) override {
    if (Throw) throw std::runtime_error("bad click");
    // Reached only when nothing was thrown, so a failed click leaves no entry.
    Clicks.push_back(Button);
  }
  std::string ItemTitle() const override { return "Glowdock"; }
  int ItemDpi() const override { return 96; }
  bool ShowItemTooltip(const std::string&, TPoint) override { return false; }
  void HideItemTooltip() override {}

private:
  std::string FName = "guard";
};

// Calls a method of the item without blocking the loop that serves it; the error text
// (empty on success) goes to Error.
GVariant* Call(GDBusConnection* C, const std::string& Dest, const char* Iface, const char* Method, GVariant* Params,
               std::string& Error) {
  // Carries the result from the callback, which gets only a plain pointer, back to the waiting
  // function.
  struct TState {
    bool Done = false;
    GVariant* Reply = nullptr;
    std::string Error;
  } st;
  g_dbus_connection_call(
      C, Dest.c_str(), "/StatusNotifierItem", Iface, Method, Params, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
      [](GObject* S, GAsyncResult* R, gpointer P) {
        auto* st = static_cast<TState*>(P);
        GError* e = nullptr;
        st->Reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(S), R, &e);
        // The message is copied into a string before g_clear_error frees it.
        st->Error = e ? e->message : "";
        g_clear_error(&e);
        st->Done = true;
      },
      &st);
  RunUntil([&] { return st.Done; });
  Error = st.Error;
  // Null after an error; otherwise the caller owns the reply and has to unref it.
  return st.Reply;
}

}  // namespace

TEST(Guard, ThrowingDBusMethodAndPropertyAreLoggedAndTheNextCallServed) {
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  // Starts a private bus daemon and points the session bus address at it, so this must come before
  // the item connects.
  g_test_dbus_up(bus);
  {
    TLogCapture log;
    TThrowingIcon icon;
    TStatusNotifierItem item(icon);
    ASSERT_FALSE(item.BusName().empty());
    // A separate client connection, so the calls travel over the bus as those of another program
    // would.
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(
        g_test_dbus_get_bus_address(bus),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    std::string error;

    // The click handler throws after the call was answered: the caller sees success.
    GVariant* r = Call(c, item.BusName(), "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 1, 2), error);
    EXPECT_NE(r, nullptr) << error;
    if (r) g_variant_unref(r);
    EXPECT_EQ(log.Count("Tray item method call failed: bad click"), 1);

    // A property whose reader throws is an error reply, not a lost call.
    r = Call(c, item.BusName(), "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Id"), error);
    EXPECT_EQ(r, nullptr);
    // The caller is told which property failed, while the text of the exception, "no name", is
    // looked for in the log.
    EXPECT_NE(error.find("Reading Id failed"), std::string::npos) << error;
    EXPECT_EQ(log.Count("Tray item property read failed: no name"), 1);

    // The item still serves the next calls.
    icon.Throw = false;
    r = Call(c, item.BusName(), "org.kde.StatusNotifierItem", "SecondaryActivate", g_variant_new("(ii)", 1, 2),
             error);
    EXPECT_NE(r, nullptr) << error;
    if (r) g_variant_unref(r);
    // SecondaryActivate arrives as a middle click. Exactly one entry is expected, since the
    // earlier Activate threw before it was recorded.
    EXPECT_EQ(icon.Clicks, std::vector<TMouseButton>{TMouseButton::mbMiddle});
    r = Call(c, item.BusName(), "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Id"), error);
    ASSERT_NE(r, nullptr) << error;
    GVariant* v = nullptr;
    // Get wraps the property value in a variant, hence "(v)". The unpacked value is a reference of
    // its own and is released separately from the reply.
    g_variant_get(r, "(v)", &v);
    // The prefix "glowdock-" followed by the icon's Name(), "guard".
    EXPECT_STREQ(g_variant_get_string(v, nullptr), "glowdock-guard");
    g_variant_unref(v);
    g_variant_unref(r);

    g_dbus_connection_close_sync(c, nullptr, nullptr);
    g_object_unref(c);
  }
  // The inner scope has ended by now, so the item and the client connection are gone before the
  // daemon stops.
  g_test_dbus_down(bus);
  g_object_unref(bus);
}
