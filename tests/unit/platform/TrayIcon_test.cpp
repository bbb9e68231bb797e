// Tray icons against a private session bus with a watcher and a notification server of
// the test's own: what a panel reads and calls is what the application set.
#include "forms/TrayIcon.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "BuildInfo.h"
#include "platform/MainLoop.h"
#include "platform/linux/XConnection.h"

namespace {

GTestDBus* gBus = nullptr;

// Runs the main loop until Done() or about two seconds have passed.
template <typename F>
bool RunUntil(F Done, gint64 Limit = 2 * G_USEC_PER_SEC) {
  gint64 until = g_get_monotonic_time() + Limit;
  while (!Done()) {
    if (g_get_monotonic_time() > until) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

// A subscription's match rule reaches the bus asynchronously; a call to the bus on the
// same connection returns only after the rule is in place, so no signal is missed.
void AwaitMatchRules(GDBusConnection* C) {
  if (GVariant* r = g_dbus_connection_call_sync(C, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr))
    g_variant_unref(r);
}

// Lets pending bus traffic arrive.
void Settle() { RunUntil([] { return false; }, 150 * 1000); }

GDBusConnection* NewConnection() {
  return g_dbus_connection_new_for_address_sync(
      g_test_dbus_get_bus_address(gBus),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

// The error of the last failed Call, for the failure message.
std::string gLastCallError;

// Calls a method without blocking the loop that serves the item; null on error.
GVariant* Call(GDBusConnection* C, const std::string& Dest, const char* Path, const char* Iface, const char* Method,
               GVariant* Params) {
  struct TState {
    bool Done = false;
    GVariant* Reply = nullptr;
  } st;
  g_dbus_connection_call(
      C, Dest.c_str(), Path, Iface, Method, Params, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
      [](GObject* S, GAsyncResult* R, gpointer P) {
        auto* st = static_cast<TState*>(P);
        GError* e = nullptr;
        st->Reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(S), R, &e);
        gLastCallError = e ? e->message : "";
        g_clear_error(&e);
        st->Done = true;
      },
      &st);
  RunUntil([&] { return st.Done; });
  return st.Reply;
}

// One property of an item, unboxed; the caller unrefs it.
GVariant* ItemProperty(GDBusConnection* C, const std::string& Item, const char* Name) {
  GVariant* r = Call(C, Item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", "org.kde.StatusNotifierItem", Name));
  if (!r) return nullptr;
  GVariant* v = nullptr;
  g_variant_get(r, "(v)", &v);
  g_variant_unref(r);
  return v;
}

std::string StringProperty(GDBusConnection* C, const std::string& Item, const char* Name) {
  GVariant* v = ItemProperty(C, Item, Name);
  if (!v) return "<error>";
  std::string s = g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH)
                      ? g_variant_get_string(v, nullptr)
                      : g_variant_print(v, FALSE);
  g_variant_unref(v);
  return s;
}

std::string TooltipTitle(GDBusConnection* C, const std::string& Item) {
  GVariant* v = ItemProperty(C, Item, "ToolTip");
  if (!v) return "<error>";
  const gchar* title = nullptr;
  g_variant_get_child(v, 2, "&s", &title);
  std::string s = title;
  g_variant_unref(v);
  return s;
}

bool HasOwner(GDBusConnection* C, const std::string& Name) {
  GVariant* r = Call(C, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                     g_variant_new("(s)", Name.c_str()));
  gboolean has = FALSE;
  if (r) g_variant_get(r, "(b)", &has), g_variant_unref(r);
  return has;
}

// A service on its own connection that owns Name and records calls to it.
class TFakeService {
public:
  TFakeService(const char* Name, const char* Path, const char* Xml) : FName(Name) {
    FConn = NewConnection();
    FNode = g_dbus_node_info_new_for_xml(Xml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method, GVariant* Params,
           GDBusMethodInvocation* Inv, gpointer Self) {
          auto* self = static_cast<TFakeService*>(Self);
          self->Calls.emplace_back(Method, g_variant_ref(Params));
          if (std::string(Method) == "Notify")
            g_dbus_method_invocation_return_value(Inv, g_variant_new("(u)", 7u));
          else
            g_dbus_method_invocation_return_value(Inv, nullptr);
        },
        nullptr, nullptr, {}};
    FObject = g_dbus_connection_register_object(FConn, Path, FNode->interfaces[0], &vtable, this, nullptr, nullptr);
    GVariant* r = g_dbus_connection_call_sync(FConn, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", Name, 4u),
                                              nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (r) g_variant_unref(r);
  }
  ~TFakeService() {
    for (auto& c : Calls) g_variant_unref(c.second);
    // Calls already queued for the object must not reach it once it is gone.
    g_dbus_connection_unregister_object(FConn, FObject);
    g_dbus_connection_close_sync(FConn, nullptr, nullptr);
    g_object_unref(FConn);
    g_dbus_node_info_unref(FNode);
  }
  std::vector<std::string> Registered() const {
    std::vector<std::string> out;
    for (auto& [m, p] : Calls)
      if (m == "RegisterStatusNotifierItem") {
        const gchar* name = nullptr;
        g_variant_get_child(p, 0, "&s", &name);
        out.push_back(name);
      }
    return out;
  }
  std::vector<std::pair<std::string, GVariant*>> Calls;

private:
  std::string FName;
  GDBusConnection* FConn = nullptr;
  GDBusNodeInfo* FNode = nullptr;
  guint FObject = 0;
};

constexpr const char* kWatcherXml = R"xml(<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method></interface></node>)xml";
constexpr const char* kNotifyXml = R"xml(<node><interface name="org.freedesktop.Notifications">
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
  <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
  <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
  </interface></node>)xml";

std::unique_ptr<TFakeService> NewWatcher() {
  return std::make_unique<TFakeService>("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", kWatcherXml);
}

TTrayPixmap Solid(int Size, std::uint32_t Argb) {
  return TTrayPixmap{Size, Size, std::vector<std::uint32_t>(std::size_t(Size) * Size, Argb)};
}

class TrayIconBus : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Only the bus: no X tray must take part, whatever display the developer has.
    if (const char* d = std::getenv("DISPLAY")) FDisplay = d;
    unsetenv("DISPLAY");
    XConnection::Close();
    if (!gBus) {
      gBus = g_test_dbus_new(G_TEST_DBUS_NONE);
      g_test_dbus_up(gBus);
    }
  }
  static void TearDownTestSuite() {
    if (!FDisplay.empty()) setenv("DISPLAY", FDisplay.c_str(), 1);
  }
  void SetUp() override {
    // This watcher reads no item, like a host would: joining icons need not wait long.
    TTrayIcon::SetJoinWait(20);
    FClient = NewConnection();
    FWatcher = NewWatcher();
    // The tray follows the watcher's arrival through the loop.
    Settle();
  }
  void TearDown() override {
    FWatcher.reset();
    g_object_unref(FClient);
    Settle();
  }
  // Waits for the next registration with the watcher and returns its bus name.
  std::string NextRegistered(std::size_t Count) {
    RunUntil([&] { return FWatcher->Registered().size() >= Count; });
    auto r = FWatcher->Registered();
    return r.size() >= Count ? r[Count - 1] : "";
  }

  static inline std::string FDisplay;
  GDBusConnection* FClient = nullptr;
  std::unique_ptr<TFakeService> FWatcher;
};

TEST_F(TrayIconBus, ShownIconIsAnItemWithTheFixedPropertiesAndItsTooltip) {
  TTrayIcon icon("trayCaps");
  EXPECT_TRUE(FWatcher->Registered().empty()) << "hidden icons are not registered";
  icon.SetVisible(true);
  std::string item = NextRegistered(1);
  ASSERT_EQ(item.rfind("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-", 0), 0u) << item;

  EXPECT_EQ(StringProperty(FClient, item, "Id"), "glowdock-trayCaps");
  EXPECT_EQ(StringProperty(FClient, item, "Category"), "Hardware");
  EXPECT_EQ(StringProperty(FClient, item, "Status"), "Active");
  EXPECT_EQ(StringProperty(FClient, item, "Title"), "Glowdock");
  EXPECT_EQ(StringProperty(FClient, item, "Menu"), "/NO_DBUSMENU");
  EXPECT_EQ(StringProperty(FClient, item, "ItemIsMenu"), "false");
  EXPECT_EQ(TooltipTitle(FClient, item), "Glowdock") << "no hint yet: the application title";

  int tooltipSignals = 0;
  guint sub = g_dbus_connection_signal_subscribe(
      FClient, item.c_str(), "org.kde.StatusNotifierItem", "NewToolTip", "/StatusNotifierItem", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                                   gpointer N) { ++*static_cast<int*>(N); },
      &tooltipSignals, nullptr);
  AwaitMatchRules(FClient);
  icon.SetHint("Caps Lock: Off\r\nNum Lock: On\r\nScroll Lock: Off");
  icon.SetHint("Caps Lock: Off\r\nNum Lock: On\r\nScroll Lock: Off");  // the same again: nothing
  EXPECT_TRUE(RunUntil([&] { return tooltipSignals >= 1; }));
  Settle();
  EXPECT_EQ(tooltipSignals, 1);
  EXPECT_EQ(TooltipTitle(FClient, item), "Caps Lock: Off\nNum Lock: On\nScroll Lock: Off");
  EXPECT_EQ(icon.Hint(), "Caps Lock: Off\r\nNum Lock: On\r\nScroll Lock: Off") << "the property keeps the text as set";
  g_dbus_connection_signal_unsubscribe(FClient, sub);

  // A title of its own names the item; the change is announced.
  int titleSignals = 0;
  sub = g_dbus_connection_signal_subscribe(
      FClient, item.c_str(), "org.kde.StatusNotifierItem", "NewTitle", "/StatusNotifierItem", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                                   gpointer N) { ++*static_cast<int*>(N); },
      &titleSignals, nullptr);
  AwaitMatchRules(FClient);
  icon.SetTitle("Glowdock Caps Lock");
  EXPECT_TRUE(RunUntil([&] { return titleSignals >= 1; }));
  EXPECT_EQ(StringProperty(FClient, item, "Title"), "Glowdock Caps Lock");
  EXPECT_EQ(TooltipTitle(FClient, item), "Caps Lock: Off\nNum Lock: On\nScroll Lock: Off") << "the tooltip stays";
  g_dbus_connection_signal_unsubscribe(FClient, sub);
}

TEST_F(TrayIconBus, IconPixmapsAreExactSizesInNetworkByteOrder) {
  std::vector<int> asked;
  TTrayIcon icon("TrayIcon1");
  icon.SetIcon({Solid(16, 0x80FF0000u)}, [&](int Size) {
    asked.push_back(Size);
    return Solid(Size, 0x80FF0000u);
  });
  icon.SetVisible(true);
  std::string item = NextRegistered(1);
  GVariant* v = ItemProperty(FClient, item, "IconPixmap");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(g_variant_n_children(v), 2u);
  int expectSizes[] = {16, 22};
  for (std::size_t i = 0; i < 2; ++i) {
    gint32 w = 0, h = 0;
    GVariant* bytes = nullptr;
    g_variant_get_child(v, i, "(ii@ay)", &w, &h, &bytes);
    EXPECT_EQ(w, expectSizes[i]);
    EXPECT_EQ(h, expectSizes[i]);
    gsize n = 0;
    auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &n, 1));
    ASSERT_EQ(n, std::size_t(w) * h * 4);
    EXPECT_EQ((std::vector<int>{data[0], data[1], data[2], data[3]}), (std::vector<int>{0x80, 0xFF, 0, 0}))
        << "A, R, G, B with straight alpha";
    g_variant_unref(bytes);
  }
  g_variant_unref(v);
  EXPECT_EQ(asked, (std::vector<int>{22})) << "the 16-pixel picture is already made";

  // A new picture is announced; hosts read it again and get the new pixels.
  int newIcon = 0;
  guint sub = g_dbus_connection_signal_subscribe(
      FClient, item.c_str(), "org.kde.StatusNotifierItem", "NewIcon", "/StatusNotifierItem", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                                   gpointer N) { ++*static_cast<int*>(N); },
      &newIcon, nullptr);
  AwaitMatchRules(FClient);
  icon.SetIcon({Solid(32, 0xFF00FF00u)});  // no renderer: the one image, scaled
  EXPECT_TRUE(RunUntil([&] { return newIcon == 1; }));
  v = ItemProperty(FClient, item, "IconPixmap");
  ASSERT_NE(v, nullptr);
  GVariant* bytes = nullptr;
  gint32 w = 0, h = 0;
  g_variant_get_child(v, 1, "(ii@ay)", &w, &h, &bytes);
  EXPECT_EQ(w, 22);
  gsize n = 0;
  auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &n, 1));
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(data[2], 0xFF);
  g_variant_unref(bytes);
  g_variant_unref(v);

  // The same pixels again are no new picture; the next different one is announced alone
  // (signals arrive in order, so a second one would have come before it).
  icon.SetIcon({Solid(32, 0xFF00FF00u)});
  icon.SetIcon({Solid(32, 0xFF00FF00u)});
  icon.SetIcon({Solid(32, 0xFF0000FFu)});
  // A call's answer comes after every signal sent before it: once it is here, all are.
  if (GVariant* tip = ItemProperty(FClient, item, "ToolTip")) g_variant_unref(tip);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(newIcon, 2);
  g_dbus_connection_signal_unsubscribe(FClient, sub);
}

TEST_F(TrayIconBus, IconWithoutImageShowsTheApplicationIcon) {
  TTrayIcon::SetApplicationIcon({Solid(48, 0xFF0000FFu)});
  TTrayIcon icon("trayDefault");
  icon.SetVisible(true);
  TTrayPixmap p = icon.PixmapForSize(22);
  ASSERT_EQ(p.Width, 22);
  EXPECT_EQ(p.Pixels[0], 0xFF0000FFu);
  icon.SetIcon({Solid(16, 0xFFFF0000u)});
  EXPECT_EQ(icon.PixmapForSize(22).Pixels[0], 0xFFFF0000u);
  icon.ClearIcon();
  EXPECT_EQ(icon.PixmapForSize(22).Pixels[0], 0xFF0000FFu);
  TTrayIcon::SetApplicationIcon({});
}

TEST_F(TrayIconBus, HostCallsArriveAsMouseUpWithTheirButton) {
  TTrayIcon icon("trayNum");
  std::vector<std::string> seen;
  icon.OnMouseUp = [&](TObject* Sender, TMouseButton B, TShiftState, int X, int Y) {
    EXPECT_EQ(Sender, &icon);
    seen.push_back(std::to_string(int(B)) + "@" + std::to_string(X) + "," + std::to_string(Y));
    icon.SetVisible(false);  // a handler may take the icon off the panel
  };
  const std::pair<const char*, TMouseButton> cases[] = {
      {"Activate", TMouseButton::mbLeft},
      {"SecondaryActivate", TMouseButton::mbMiddle},
      {"ContextMenu", TMouseButton::mbRight},
  };
  std::size_t n = 0;
  for (auto [method, button] : cases) {
    icon.SetVisible(true);
    std::string item = NextRegistered(++n);
    GVariant* r = Call(FClient, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
                       g_variant_new("(ii)", 100, 7));
    ASSERT_NE(r, nullptr) << method << " on " << item << ": " << gLastCallError;
    g_variant_unref(r);
    ASSERT_TRUE(RunUntil([&] { return seen.size() == n; })) << method;
    EXPECT_EQ(seen.back(), std::to_string(int(button)) + "@100,7") << method;
    EXPECT_TRUE(RunUntil([&] { return !HasOwner(FClient, item); })) << "hidden: its name is gone";
  }
}

// Panels place each arrival first: icons register from the highest position down, and a
// newcomer is followed again by the shown icons that stand left of it.
TEST_F(TrayIconBus, IconsRegisterFromTheHighestPositionDown) {
  TTrayIcon battery("battery", 3), caps("caps", 0), num("num", 1), scroll("scroll", 2);
  auto ids = [&](std::size_t From) {
    Settle();
    std::string out;
    auto reg = FWatcher->Registered();
    for (std::size_t i = From; i < reg.size(); ++i) out += StringProperty(FClient, reg[i], "Id") + " ";
    return out;
  };
  battery.SetVisible(true);
  caps.SetVisible(true);
  scroll.SetVisible(true);
  NextRegistered(3);
  EXPECT_EQ(ids(0), "glowdock-battery glowdock-scroll glowdock-caps ");

  num.SetVisible(true);  // Num comes later: Caps must stay left of it
  NextRegistered(5);
  EXPECT_EQ(ids(3), "glowdock-num glowdock-caps ");

  caps.SetVisible(false);
  caps.SetVisible(true);  // the lowest position: nothing else moves
  NextRegistered(6);
  EXPECT_EQ(ids(5), "glowdock-caps ");
}

// A host places an item once it has read it, and reads them in parallel: the next icon
// joins only after the host has read the picture of the one before.
TEST_F(TrayIconBus, NextIconJoinsOnceTheHostHasReadThePreviousOne) {
  TTrayIcon::SetJoinWait(60 * 1000);  // no way on but the read
  TTrayIcon battery("battery", 3), caps("caps", 0);
  battery.SetVisible(true);
  caps.SetVisible(true);
  const std::string first = NextRegistered(1);
  Settle();
  EXPECT_EQ(FWatcher->Registered().size(), 1u) << "the second joined before the first was read";
  EXPECT_EQ(StringProperty(FClient, first, "Id"), "glowdock-battery");
  EXPECT_EQ(FWatcher->Registered().size(), 1u) << "reading the Id is not reading the picture";
  if (GVariant* p = ItemProperty(FClient, first, "IconPixmap")) g_variant_unref(p);
  EXPECT_EQ(StringProperty(FClient, NextRegistered(2), "Id"), "glowdock-caps");

  // Hiding the awaited icon lets the queue go on.
  TTrayIcon num("num", 1), scroll("scroll", 2);
  num.SetVisible(true);
  scroll.SetVisible(true);
  const std::string third = NextRegistered(3);
  ASSERT_EQ(StringProperty(FClient, third, "Id"), "glowdock-scroll");
  Settle();
  scroll.SetVisible(false);
  EXPECT_EQ(StringProperty(FClient, NextRegistered(4), "Id"), "glowdock-num");
}

TEST_F(TrayIconBus, NewWatcherGetsTheShownIconsInTheOrderTheyWereShown) {
  TTrayIcon a("a"), b("b"), c("c");
  b.SetVisible(true);
  a.SetVisible(true);
  c.SetVisible(true);
  c.SetVisible(false);
  NextRegistered(2);

  FWatcher.reset();  // the panel goes
  Settle();
  FWatcher = NewWatcher();  // and comes back
  ASSERT_TRUE(RunUntil([&] { return FWatcher->Registered().size() >= 2; }));
  Settle();
  auto reg = FWatcher->Registered();
  ASSERT_EQ(reg.size(), 2u);
  EXPECT_EQ(StringProperty(FClient, reg[0], "Id"), "glowdock-b");
  EXPECT_EQ(StringProperty(FClient, reg[1], "Id"), "glowdock-a");
}

TEST_F(TrayIconBus, BalloonIsOneNotificationWithTitleTextAndUrgency) {
  TTrayIcon icon("TrayIcon1");
  icon.SetVisible(true);
  icon.SetBalloonHint("Your battery is running low (25%)");
  icon.ShowBalloonHint();  // no server yet: nothing happens, nothing fails
  Settle();

  TFakeService server("org.freedesktop.Notifications", "/org/freedesktop/Notifications", kNotifyXml);
  icon.ShowBalloonHint();
  ASSERT_TRUE(RunUntil([&] { return server.Calls.size() == 1; }));
  const gchar *app = nullptr, *appIcon = nullptr, *summary = nullptr, *body = nullptr;
  guint32 replaces = 1;
  gint32 timeout = 0;
  GVariant* hints = nullptr;
  g_variant_get(server.Calls[0].second, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &appIcon, &summary, &body, nullptr,
                &hints, &timeout);
  const gchar* desktopEntry = nullptr;
  EXPECT_TRUE(g_variant_lookup(hints, "desktop-entry", "&s", &desktopEntry));
  EXPECT_STREQ(desktopEntry, BuildInfo::AppId);
  guchar urgency = 9;
  EXPECT_TRUE(g_variant_lookup(hints, "urgency", "y", &urgency));
  EXPECT_EQ(urgency, 1);  // normal
  g_variant_unref(hints);
  EXPECT_STREQ(app, "Glowdock");
  EXPECT_EQ(replaces, 0u);
  EXPECT_STREQ(appIcon, BuildInfo::AppId);
  EXPECT_STREQ(summary, "Your battery is running low (25%)");
  EXPECT_STREQ(body, "");
  EXPECT_EQ(timeout, 10000);

  // A title is the summary and the hint its text; an error is critical and stays.
  icon.SetBalloonTitle("Your battery is running low (25%)");
  icon.SetBalloonHint("1 hr 30 min remaining");
  icon.SetBalloonFlags(TBalloonFlags::bfError);
  icon.ShowBalloonHint();
  ASSERT_TRUE(RunUntil([&] { return server.Calls.size() == 2; }));
  g_variant_get(server.Calls[1].second, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &appIcon, &summary, &body, nullptr,
                &hints, &timeout);
  EXPECT_TRUE(g_variant_lookup(hints, "urgency", "y", &urgency));
  g_variant_unref(hints);
  EXPECT_STREQ(summary, "Your battery is running low (25%)");
  EXPECT_STREQ(body, "1 hr 30 min remaining");
  EXPECT_EQ(urgency, 2);
  EXPECT_EQ(timeout, 0);

  icon.SetBalloonTitle("");
  icon.SetBalloonHint("");
  icon.ShowBalloonHint();  // empty: nothing to say
  icon.SetBalloonHint("x");
  icon.SetVisible(false);
  icon.ShowBalloonHint();  // hidden: no balloon, as for an icon that is not in the tray
  Settle();
  EXPECT_EQ(server.Calls.size(), 2u);
}

TEST_F(TrayIconBus, HintIsCutTo127Characters) {
  TTrayIcon icon("cut");
  std::string longText;
  for (int i = 0; i < 130; ++i) longText += "\xC3\xA9";  // é, two bytes each
  icon.SetHint(longText);
  EXPECT_EQ(icon.Hint().size(), 127u * 2);
  icon.SetHint("short");
  EXPECT_EQ(icon.Hint(), "short");
  EXPECT_EQ(icon.EffectiveHint(), "short");
  icon.SetHint("");
  EXPECT_EQ(icon.EffectiveHint(), "Glowdock");
}

}  // namespace

namespace {

// The menu's layout as "label|enabled|icon bytes" lines ("-" for a separator), with its revision.
std::vector<std::string> MenuLayout(GDBusConnection* C, const std::string& Item, guint32* Revision = nullptr) {
  GVariant* r = Call(C, Item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                     g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  std::vector<std::string> out;
  if (!r) return {"<no layout: " + gLastCallError + ">"};
  guint32 rev = 0;
  GVariant* layout = nullptr;
  g_variant_get(r, "(u@(ia{sv}av))", &rev, &layout);
  if (Revision) *Revision = rev;
  GVariant* children = g_variant_get_child_value(layout, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    GVariant* boxed = g_variant_get_child_value(children, i);
    GVariant* child = g_variant_get_variant(boxed);
    GVariant* props = g_variant_get_child_value(child, 1);
    const gchar* type = nullptr;
    const gchar* label = "";
    gboolean enabled = TRUE;
    std::string line;
    if (g_variant_lookup(props, "type", "&s", &type) && std::string(type) == "separator") {
      line = "-";
    } else {
      g_variant_lookup(props, "label", "&s", &label);
      g_variant_lookup(props, "enabled", "b", &enabled);
      GVariant* icon = g_variant_lookup_value(props, "icon-data", G_VARIANT_TYPE_BYTESTRING);
      line = std::string(label) + "|" + (enabled ? "on" : "off") + "|" +
             std::to_string(icon ? g_variant_n_children(icon) : 0);
      if (icon) g_variant_unref(icon);
    }
    gint32 id = 0;
    g_variant_get_child(child, 0, "i", &id);
    out.push_back(std::to_string(id) + ":" + line);
    g_variant_unref(props);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(children);
  g_variant_unref(layout);
  g_variant_unref(r);
  return out;
}

bool MenuCall(GDBusConnection* C, const std::string& Item, const char* Method, GVariant* Params,
              GVariant** Reply = nullptr) {
  GVariant* r = Call(C, Item, "/MenuBar", "com.canonical.dbusmenu", Method, Params);
  if (!r) return false;
  if (Reply)
    *Reply = r;
  else
    g_variant_unref(r);
  return true;
}

}  // namespace

TEST_F(TrayIconBus, MenuIsExportedOverTheBusAndChoosingAnEntryRunsIt) {
  TTrayIcon icon("battery");
  std::vector<std::string> clicked;
  std::string exitCaption = "Exit";
  icon.OnGetMenu = [&] {
    std::vector<TTrayMenuItem> items(4);
    items[0] = {"Power_Options", false, true, {1, 2, 3}, [&] { clicked.push_back("power"); }};
    items[1].Separator = true;
    items[2] = {"Settings...", false, false, {}, [&] { clicked.push_back("settings"); }};
    items[3] = {exitCaption, false, true, {}, [&] { clicked.push_back("exit"); }};
    return items;
  };
  icon.SetVisible(true);
  const std::string item = NextRegistered(1);
  EXPECT_EQ(StringProperty(FClient, item, "Menu"), "/MenuBar");

  guint32 rev = 0;
  EXPECT_EQ(MenuLayout(FClient, item, &rev),
            (std::vector<std::string>{"1:Power__Options|on|3", "2:-", "3:Settings...|off|0", "4:Exit|on|0"}));

  // Clicks run the entry after the reply; a disabled entry or a separator runs nothing.
  for (int id : {3, 2, 1, 4})
    EXPECT_TRUE(MenuCall(FClient, item, "Event",
                         g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u)));
  EXPECT_TRUE(RunUntil([&] { return clicked.size() >= 2; }));
  Settle();
  EXPECT_EQ(clicked, (std::vector<std::string>{"power", "exit"}));
  EXPECT_FALSE(MenuCall(FClient, item, "Event", g_variant_new("(isvu)", 9, "clicked", g_variant_new_int32(0), 0u)))
      << "an unknown item is an error";

  // Before showing, the host asks whether the entries changed; they are built anew.
  GVariant* reply = nullptr;
  ASSERT_TRUE(MenuCall(FClient, item, "AboutToShow", g_variant_new("(i)", 0), &reply));
  EXPECT_EQ(g_variant_print(reply, FALSE), std::string("(false,)"));
  g_variant_unref(reply);
  exitCaption = "Quit";
  ASSERT_TRUE(MenuCall(FClient, item, "AboutToShow", g_variant_new("(i)", 0), &reply));
  EXPECT_EQ(g_variant_print(reply, FALSE), std::string("(true,)"));
  g_variant_unref(reply);
  guint32 rev2 = 0;
  EXPECT_EQ(MenuLayout(FClient, item, &rev2).back(), "4:Quit|on|0");
  EXPECT_GT(rev2, rev);
}


namespace {

long ResidentKb() {
  long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
    std::fclose(f);
  }
  return kb;
}

GVariant* Ints(std::size_t Count, gint32 Id) {
  const std::vector<gint32> ids(Count, Id);
  return g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids.data(), ids.size(), sizeof(gint32));
}

GVariant* Clicks(std::size_t Count, gint32 Id) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(isvu)"));
  for (std::size_t i = 0; i < Count; ++i) g_variant_builder_add(&b, "(isvu)", Id, "clicked", g_variant_new_int32(0), 0u);
  return g_variant_builder_end(&b);
}

}  // namespace

// Requests a host never makes: each is answered at once with an error or a reply the size
// of the menu, the work is done once per call, and the memory they took is given back.
TEST_F(TrayIconBus, MenuRequestsAreBounded) {
  TTrayIcon icon("battery");
  int built = 0, clicks = 0;
  icon.OnGetMenu = [&] {
    ++built;
    std::vector<TTrayMenuItem> items(2);
    items[0] = {"Settings...", false, true, {}, [&] { ++clicks; }};
    items[1] = {"Exit", false, true, {}, [] {}};
    return items;
  };
  icon.SetVisible(true);
  const std::string item = NextRegistered(1);
  const auto noNames = [] { return g_variant_new_strv(nullptr, 0); };
  struct TCase {
    const char* Method;
    std::size_t Size;
    std::function<GVariant*()> Params;
    const char* Error;      // expected error name; null: a reply
    std::size_t Entries;    // entries of the reply's first array
    int Built, Clicks;      // menus built and entries run by the call
  };
  const TCase cases[] = {
      {"GetGroupProperties", 300000, [&] { return g_variant_new("(@ai@as)", Ints(300000, 1), noNames()); },
       "LimitsExceeded", 0, 0, 0},
      {"GetGroupProperties", 1000, [&] { return g_variant_new("(@ai@as)", Ints(1000, 1), noNames()); }, nullptr, 1, 0, 0},
      {"GetGroupProperties", 2, [&] { return g_variant_new("(@ai@as)", Ints(1, 7), noNames()); }, "InvalidArgs", 0, 0, 0},
      {"EventGroup", 100000, [&] { return g_variant_new("(@a(isvu))", Clicks(100000, 1)); }, "LimitsExceeded", 0, 0, 0},
      {"EventGroup", 1000, [&] { return g_variant_new("(@a(isvu))", Clicks(1000, 1)); }, nullptr, 0, 0, 1},
      {"EventGroup", 10, [&] { return g_variant_new("(@a(isvu))", Clicks(10, 9)); }, "InvalidArgs", 0, 0, 0},
      {"AboutToShowGroup", 10000, [&] { return g_variant_new("(@ai)", Ints(10000, 0)); }, "LimitsExceeded", 0, 0, 0},
      {"AboutToShowGroup", 1000, [&] { return g_variant_new("(@ai)", Ints(1000, 0)); }, nullptr, 0, 1, 0},
  };
  // The requests are made first, as flat messages, so that what building them cost on this
  // side does not count.
  std::vector<GVariant*> params;
  for (const TCase& c : cases) {
    GVariant* tree = g_variant_ref_sink(c.Params());
    GBytes* bytes = g_variant_get_data_as_bytes(tree);
    params.push_back(g_variant_ref_sink(g_variant_new_from_bytes(g_variant_get_type(tree), bytes, TRUE)));
    g_bytes_unref(bytes);
    g_variant_unref(tree);
  }
  malloc_trim(0);
  Settle();
  const long before = ResidentKb();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    const int builtBefore = built, clicksBefore = clicks;
    GVariant* reply = nullptr;
    const bool ok = MenuCall(FClient, item, c.Method, params[i], &reply);
    g_variant_unref(params[i]);
    Settle();
    const std::string what = std::string(c.Method) + " of " + std::to_string(c.Size);
    if (c.Error) {
      EXPECT_FALSE(ok) << what;
      EXPECT_NE(gLastCallError.find(c.Error), std::string::npos) << what << ": " << gLastCallError;
    } else {
      ASSERT_TRUE(ok) << what << ": " << gLastCallError;
      GVariant* first = g_variant_get_child_value(reply, 0);
      EXPECT_EQ(g_variant_n_children(first), c.Entries) << what;
      g_variant_unref(first);
      g_variant_unref(reply);
    }
    EXPECT_EQ(built - builtBefore, c.Built) << what;
    EXPECT_EQ(clicks - clicksBefore, c.Clicks) << what;
  }
  const long after = ResidentKb();
  std::printf("resident before the requests %ld kB, after %ld kB\n", before, after);
  // AddressSanitizer pads every allocation and keeps freed ones: its figures say nothing here.
  const char* sanitized = std::getenv("GLOWDOCK_SANITIZED");
  if (!sanitized || std::string_view(sanitized) != "1") {
    EXPECT_LT(after - before, 16 * 1024) << "kept from the requests";
  }
  EXPECT_FALSE(MenuLayout(FClient, item).empty()) << "the menu still answers";
}
