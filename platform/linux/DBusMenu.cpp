/*
 * Serves one tray menu on D-Bus from FItems, the list last taken from the provider. GDBus enters
 * through MethodCall, which hands the request to Call; Call checks the ids, answers, and builds
 * replies with Layout and ItemProperties. An item's id is its position in the list, so Refresh,
 * which replaces the list, can change what an id means. Refresh also raises the revision and
 * signals the hosts when something visible changed. Clicks are posted to the main loop and run
 * after the reply.
 */
#include "platform/linux/DBusMenu.h"

#include <algorithm>

#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/linux/GLibHandles.h"
#include "platform/linux/HeapTrim.h"

namespace {

constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// GDBus checks the arguments of a call against these signatures before it runs MethodCall, so Call
// can unpack them with fixed format strings. A signature changed here needs the matching format
// string changed in Call.
constexpr const char* kMenuXml = R"xml(<node>
 <interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
   <arg type="i" name="parentId" direction="in"/>
   <arg type="i" name="recursionDepth" direction="in"/>
   <arg type="as" name="propertyNames" direction="in"/>
   <arg type="u" name="revision" direction="out"/>
   <arg type="(ia{sv}av)" name="layout" direction="out"/>
  </method>
  <method name="GetGroupProperties">
   <arg type="ai" name="ids" direction="in"/>
   <arg type="as" name="propertyNames" direction="in"/>
   <arg type="a(ia{sv})" name="properties" direction="out"/>
  </method>
  <method name="GetProperty">
   <arg type="i" name="id" direction="in"/>
   <arg type="s" name="name" direction="in"/>
   <arg type="v" name="value" direction="out"/>
  </method>
  <method name="Event">
   <arg type="i" name="id" direction="in"/>
   <arg type="s" name="eventId" direction="in"/>
   <arg type="v" name="data" direction="in"/>
   <arg type="u" name="timestamp" direction="in"/>
  </method>
  <method name="EventGroup">
   <arg type="a(isvu)" name="events" direction="in"/>
   <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <method name="AboutToShow">
   <arg type="i" name="id" direction="in"/>
   <arg type="b" name="needUpdate" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
   <arg type="ai" name="ids" direction="in"/>
   <arg type="ai" name="updatesNeeded" direction="out"/>
   <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
   <arg type="a(ia{sv})" name="updatedProps"/>
   <arg type="a(ias)" name="removedProps"/>
  </signal>
  <signal name="LayoutUpdated">
   <arg type="u" name="revision"/>
   <arg type="i" name="parent"/>
  </signal>
  <signal name="ItemActivationRequested">
   <arg type="i" name="id"/>
   <arg type="u" name="timestamp"/>
  </signal>
 </interface>
</node>)xml";

// The XML is parsed once and the node is kept for the whole run, because the interface returned is
// a part of it. Null when the XML does not parse.
GDBusInterfaceInfo* MenuInterfaceInfo() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kMenuXml, nullptr);
  return node ? g_dbus_node_info_lookup_interface(node, kMenuInterface) : nullptr;
}

// An underscore marks the access key in a dbusmenu label; a literal one is doubled.
std::string Label(const std::string& Caption) {
  std::string out;
  for (char c : Caption) {
    // "save_as" becomes "save__as", which a host shows with one underscore and no access key.
    if (c == '_') out += '_';
    out += c;
  }
  return out;
}

constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kLimitsExceeded = "org.freedesktop.DBus.Error.LimitsExceeded";

// A request whose message is larger than this hands its memory back to the system once
// answered; glibc would otherwise keep the peak for the rest of the run.
constexpr gsize kLargeRequest = 64u << 10;

// Compares what a host can see. OnClick is left out, so two lists that differ in their handlers
// alone count as equal.
bool SameEntries(const std::vector<TTrayMenuItem>& A, const std::vector<TTrayMenuItem>& B) {
  // Equal sizes also keep B[i] in range below.
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (A[i].Caption != B[i].Caption || A[i].Separator != B[i].Separator || A[i].Enabled != B[i].Enabled ||
        A[i].IconPng != B[i].IconPng)
      return false;
  return true;
}

}  // namespace

// The entries are fetched before the object is registered, so the first request already finds
// them. Both the registration and the signal handler hold this object's address, so it must stay
// where it is until the destructor has removed them.
TDBusMenu::TDBusMenu(GDBusConnection* Connection, const char* Path, TTrayMenuProvider Provider)
    : FConnection(Connection), FPath(Path), FProvider(std::move(Provider)) {
  if (FProvider) FItems = FProvider();
  // The null entry is the property setter; the XML declares its properties as read-only.
  static const GDBusInterfaceVTable vtable = {MethodCall, GetProperty, nullptr, {}};
  GError* error = nullptr;
  FObjectId =
      g_dbus_connection_register_object(FConnection, Path, MenuInterfaceInfo(), &vtable, this, nullptr, &error);
  // FObjectId stays 0 on failure: Exported then says false and the destructor has nothing to
  // unregister.
  if (!FObjectId) LogGError(TLogLevel::llWarning, error, "tray menu: cannot export %s", Path);
  FClosedHandler = g_signal_connect(FConnection, "closed", G_CALLBACK(ConnectionClosed), this);
}

// Both callbacks are taken off the connection here, which is why the connection has to outlive the
// menu.
TDBusMenu::~TDBusMenu() {
  if (FClosedHandler) g_signal_handler_disconnect(FConnection, FClosedHandler);
  if (FObjectId) g_dbus_connection_unregister_object(FConnection, FObjectId);
}

// The bus dropped the connection (a reply it would not carry, a restarted bus): the icons
// are gone from every host and cannot come back on it. The program ends as on a lost
// display, saving its settings, rather than running on without icons.
void TDBusMenu::ConnectionClosed(GDBusConnection*, gboolean RemotePeerVanished, GError* Error, gpointer) {
  if (!RemotePeerVanished) return;  // closed by us
  GuardedCall("session bus loss", [&] {
    LogError("the session bus closed the connection of the tray icons (%s); ending",
             Error ? Error->message : "no reason given");
    MainLoop::RequestEnd(MainLoop::TEndCause::ecBusLost);
  });
}

// Without a provider the list becomes empty, which counts as a change if it had entries before.
bool TDBusMenu::Refresh() {
  std::vector<TTrayMenuItem> items = FProvider ? FProvider() : std::vector<TTrayMenuItem>{};
  // Compared before the move below, which gives the new list away.
  const bool changed = !SameEntries(items, FItems);
  // The handlers are taken even when nothing shows a change: they may hold new state.
  FItems = std::move(items);
  if (changed) {
    // Raised before the signal, so the number sent is the one GetLayout reports from now on: the
    // first change announces 2. Parent 0 in the signal stands for the whole menu.
    ++FRevision;
    g_dbus_connection_emit_signal(FConnection, nullptr, FPath.c_str(), kMenuInterface, "LayoutUpdated",
                                  g_variant_new("(ui)", FRevision, 0), nullptr);
  }
  return changed;
}

// Returns a floating reference, which the caller must sink or hand to another variant. Id must
// have passed ValidId, as it is not checked here: 0 is the root and 3 reads FItems[2].
GVariant* TDBusMenu::ItemProperties(int Id) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
  if (Id == 0) {
    g_variant_builder_add(&b, "{sv}", "children-display", g_variant_new_string("submenu"));
  } else {
    const TTrayMenuItem& item = FItems[static_cast<std::size_t>(Id - 1)];
    if (item.Separator) {
      g_variant_builder_add(&b, "{sv}", "type", g_variant_new_string("separator"));
    } else {
      g_variant_builder_add(&b, "{sv}", "label", g_variant_new_string(Label(item.Caption).c_str()));
      g_variant_builder_add(&b, "{sv}", "enabled", g_variant_new_boolean(item.Enabled));
      // Without an icon the key is left out rather than sent as an empty array.
      if (!item.IconPng.empty())
        g_variant_builder_add(&b, "{sv}", "icon-data",
                              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, item.IconPng.data(),
                                                        item.IconPng.size(), 1));
    }
  }
  return g_variant_builder_end(&b);
}

// Builds the (id, properties, children) triple of one item. The menu is flat, so the nested calls
// pass false and the recursion ends after one level; an item's own children are an empty array.
GVariant* TDBusMenu::Layout(int Id, bool Children) {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  if (Id == 0 && Children)
    for (int i = 1; i <= static_cast<int>(FItems.size()); ++i)
      g_variant_builder_add(&children, "v", Layout(i, false));
  return g_variant_new("(i@a{sv}av)", Id, ItemProperties(Id), &children);
}

// The range starts at 1, so a click on the root, which ValidId lets through, does nothing. The
// posted action holds its own copy of the handler and does not depend on FItems, which a Refresh
// may replace before it runs.
void TDBusMenu::Clicked(int Id) {
  if (Id < 1 || Id > static_cast<int>(FItems.size())) return;
  const TTrayMenuItem& item = FItems[static_cast<std::size_t>(Id - 1)];
  if (item.Separator || !item.Enabled || !item.OnClick) return;
  // After the reply: the action may end the program or free this menu.
  MainLoop::Post([click = item.OnClick] { click(); });
}

// The C entry point for method calls, with the menu passed as user data. A host that got no answer
// would wait for its timeout, so a call that did not reach the end of Call is answered with a
// general error.
void TDBusMenu::MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method,
                           GVariant* Params, GDBusMethodInvocation* Invocation, gpointer Self) {
  auto* self = static_cast<TDBusMenu*>(Self);
  bool answered = false;
  GuardedCall("tray menu call", [&] {
    self->Call(Method, Params, Invocation);
    answered = true;
  });
  if (!answered)
    g_dbus_method_invocation_return_dbus_error(Invocation, "org.freedesktop.DBus.Error.Failed", "internal error");
  // The message is freed once this returns; its pages go back after that.
  if (g_variant_get_size(Params) > kLargeRequest) HeapTrim::WhenIdle();
}

// The ids of a request, each once, in their first order; false (answered with an error)
// when there are more than MaxIdsPerCall or, with AllKnown, when one is not an item.
bool TDBusMenu::RequestIds(GVariant* Ids, GDBusMethodInvocation* Invocation, bool AllKnown, std::vector<int>& Out,
                           std::vector<int>* Unknown) {
  const gsize n = g_variant_n_children(Ids);
  // Refused before the ids are looked at: 1024 pass, 1025 do not.
  if (n > MaxIdsPerCall) {
    g_dbus_method_invocation_return_dbus_error(
        Invocation, kLimitsExceeded,
        ("at most " + std::to_string(MaxIdsPerCall) + " ids per call, not " + std::to_string(n)).c_str());
    return false;
  }
  // One flag per valid id, the root included: five items need flags 0 to 5.
  std::vector<bool> seen(FItems.size() + 1);
  gsize count = 0;
  // Points into the variant without a copy, so Ids must stay alive during the loop. An empty array
  // gives a count of 0.
  const gint32* ids = static_cast<const gint32*>(g_variant_get_fixed_array(Ids, &count, sizeof(gint32)));
  for (gsize i = 0; i < count; ++i) {
    const int id = ids[i];
    // Must come before seen is indexed, as the id is whatever the caller sent and may be negative.
    if (!ValidId(id)) {
      if (AllKnown) {
        g_dbus_method_invocation_return_dbus_error(Invocation, kInvalidArgs, ("no menu item " + std::to_string(id)).c_str());
        return false;
      }
      // Unknown ids can be any number and have no flag in seen, so repeats are found by a search,
      // which the limit on ids keeps short.
      if (Unknown && std::find(Unknown->begin(), Unknown->end(), id) == Unknown->end()) Unknown->push_back(id);
      continue;
    }
    // The ids 3, 1, 3 come out as 3, 1.
    if (seen[static_cast<std::size_t>(id)]) continue;
    seen[static_cast<std::size_t>(id)] = true;
    Out.push_back(id);
  }
  return true;
}

// An invocation takes exactly one answer, so a branch returns as soon as it, unknown or RequestIds
// has given one. The strings read with "&s" belong to Params and are not freed here.
void TDBusMenu::Call(const std::string& Method, GVariant* Params, GDBusMethodInvocation* Invocation) {
  auto unknown = [&](int Id) {
    g_dbus_method_invocation_return_dbus_error(Invocation, kInvalidArgs, ("no menu item " + std::to_string(Id)).c_str());
  };
  // The ids are copied into the variant, so the vector may go afterwards.
  auto intArray = [](const std::vector<int>& Ids) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, Ids.data(), Ids.size(), sizeof(gint32));
  };
  if (Method == "GetLayout") {
    gint32 parent = 0, depth = 0;
    // The list of property names is skipped: the reply carries all the properties an item has.
    g_variant_get(Params, "(ii@as)", &parent, &depth, nullptr);
    if (!ValidId(parent)) return unknown(parent);
    // Depth 0 asks for the item alone; any other depth, -1 included, brings the one level of
    // children there is. The revision lets the host match this layout with a LayoutUpdated signal.
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(u@(ia{sv}av))", FRevision, Layout(parent, depth != 0)));
  } else if (Method == "GetGroupProperties") {
    // The reply is one entry per distinct item, so it stays the size of the menu whatever
    // the request repeats.
    const TGVariantPtr idsParam(g_variant_get_child_value(Params, 0));
    std::vector<int> ids;
    // One unknown id refuses the whole request.
    if (!RequestIds(idsParam.get(), Invocation, true, ids, nullptr)) return;
    // An empty request means the whole menu: with three items the ids are 0, 1, 2 and 3.
    if (g_variant_n_children(idsParam.get()) == 0)
      for (int i = 0; i <= static_cast<int>(FItems.size()); ++i) ids.push_back(i);
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("a(ia{sv})"));
    for (int id : ids) g_variant_builder_add(&b, "(i@a{sv})", id, ItemProperties(id));
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(a(ia{sv}))", &b));
  } else if (Method == "GetProperty") {
    gint32 id = 0;
    const gchar* name = nullptr;
    g_variant_get(Params, "(i&s)", &id, &name);
    if (!ValidId(id)) return unknown(id);
    // ItemProperties gives a floating reference; sinking it makes it one that the pointer can
    // release.
    const TGVariantPtr props(g_variant_ref_sink(ItemProperties(id)));
    const TGVariantPtr value(g_variant_lookup_value(props.get(), name, nullptr));
    // A separator has just "type", so asking it for "label" ends here.
    if (!value) return g_dbus_method_invocation_return_dbus_error(Invocation, kInvalidArgs, "no such property");
    // The lookup has unwrapped the value, and the reply type wants it in a variant again. The new
    // variant takes its own reference.
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(@v)", g_variant_new_variant(value.get())));
  } else if (Method == "Event") {
    gint32 id = 0;
    const gchar* event = nullptr;
    g_variant_get(Params, "(i&svu)", &id, &event, nullptr, nullptr);
    if (!ValidId(id)) return unknown(id);
    // An Event has no result, so the answer is empty. Events other than "clicked" are accepted and
    // have no effect.
    g_dbus_method_invocation_return_value(Invocation, nullptr);
    if (std::string(event) == "clicked") Clicked(id);
  } else if (Method == "EventGroup") {
    const TGVariantPtr events(g_variant_get_child_value(Params, 0));
    const gsize n = g_variant_n_children(events.get());
    if (n > MaxIdsPerCall)
      return g_dbus_method_invocation_return_dbus_error(
          Invocation, kLimitsExceeded,
          ("at most " + std::to_string(MaxIdsPerCall) + " events per call, not " + std::to_string(n)).c_str());
    // One click per item and call, however often the call names it.
    std::vector<int> clicked, errors;
    // Counts the events with an unknown id, repeats included, while errors holds each such id
    // once. Two events for id 99 in a five-item menu give failed 2 and one entry in errors.
    gsize failed = 0;
    for (gsize i = 0; i < n; ++i) {
      gint32 id = 0;
      const gchar* event = nullptr;
      g_variant_get_child(events.get(), i, "(i&svu)", &id, &event, nullptr, nullptr);
      if (!ValidId(id)) {
        ++failed;
        if (std::find(errors.begin(), errors.end(), id) == errors.end()) errors.push_back(id);
      } else if (std::string(event) == "clicked" && std::find(clicked.begin(), clicked.end(), id) == clicked.end()) {
        clicked.push_back(id);
      }
    }
    // An error is the answer when not one event named a known item. Otherwise the call succeeds
    // and lists the unknown ids; an empty group gets an empty list.
    if (n > 0 && failed == n) return unknown(errors.front());
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(@ai)", intArray(errors)));
    // Posted in the order in which the items were first named.
    for (int id : clicked) Clicked(id);
  } else if (Method == "AboutToShow") {
    gint32 id = 0;
    g_variant_get(Params, "(i)", &id);
    if (!ValidId(id)) return unknown(id);
    // The root alone has children, so showing another item does not ask the provider. Refresh runs
    // before the reply because its result is the reply, and a LayoutUpdated signal goes out ahead
    // of it.
    const bool changed = id == 0 && Refresh();
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(b)", changed));
  } else if (Method == "AboutToShowGroup") {
    const TGVariantPtr idsParam(g_variant_get_child_value(Params, 0));
    std::vector<int> ids, errors, updates;
    // Unknown ids are collected in errors here and do not fail the call.
    if (!RequestIds(idsParam.get(), Invocation, false, ids, &errors)) return;
    // Only the root has entries to ask for, and it is asked once per call.
    if (std::find(ids.begin(), ids.end(), 0) != ids.end() && Refresh()) updates.push_back(0);
    g_dbus_method_invocation_return_value(Invocation, g_variant_new("(@ai@ai)", intArray(updates), intArray(errors)));
  } else {
    g_dbus_method_invocation_return_dbus_error(Invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               Method.c_str());
  }
}

// The answers are the same for each menu, so the user data is not used. The last return serves the
// one declared property not tested by name.
GVariant* TDBusMenu::GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Name,
                                 GError**, gpointer) {
  const std::string n = Name;
  if (n == "Version") return g_variant_new_uint32(3);
  if (n == "TextDirection") return g_variant_new_string("ltr");
  if (n == "Status") return g_variant_new_string("normal");
  return g_variant_new_strv(nullptr, 0);  // IconThemePath: the icons travel as data
}
