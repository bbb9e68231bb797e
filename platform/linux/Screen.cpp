/*
 * Answers where the monitors are, which one a point or rectangle belongs to, and the DPI, from
 * RandR, the window manager's root properties and the X resources. The answers sit in one
 * process-wide state that is filled on first use. The first load with a connection also starts
 * watching the root window. A relevant event only marks the state stale and calls the change
 * handlers, so the next query does the reading. Monitors set for testing replace all of this until
 * they are cleared.
 */
#include "platform/Screen.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcb_xrm.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"
#include "platform/linux/XrmDatabase.h"

namespace {

// Loaded false means the next Load reads again. Testing keeps Load from overwriting monitors that
// were set by hand. Handler is the id of the X event handler, 0 until Watch has run.
struct TState {
  bool Loaded = false;
  std::vector<TMonitor> Monitors;
  int Dpi = 96;
  bool Testing = false;
  int Handler = 0;
  std::map<int, std::function<void()>> ChangeHandlers;
  int NextId = 1;
};

TState& State() {
  static TState s;
  return s;
}

// Rectangles that do not overlap would give negative sides; these come back as the plain empty
// rectangle, so callers can multiply width by height.
TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

// Falls back to 96 when there is no resource database, no Xft.dpi entry, or a value that ParseDpi
// turns down.
int ReadDpi(xcb_connection_t* C) {
  const TXrmDatabasePtr db(xcb_xrm_database_from_default(C));
  if (!db) return 96;
  char* text = nullptr;
  const int found = xcb_xrm_resource_get_string(db.get(), "Xft.dpi", nullptr, &text);
  const auto value = Reply(text);
  const int dpi = found >= 0 && value ? Screen::ParseDpi(value.get()) : 0;
  return dpi ? dpi : 96;
}

std::optional<TRect> ReadWorkArea(xcb_connection_t* C) {
  const xcb_window_t root = XConnection::Root();
  std::uint32_t desktop = 0;
  // Both requests go out before either reply is awaited, which costs one round trip instead of
  // two. The 256 counts 32-bit values, enough for 64 desktops of four each.
  auto dc = xcb_get_property(C, 0, root, XConnection::Atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
  auto wc = xcb_get_property(C, 0, root, XConnection::Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 256);
  if (auto r = Reply(xcb_get_property_reply(C, dc, nullptr)); r && xcb_get_property_value_length(r.get()) >= 4)
    desktop = *static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
  auto r = Reply(xcb_get_property_reply(C, wc, nullptr));
  if (!r) return std::nullopt;
  const int n = xcb_get_property_value_length(r.get()) / 4;
  const auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
  if (n < 4) return std::nullopt;
  // The property holds x, y, width and height for each desktop in turn. Desktop 1 with 8 values
  // starts at index 4, since 1 * 4 + 3 = 7 is below 8; with only 4 values it falls back to the
  // first set.
  const int i = static_cast<int>(desktop) * 4 + 3 < n ? static_cast<int>(desktop) * 4 : 0;
  return Bounds(int(v[i]), int(v[i + 1]), int(v[i + 2]), int(v[i + 3]));
}

std::vector<TMonitor> ReadMonitors(xcb_connection_t* C, int Dpi) {
  std::vector<TMonitor> out;
  const xcb_screen_t* s = XConnection::Screen();
  if (XConnection::ExtensionEventBase(&xcb_randr_id)) {
    // The 1 asks for active monitors only.
    auto r = Reply(xcb_randr_get_monitors_reply(C, xcb_randr_get_monitors(C, XConnection::Root(), 1), nullptr));
    if (r) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        TMonitor m;
        m.MonitorNum = static_cast<int>(out.size());
        m.BoundsRect = Bounds(it.data->x, it.data->y, it.data->width, it.data->height);
        m.Primary = it.data->primary;
        if (auto nr = Reply(xcb_get_atom_name_reply(C, xcb_get_atom_name(C, it.data->name), nullptr)))
          m.Name.assign(xcb_get_atom_name_name(nr.get()), xcb_get_atom_name_name_length(nr.get()));
        out.push_back(m);
      }
    }
  }
  // Without RandR, or when it reports no monitor, the whole X screen counts as a single primary
  // monitor.
  if (out.empty() && s) {
    TMonitor m;
    m.BoundsRect = Bounds(0, 0, s->width_in_pixels, s->height_in_pixels);
    m.Primary = true;
    out.push_back(m);
  }
  // PrimaryMonitor looks for this flag, so a non-empty list must carry it somewhere.
  if (std::none_of(out.begin(), out.end(), [](const TMonitor& M) { return M.Primary; }) && !out.empty())
    out[0].Primary = true;
  const std::optional<TRect> work = ReadWorkArea(C);
  for (TMonitor& m : out) {
    m.PixelsPerInch = Dpi;
    m.WorkareaRect = m.BoundsRect;
    if (work) {
      // The work area spans the whole desktop, so each monitor takes its own part. For a monitor
      // at x 1920 to 3840, y 0 to 1080, and a work area of 3840 x 1050 from the origin, that is x
      // 1920 to 3840, y 0 to 1050. A monitor the work area misses keeps its full bounds.
      const TRect w = Intersect(*work, m.BoundsRect);
      if (!w.IsEmpty()) m.WorkareaRect = w;
    }
  }
  return out;
}

void Changed() {
  TState& st = State();
  st.Loaded = false;
  // Iterates over a copy, because a handler may add or remove handlers while it runs. One removed
  // during this round is still called in it.
  auto handlers = st.ChangeHandlers;
  for (auto& [id, h] : handlers) h();
}

void Watch(xcb_connection_t* C) {
  TState& st = State();
  if (st.Handler) return;
  const xcb_window_t root = XConnection::Root();
  // Add to this client's root event mask; other units select on the root as well.
  if (auto a = Reply(xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, root), nullptr))) {
    const std::uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(C, root, XCB_CW_EVENT_MASK, &mask);
  }
  const std::uint8_t randrBase = XConnection::ExtensionEventBase(&xcb_randr_id);
  if (randrBase)
    xcb_randr_select_input(C, root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                        XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  const xcb_atom_t watched[] = {XConnection::Atom("RESOURCE_MANAGER"), XConnection::Atom("_NET_WORKAREA"),
                                XConnection::Atom("_NET_CURRENT_DESKTOP")};
  st.Handler = XConnection::AddEventHandler([randrBase, root, watched](const xcb_generic_event_t& E) {
    // The top bit only marks events sent by another client with SendEvent; it is masked off to
    // compare types.
    const std::uint8_t type = E.response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(E);
      if (p.window == root && std::find(std::begin(watched), std::end(watched), p.atom) != std::end(watched))
        Changed();
    } else if (randrBase && (type == randrBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrBase + XCB_RANDR_NOTIFY)) {
      Changed();
    }
  });
  XConnection::Flush();
}

void Load() {
  TState& st = State();
  if (st.Loaded || st.Testing) return;
  // Set before reading, so a query made while the values are being read does not start a second
  // load.
  st.Loaded = true;
  xcb_connection_t* c = XConnection::Get();
  if (!c) {
    // With no X connection there is still one primary monitor to work with, 1920 x 1080 at 96 DPI.
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 1920, 1080);
    m.Primary = true;
    st.Monitors = {m};
    st.Dpi = 96;
    return;
  }
  Watch(c);
  st.Dpi = ReadDpi(c);
  st.Monitors = ReadMonitors(c, st.Dpi);
}

// Right and Bottom lie just outside the rectangle, hence the + 1: with Right 1920, x 1919 is
// inside at distance 0 and x 1920 is 1 away. Squares are enough for comparing.
long DistanceSq(const TRect& R, TPoint P) {
  const long dx = P.X < R.Left ? R.Left - P.X : (P.X >= R.Right ? P.X - R.Right + 1 : 0);
  const long dy = P.Y < R.Top ? R.Top - P.Y : (P.Y >= R.Bottom ? P.Y - R.Bottom + 1 : 0);
  return dx * dx + dy * dy;
}

}  // namespace

namespace Screen {

// Returns 0 for text that does not start with a number, and for values outside 24 to 960. Trailing
// text is ignored and fractions are rounded, so "120.5" gives 121.
int ParseDpi(const std::string& Text) {
  char* end = nullptr;
  const double v = std::strtod(Text.c_str(), &end);
  if (end == Text.c_str() || !std::isfinite(v) || v < 24 || v > 960) return 0;
  return static_cast<int>(std::lround(v));
}

void Refresh() { State().Loaded = false; }

std::vector<TMonitor> Monitors() {
  Load();
  return State().Monitors;
}

TMonitor PrimaryMonitor() {
  for (const TMonitor& m : Monitors())
    if (m.Primary) return m;
  return {};
}

// A point inside a monitor has distance 0 and wins at once; a point in a gap goes to the nearest
// monitor. On a tie the earlier one stays, because only a smaller distance replaces it.
TMonitor MonitorFromPoint(TPoint P) {
  const auto ms = Monitors();
  const TMonitor* best = nullptr;
  long bestD = LONG_MAX;
  for (const TMonitor& m : ms) {
    const long d = DistanceSq(m.BoundsRect, P);
    if (d < bestD) {
      bestD = d;
      best = &m;
    }
  }
  return best ? *best : TMonitor{};
}

TMonitor MonitorFromRect(const TRect& R) {
  const auto ms = Monitors();
  const TMonitor* best = nullptr;
  long bestArea = 0;
  for (const TMonitor& m : ms) {
    const TRect i = Intersect(m.BoundsRect, R);
    const long area = long(i.Width()) * i.Height();
    if (area > bestArea) {
      bestArea = area;
      best = &m;
    }
  }
  if (best) return *best;
  // Nothing overlaps, or the rectangle is empty: the monitor nearest to its centre is taken.
  return MonitorFromPoint({R.Left + R.Width() / 2, R.Top + R.Height() / 2});
}

int PixelsPerInch() {
  Load();
  return State().Dpi;
}

TPoint CursorPos() {
  xcb_connection_t* c = XConnection::Get();
  if (!c) return {};
  auto r = Reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, XConnection::Root()), nullptr));
  return r ? TPoint{r->root_x, r->root_y} : TPoint{};
}

int AddChangeHandler(std::function<void()> Handler) {
  TState& st = State();
  // Loading here starts the watch, so a handler gets events even if nobody has asked for a monitor
  // yet.
  Load();
  st.ChangeHandlers.emplace(st.NextId, std::move(Handler));
  return st.NextId++;
}

void RemoveChangeHandler(int Id) { State().ChangeHandlers.erase(Id); }

void SetMonitorsForTesting(const std::vector<TMonitor>& Monitors, int Dpi) {
  TState& st = State();
  // An empty list ends testing, and the next query then reads the real screen again. The change
  // handlers are not called.
  st.Testing = !Monitors.empty();
  st.Loaded = false;
  if (st.Testing) {
    st.Monitors = Monitors;
    st.Dpi = Dpi;
  }
}

}  // namespace Screen
