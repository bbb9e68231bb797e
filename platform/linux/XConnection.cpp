#include "platform/linux/XConnection.h"

#include <glib.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/linux/XcbReply.h"

namespace {

struct XSource {
  GSource Base;
  GPollFD Poll;
};

xcb_connection_t* gConn = nullptr;
xcb_screen_t* gScreen = nullptr;
int gScreenNumber = 0;
bool gTried = false;
GSource* gSource = nullptr;
std::map<std::string, xcb_atom_t> gAtoms;
// A deque keeps every handler in place while others are added during a dispatch; a
// handler removed then is only marked (id 0) and erased once no dispatch runs, so no
// handler object is moved or destroyed while it may be running.
struct THandlerEntry {
  int Id;
  XConnection::THandler Handler;
};
std::deque<THandlerEntry> gHandlers;
int gDispatchDepth = 0;
bool gRemovedDuringDispatch = false;
int gNextId = 1;
TReply<xcb_generic_event_t> gPending(nullptr, &std::free);  // taken from xcb's queue by Prepare
xcb_timestamp_t gLastTime = XCB_CURRENT_TIME;

void NoteTime(const xcb_generic_event_t& E) {
  switch (E.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      gLastTime = reinterpret_cast<const xcb_key_press_event_t&>(E).time;
      break;
    case XCB_PROPERTY_NOTIFY:
      gLastTime = reinterpret_cast<const xcb_property_notify_event_t&>(E).time;
      break;
    default: break;
  }
}

void Drain() {
  if (!gConn) return;
  if (const auto ev = std::move(gPending)) XConnection::Dispatch(*ev);
  while (const auto ev = Reply(xcb_poll_for_event(gConn))) XConnection::Dispatch(*ev);
  xcb_flush(gConn);
}

const char* ConnectionErrorText(int Error) {
  switch (Error) {
    case XCB_CONN_ERROR: return "the connection broke (the X server ended or the socket failed)";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "an extension the program uses is missing";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "a request was longer than the server accepts";
    case XCB_CONN_CLOSED_PARSE_ERR: return "the display name could not be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN: return "the display has no such screen";
    default: return "unknown error";
  }
}

bool Broken() { return gConn && xcb_connection_has_error(gConn); }

// A display that went away takes every window and tray item with it: said once, then the
// program is asked to end (it saves its settings on the way).
void ReportLost() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  const int error = xcb_connection_has_error(gConn);
  LogError("lost the connection to the X server (error %d: %s); ending", error, ConnectionErrorText(error));
  MainLoop::RequestEnd(MainLoop::TEndCause::ecDisplayLost);
}

// Events already read into xcb's queue do not wake poll(): check the queue before sleeping.
gboolean Prepare(GSource*, gint* Timeout) {
  *Timeout = -1;
  if (!gConn) return FALSE;
  if (Broken()) return TRUE;  // found by a request made elsewhere: dispatch reports it
  xcb_flush(gConn);
  if (!gPending) gPending = Reply(xcb_poll_for_queued_event(gConn));
  return gPending != nullptr;
}

gboolean Check(GSource* S) {
  auto* src = reinterpret_cast<XSource*>(S);
  // A hang-up without data still needs a dispatch: reading is how xcb learns of it.
  return gPending != nullptr || Broken() || (src->Poll.revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0;
}

gboolean DispatchSource(GSource*, GSourceFunc, gpointer) {
  Drain();
  if (Broken()) {
    ReportLost();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gFuncs = {Prepare, Check, DispatchSource, nullptr, nullptr, nullptr};

void Open() {
  gTried = true;
  int screenNum = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNum);
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return;
  }
  gConn = c;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNum && it.rem; ++i) xcb_screen_next(&it);
  gScreen = it.data;
  gScreenNumber = screenNum;
  gSource = g_source_new(&gFuncs, sizeof(XSource));
  auto* src = reinterpret_cast<XSource*>(gSource);
  src->Poll.fd = xcb_get_file_descriptor(c);
  src->Poll.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
  g_source_add_poll(gSource, &src->Poll);
  // A modal loop run from an event handler (a dialog opened by a click) must still get
  // the events that follow; Drain takes each event off the queue before handling it.
  g_source_set_can_recurse(gSource, TRUE);
  g_source_attach(gSource, nullptr);
}

}  // namespace

namespace XConnection {

xcb_connection_t* Get() {
  if (!gTried) Open();
  return gConn;
}

xcb_screen_t* Screen() { return Get() ? gScreen : nullptr; }

int ScreenNumber() { return Get() ? gScreenNumber : 0; }

xcb_window_t Root() { return Screen() ? gScreen->root : XCB_NONE; }

xcb_atom_t Atom(const std::string& Name) {
  if (!Get()) return XCB_NONE;
  auto it = gAtoms.find(Name);
  if (it != gAtoms.end()) return it->second;
  auto cookie = xcb_intern_atom(gConn, 0, static_cast<std::uint16_t>(Name.size()), Name.c_str());
  xcb_atom_t atom = XCB_NONE;
  if (auto reply = Reply(xcb_intern_atom_reply(gConn, cookie, nullptr))) atom = reply->atom;
  gAtoms.emplace(Name, atom);
  return atom;
}

int AddEventHandler(THandler Handler) {
  gHandlers.push_back({gNextId, std::move(Handler)});
  return gNextId++;
}

void RemoveEventHandler(int Id) {
  if (Id <= 0) return;
  if (gDispatchDepth == 0) {
    std::erase_if(gHandlers, [Id](const THandlerEntry& E) { return E.Id == Id; });
    return;
  }
  for (THandlerEntry& E : gHandlers)
    if (E.Id == Id) {
      E.Id = 0;
      gRemovedDuringDispatch = true;
    }
}

void Dispatch(const xcb_generic_event_t& Event) {
  struct TDepth {
    TDepth() { ++gDispatchDepth; }
    ~TDepth() {
      if (--gDispatchDepth == 0 && gRemovedDuringDispatch) {
        gRemovedDuringDispatch = false;
        std::erase_if(gHandlers, [](const THandlerEntry& E) { return E.Id == 0; });
      }
    }
  } Depth;
  NoteTime(Event);
  // Handlers added from here on wait for the next event.
  const std::size_t Count = gHandlers.size();
  for (std::size_t I = 0; I < Count; ++I)
    if (gHandlers[I].Id != 0)
      GuardedCall("X event handler", [&] { gHandlers[I].Handler(Event); });
}

xcb_timestamp_t LastEventTime() { return gLastTime; }

std::uint8_t ExtensionEventBase(xcb_extension_t* Extension) {
  if (!Get()) return 0;
  const xcb_query_extension_reply_t* r = xcb_get_extension_data(gConn, Extension);
  return r && r->present ? r->first_event : 0;
}

void Flush() {
  if (gConn) xcb_flush(gConn);
}

void Close() {
  if (gSource) {
    g_source_destroy(gSource);
    g_source_unref(gSource);
    gSource = nullptr;
  }
  gPending.reset();
  if (gConn) xcb_disconnect(gConn);
  gConn = nullptr;
  gScreen = nullptr;
  gTried = false;
  gLastTime = XCB_CURRENT_TIME;
  gAtoms.clear();
}

}  // namespace XConnection
