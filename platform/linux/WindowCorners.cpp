#include "platform/linux/WindowCorners.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace WindowCorners {

bool CompositorRunning(xcb_connection_t* C) {
  const xcb_atom_t sel = XConnection::Atom("_NET_WM_CM_S" + std::to_string(XConnection::ScreenNumber()));
  if (!sel) return false;
  auto r = Reply(xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, sel), nullptr));
  return r && r->owner != XCB_NONE;
}

xcb_visualid_t ArgbVisual(const xcb_screen_t* Screen) {
  if (!Screen) return 0;
  for (auto d = xcb_screen_allowed_depths_iterator(Screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return v.data->visual_id;
  }
  return 0;
}

std::vector<TSpan> RoundedRows(int Width, int Height, int Radius) {
  std::vector<TSpan> rows;
  const int r = std::clamp(Radius, 0, std::min(Width, Height) / 2);
  for (int y = 0; y < Height; ++y) {
    // Distance of the row's centre from the corner circles' centres, inside the corner band.
    const int band = y < r ? y : (y >= Height - r ? Height - 1 - y : -1);
    int inset = 0;
    if (band >= 0) {
      const double dy = r - (band + 0.5);
      const double dx = std::sqrt(double(r) * r - dy * dy);
      // Pixel x stays when x + 0.5 >= r - dx.
      inset = std::max(0, int(std::ceil(r - dx - 0.5)));
    }
    if (Width - 2 * inset > 0) rows.push_back({y, inset, Width - inset});
  }
  return rows;
}

namespace {

// False (said once per use) when the server lacks the Shape extension.
bool HasShape(xcb_connection_t* C, const char* Consequence) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(C, &xcb_shape_id);
  if (ext && ext->present) return true;
  static std::vector<std::string> said;
  if (std::find(said.begin(), said.end(), Consequence) == said.end()) {
    LogWarning("the X server has no Shape extension: %s", Consequence);
    said.emplace_back(Consequence);
  }
  return false;
}

}  // namespace

void Cut(xcb_connection_t* C, xcb_window_t Window, int Width, int Height, int Radius) {
  if (!HasShape(C, "window corners stay square")) return;
  if (Radius <= 0) {
    xcb_shape_mask(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, Window, 0, 0, XCB_NONE);
    return;
  }
  // Rows of equal extent merge into one rectangle: the straight middle is one.
  std::vector<xcb_rectangle_t> rects;
  for (const TSpan& s : RoundedRows(Width, Height, Radius)) {
    if (!rects.empty()) {
      xcb_rectangle_t& last = rects.back();
      if (last.x == s.Left && last.x + last.width == s.Right && last.y + last.height == s.Y) {
        ++last.height;
        continue;
      }
    }
    rects.push_back({static_cast<std::int16_t>(s.Left), static_cast<std::int16_t>(s.Y),
                     static_cast<std::uint16_t>(s.Right - s.Left), 1});
  }
  xcb_shape_rectangles(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, Window, 0, 0,
                       static_cast<std::uint32_t>(rects.size()), rects.data());
}

void PassInput(xcb_connection_t* C, xcb_window_t Window) {
  if (!HasShape(C, "drag images catch the pointer")) return;
  xcb_shape_rectangles(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, Window, 0, 0, 0, nullptr);
}

}  // namespace WindowCorners
