/*
 * Docks one small window per tray icon into whatever window owns the tray selection, then paints
 * it and turns its X events into calls on the icon's owner. Tracking starts on the first use of
 * Manager or Watch: one handler keeps gManager current and posts the watchers to the main loop
 * when the manager changes. A TXEmbedItem reads the manager in its constructor, creates its
 * window, adds its own event handler and only then asks to be docked. Expose and size events lead
 * to Paint, pointer events to the tooltip timer or a click. Without a display or a manager the
 * item stays windowless and does nothing.
 */
#include "platform/linux/XEmbedTray.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Guard.h"
#include "platform/linux/CairoHandles.h"
#include "platform/MainLoop.h"
#include "platform/Premultiply.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace {

constexpr std::uint32_t kSystemTrayRequestDock = 0;
constexpr std::uint32_t kXEmbedMapped = 1;
constexpr unsigned kTooltipDelayMs = 500;

// Counts the roots until one is the very object that Screen returns, so it compares pointers into
// the same setup data. It needs an open connection, which StartTracking checks before tracking
// gets here.
int ScreenNumber() {
  xcb_connection_t* c = XConnection::Get();
  int n = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++n)
    if (it.data == XConnection::Screen()) return n;
  return 0;
}

xcb_atom_t TraySelection() { return XConnection::Atom("_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber())); }

xcb_window_t gManager = XCB_NONE;
// Stays false while there is no display, so a later call tries again.
bool gWatching = false;
// Entries are only ever added, so what a watcher captures must stay valid for as long as events
// are handled.
std::vector<std::function<void()>> gWatchers;

void SelectStructure(xcb_window_t Window) {
  xcb_connection_t* c = XConnection::Get();
  // Keep what other parts of the program selected on the window (the root, mostly).
  std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // Setting an event mask replaces this client's whole previous mask on the window, hence the
  // merge. If the query fails, only structure events are selected.
  if (auto attrs = Reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Window), nullptr)))
    mask |= attrs->your_event_mask;
  xcb_change_window_attributes(c, Window, XCB_CW_EVENT_MASK, &mask);
}

xcb_window_t QueryManager() {
  xcb_connection_t* c = XConnection::Get();
  xcb_window_t owner = XCB_NONE;
  if (auto r = Reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, TraySelection()), nullptr)))
    owner = r->owner;
  // Watch for its end before anything else can happen to it.
  if (owner != XCB_NONE) SelectStructure(owner);
  return owner;
}

// Watchers drop and make icon windows, whose own event handlers are in the middle of
// being offered this same event: let them run after it.
void NotifyWatchers() {
  MainLoop::Post([] {
    // A watcher may call Watch while it runs; looping over a copy keeps the iteration valid, and
    // the newcomer is first called on the next change.
    auto watchers = gWatchers;
    for (auto& w : watchers) w();
  });
}

void TrackManager(const xcb_generic_event_t& Event) {
  // The top bit marks events sent by another client, as MANAGER announcements are; without the
  // mask they would not match any type here.
  std::uint8_t type = Event.response_type & 0x7F;
  if (type == XCB_CLIENT_MESSAGE) {
    auto& m = reinterpret_cast<const xcb_client_message_event_t&>(Event);
    // Other kinds of manager announce themselves with the same message, so the selection atom in
    // the second word has to be the tray's.
    if (m.window == XConnection::Root() && m.type == XConnection::Atom("MANAGER") &&
        m.data.data32[1] == TraySelection()) {
      gManager = QueryManager();
      NotifyWatchers();
    }
  } else if (type == XCB_DESTROY_NOTIFY) {
    auto& d = reinterpret_cast<const xcb_destroy_notify_event_t&>(Event);
    if (gManager != XCB_NONE && d.window == gManager) {
      gManager = QueryManager();  // normally none; a successor announces itself with MANAGER
      NotifyWatchers();
    }
  }
}

void StartTracking() {
  if (gWatching || !XConnection::Get()) return;
  gWatching = true;
  // Announcements go to clients that selected structure events on the root. Selecting and adding
  // the handler come before the query, so a manager that arrives in between is still noticed.
  SelectStructure(XConnection::Root());
  XConnection::AddEventHandler(TrackManager);
  gManager = QueryManager();
}

// Depth may be null and is written only on a match. The result points into the connection's setup
// data: it is not to be freed and ends with the connection.
xcb_visualtype_t* FindVisual(xcb_visualid_t Id, std::uint8_t* Depth) {
  for (auto d = xcb_screen_allowed_depths_iterator(XConnection::Screen()); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == Id) {
        if (Depth) *Depth = d.data->depth;
        return v.data;
      }
  return nullptr;
}

xcb_visualid_t TrayVisual(xcb_window_t Manager) {
  xcb_connection_t* c = XConnection::Get();
  xcb_visualid_t id = 0;
  auto cookie = xcb_get_property(c, 0, Manager, XConnection::Atom("_NET_SYSTEM_TRAY_VISUAL"), XCB_ATOM_VISUALID, 0, 1);
  // A missing property, or one of another format or too short, leaves 0, which makes the
  // constructor fall back to the root visual.
  if (auto r = Reply(xcb_get_property_reply(c, cookie, nullptr)))
    if (r->format == 32 && xcb_get_property_value_length(r.get()) >= 4)
      std::memcpy(&id, xcb_get_property_value(r.get()), sizeof id);
  return id;
}

// Straight ARGB to cairo's premultiplied ARGB32.
cairo_surface_t* ToSurface(const TTrayPixmap& P) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, P.Width, P.Height);
  // A surface in an error state is still returned, so the caller has to release it like a good
  // one.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < P.Height; ++y) {
    // Rows of the surface are stride bytes apart, while the source is packed: row 2 starts at byte
    // 2 * stride here and at pixel 2 * Width there.
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < P.Width; ++x) row[x] = Premultiply(P.Pixels[std::size_t(y) * P.Width + x]);
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

namespace XEmbedTray {

xcb_window_t Manager() {
  StartTracking();
  return gManager;
}

// Changed is not called for a manager that is already running; Manager tells about that one.
void Watch(std::function<void()> Changed) {
  StartTracking();
  gWatchers.push_back(std::move(Changed));
}

}  // namespace XEmbedTray

TXEmbedItem::TXEmbedItem(ITrayItemOwner& Icon) : FIcon(Icon) {
  xcb_connection_t* c = XConnection::Get();
  xcb_window_t manager = XEmbedTray::Manager();
  if (!c || manager == XCB_NONE) return;
  xcb_screen_t* screen = XConnection::Screen();
  std::uint8_t depth = 0;
  xcb_visualtype_t* visual = nullptr;
  if (xcb_visualid_t id = TrayVisual(manager)) visual = FindVisual(id, &depth);
  // Transparency needs a visual of depth 32. If the tray names none, or a shallower one, the root
  // visual is used instead.
  FArgb = visual && depth == 32;
  if (!FArgb) {
    visual = FindVisual(screen->root_visual, &depth);
    depth = screen->root_depth;
  }
  FVisual = visual;
  // 22 pixels at 96 DPI, rounded to the nearest: at 120 DPI (2640 + 48) / 96 gives 28. The tray
  // may change the size later, which HandleEvent picks up.
  FWidth = FHeight = (22 * FIcon.ItemDpi() + 48) / 96;
  FWindow = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                               XCB_EVENT_MASK_POINTER_MOTION;
  if (FArgb) {
    xcb_colormap_t cmap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, cmap, screen->root, visual->visual_id);
    // The values must follow the order of the mask bits. Border pixel and colormap are given
    // explicitly because the defaults come from the parent, and the server refuses them when depth
    // or visual differ.
    const std::uint32_t values[] = {0, 0, events, cmap};
    xcb_create_window(c, 32, FWindow, screen->root, 0, 0, FWidth, FHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visual->visual_id, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                      values);
    xcb_free_colormap(c, cmap);  // the window keeps it
  } else {
    // The parent's background shows through; the icon is painted over it.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, events};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, FWindow, screen->root, 0, 0, FWidth, FHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      values);
  }
  // Protocol version, then flags. The window is not mapped here; the flag asks the tray to do it
  // once it has embedded the window.
  const std::uint32_t info[] = {0, kXEmbedMapped};
  xcb_atom_t xembedInfo = XConnection::Atom("_XEMBED_INFO");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, FWindow, xembedInfo, xembedInfo, 32, 2, info);
  // Trays size the socket from these hints; without them some give a one-pixel slot.
  std::uint32_t hints[18] = {};
  hints[0] = 16 | 256;  // PMinSize | PBaseSize
  // Words 5 and 6 are the minimum width and height, 15 and 16 the base size. The rest stay zero
  // and are ignored, as their flags are not set.
  hints[5] = hints[15] = std::uint32_t(FWidth);
  hints[6] = hints[16] = std::uint32_t(FHeight);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                      hints);
  TitleChanged();
  const char wmClass[] = "glowdock-tray\0Glowdock";
  // The property holds two strings, instance and class, each ended by a zero byte; sizeof counts
  // the last one too.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass,
                      wmClass);
  // The handler captures this, so the destructor must remove it. It is in place before the dock
  // request leaves.
  FHandler = XConnection::AddEventHandler([this](const xcb_generic_event_t& E) { HandleEvent(E); });

  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = manager;
  m.type = XConnection::Atom("_NET_SYSTEM_TRAY_OPCODE");
  m.data.data32[0] = XCB_CURRENT_TIME;
  m.data.data32[1] = kSystemTrayRequestDock;
  m.data.data32[2] = FWindow;
  // With an empty event mask the message goes to the client that created the manager window. It
  // stays in the output buffer until the flush.
  xcb_send_event(c, 0, manager, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
  XConnection::Flush();
}

TXEmbedItem::~TXEmbedItem() {
  // Comes first because a pending timer holds a bare pointer to this item.
  HideTooltip();
  if (FHandler) XConnection::RemoveEventHandler(FHandler);
  if (FWindow != XCB_NONE && XConnection::Get()) {
    xcb_destroy_window(XConnection::Get(), FWindow);
    XConnection::Flush();
  }
}

void TXEmbedItem::IconChanged() { Paint(); }

void TXEmbedItem::TitleChanged() {
  xcb_connection_t* c = XConnection::Get();
  if (FWindow == XCB_NONE || !c) return;
  const std::string title = FIcon.ItemTitle();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_NAME"),
                      XConnection::Atom("UTF8_STRING"), 8, title.size(), title.data());
  XConnection::Flush();
}

void TXEmbedItem::HintChanged() {
  // A tooltip still waiting for its timer needs nothing: it reads the hint when it is shown.
  if (FTooltipShown) ShowTooltip();
}

void TXEmbedItem::Paint() {
  xcb_connection_t* c = XConnection::Get();
  if (FWindow == XCB_NONE || !c || !FVisual || FWidth <= 0 || FHeight <= 0) return;
  int size = std::min(FWidth, FHeight);
  TTrayPixmap p = FIcon.PixmapForSize(size);
  TCairoSurfacePtr target(cairo_xcb_surface_create(c, FWindow, FVisual, FWidth, FHeight));
  TCairoPtr owner(cairo_create(target.get()));
  cairo_t* cr = owner.get();
  if (FArgb) {
    // Icons are blended over what is there, so the previous picture has to be wiped to transparent
    // first.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  } else {
    // Zero width and height reach to the window's edges. The second argument asks for no Expose
    // event, which would call Paint again without end.
    xcb_clear_area(c, 0, FWindow, 0, 0, 0, 0);  // repaints the parent's background
  }
  if (!p.IsEmpty()) {
    TCairoSurfacePtr img(ToSurface(p));
    // Centres the icon: a 24-pixel picture in a 40 by 24 window starts at x = 8, y = 0.
    cairo_set_source_surface(cr, img.get(), (FWidth - p.Width) / 2, (FHeight - p.Height) / 2);
    cairo_paint(cr);
  }
  owner.reset();
  // Hands cairo's pending drawing to the connection; only then can the flush below send it.
  cairo_surface_flush(target.get());
  XConnection::Flush();
}

// The connection offers every event to every item, so each case compares the window before acting.
void TXEmbedItem::HandleEvent(const xcb_generic_event_t& Event) {
  switch (Event.response_type & 0x7F) {
    case XCB_EXPOSE: {
      auto& e = reinterpret_cast<const xcb_expose_event_t&>(Event);
      // count tells how many Expose events still follow. Paint redraws the whole window, so the
      // last one is enough.
      if (e.window == FWindow && e.count == 0) Paint();
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(Event);
      if (e.window == FWindow && (e.width != FWidth || e.height != FHeight)) {
        FWidth = e.width;
        FHeight = e.height;
        Paint();
      }
      break;
    }
    case XCB_BUTTON_PRESS: {
      auto& e = reinterpret_cast<const xcb_button_press_event_t&>(Event);
      if (e.event == FWindow) HideTooltip();
      break;
    }
    case XCB_BUTTON_RELEASE: {
      auto& e = reinterpret_cast<const xcb_button_release_event_t&>(Event);
      // Buttons 4 and up are wheel steps and further buttons, not clicks.
      if (e.event != FWindow || e.detail < 1 || e.detail > 3) break;
      TMouseButton b = e.detail == 1 ? TMouseButton::mbLeft : e.detail == 2 ? TMouseButton::mbMiddle
                                                                             : TMouseButton::mbRight;
      FIcon.MouseUp(b, e.root_x, e.root_y);
      break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_MOTION_NOTIFY: {
      // Motion events have the same layout as enter events for the fields read here, so one cast
      // serves both.
      auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(Event);
      if (e.event != FWindow) break;
      FPointerX = e.root_x;
      FPointerY = e.root_y;
      // Later motion does not restart a running timer; it only updates the position at which the
      // tooltip will appear.
      if (!FTooltipShown && !FTooltipTimer)
        FTooltipTimer = g_timeout_add(kTooltipDelayMs, [](gpointer Self) -> gboolean {
          auto* self = static_cast<TXEmbedItem*>(Self);
          // The source ends with this call, so its id is dropped first: HideTooltip must not try
          // to remove it.
          self->FTooltipTimer = 0;
          GuardedCall("Tray tooltip timer", [&] { self->ShowTooltip(); });
          return G_SOURCE_REMOVE;
        }, this);
      break;
    }
    case XCB_LEAVE_NOTIFY: {
      auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(Event);
      if (e.event == FWindow) HideTooltip();
      break;
    }
    default: break;
  }
}

void TXEmbedItem::ShowTooltip() {
  // If the owner shows nothing the flag stays false, and the next motion starts the delay again.
  FTooltipShown = FIcon.ShowItemTooltip(FIcon.EffectiveHint(), TPoint{FPointerX, FPointerY});
}

void TXEmbedItem::HideTooltip() {
  if (FTooltipTimer) g_source_remove(FTooltipTimer);
  FTooltipTimer = 0;
  if (FTooltipShown) FIcon.HideItemTooltip();
  FTooltipShown = false;
}
