/*
 * Rounds window corners through the Shape extension and paints popup shadows into 32-bit windows.
 * RoundedRows turns a size and radius into row spans, which Cut merges into rectangles for the
 * server. ShadowPixels computes alpha values, which TX11PopupShadow uploads to a pixmap and
 * installs as its window's background. Place must come before Show, because Show paints from the
 * size and radius that Place stored; the picture is reused until one of them changes.
 */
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
  // The selection is per screen: screen 0 gives _NET_WM_CM_S0.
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
  // Capping the radius at half the shorter side keeps opposite corners from overlapping: 30 x 10
  // with Radius 8 is treated as Radius 5.
  const int r = std::clamp(Radius, 0, std::min(Width, Height) / 2);
  for (int y = 0; y < Height; ++y) {
    // Distance of the row's centre from the corner circles' centres, inside the corner band.
    const int band = y < r ? y : (y >= Height - r ? Height - 1 - y : -1);
    int inset = 0;
    if (band >= 0) {
      const double dy = r - (band + 0.5);
      // For 10 x 10 with Radius 4, row 0 has dy 3.5 and dx 1.94, so its inset is ceil(1.56) = 2
      // and its span [2, 8). Row 1 gives [1, 9), rows 2 to 7 give [0, 10), and the last two mirror
      // the first two.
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
  // xcb caches this reply and owns it, so it must not be freed.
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

// The shape does not follow a later resize of the window, so a new size needs another call.
void Cut(xcb_connection_t* C, xcb_window_t Window, int Width, int Height, int Radius) {
  if (!HasShape(C, "window corners stay square")) return;
  if (Radius <= 0) {
    // A mask of None removes the bounding shape and gives the window back its plain rectangle.
    xcb_shape_mask(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, Window, 0, 0, XCB_NONE);
    return;
  }
  // Rows of equal extent merge into one rectangle: the straight middle is one.
  std::vector<xcb_rectangle_t> rects;
  for (const TSpan& s : RoundedRows(Width, Height, Radius)) {
    if (!rects.empty()) {
      xcb_rectangle_t& last = rects.back();
      // The 10 x 10 example with Radius 4 ends as five rectangles, of heights 1, 1, 6, 1 and 1.
      if (last.x == s.Left && last.x + last.width == s.Right && last.y + last.height == s.Y) {
        ++last.height;
        continue;
      }
    }
    rects.push_back({static_cast<std::int16_t>(s.Left), static_cast<std::int16_t>(s.Y),
                     static_cast<std::uint16_t>(s.Right - s.Left), 1});
  }
  // YX_BANDED promises the server sorted, non-overlapping bands; this holds because RoundedRows
  // yields at most one span per row, from top to bottom.
  xcb_shape_rectangles(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, Window, 0, 0,
                       static_cast<std::uint32_t>(rects.size()), rects.data());
}

void PassInput(xcb_connection_t* C, xcb_window_t Window) {
  if (!HasShape(C, "drag images catch the pointer")) return;
  // Zero rectangles set an empty region. A mask of None would instead restore the default shape,
  // and the window would catch the pointer again.
  xcb_shape_rectangles(C, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, Window, 0, 0, 0, nullptr);
}

std::vector<std::uint32_t> ShadowPixels(int Width, int Height, int Radius, int Spread) {
  const int w = std::max(Width, 0) + 2 * Spread, h = std::max(Height, 0) + 2 * Spread;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
  // With a Spread of 0 the falloff below would divide by zero; the pixels stay fully transparent.
  if (Spread <= 0) return px;
  const double r = std::clamp(Radius, 0, std::min(Width, Height) / 2);
  // Half the size of the rectangle through the corner circles' centres; the distance is measured
  // from it, then reduced by r.
  const double hx = Width / 2.0 - r, hy = Height / 2.0 - r;
  const double cx = w / 2.0, cy = h / 2.0;
  constexpr double kStrength = 0.26;  // of black, under the outline
  const double inner = Spread / 3.0;  // full strength this far inside the outline
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Signed distance of the pixel's centre from the rounded outline (negative inside).
      const double qx = std::abs(x + 0.5 - cx) - hx, qy = std::abs(y + 0.5 - cy) - hy;
      const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
      const double t = std::clamp((d + inner) / (Spread + inner), 0.0, 1.0);
      // The square makes the shadow fade quickly at first, then gently. Deep inside, t is 0 and
      // alpha 66; on the outline t is 1/4, so alpha is 66.3 * 0.5625, rounded to 37; at Spread
      // pixels outside it reaches 0.
      const auto a = static_cast<std::uint32_t>(std::lround(255 * kStrength * (1 - t) * (1 - t)));
      px[static_cast<std::size_t>(y) * w + x] = a << 24;  // premultiplied black
    }
  return px;
}

}  // namespace WindowCorners

namespace {

// How far the shadow reaches past the popup, and how much lower it lies, for its corner radius
// (both scale with the DPI as the radius does).
int ShadowSpread(int Radius) { return std::max(4, 2 * Radius); }
int ShadowDrop(int Radius) { return std::max(1, Radius / 2); }

}  // namespace

TX11PopupShadow::TX11PopupShadow(xcb_connection_t* C, xcb_visualid_t ArgbVisual) : FConn(C) {
  const xcb_screen_t* scr = XConnection::Screen();
  FColormap = xcb_generate_id(C);
  xcb_create_colormap(C, XCB_COLORMAP_ALLOC_NONE, FColormap, scr->root, ArgbVisual);
  FWindow = xcb_generate_id(C);
  // The server reads these values in ascending order of the mask bits, so a new attribute belongs
  // at its bit's place. Border pixel and colormap must be given: the defaults come from the
  // parent, and a parent of another depth or visual would make the creation fail.
  const std::uint32_t values[] = {0, 0, 1, FColormap};  // border pixel, back pixel, override-redirect, colormap
  xcb_create_window(C, 32, FWindow, scr->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, ArgbVisual,
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, values);
  WindowCorners::PassInput(C, FWindow);
  // No shadow of its own from a compositing manager that draws them.
  const std::uint32_t none = 0;
  xcb_change_property(C, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_COMPTON_SHADOW"), XCB_ATOM_CARDINAL, 32,
                      1, &none);
}

TX11PopupShadow::~TX11PopupShadow() {
  xcb_destroy_window(FConn, FWindow);
  if (FPixmap) xcb_free_pixmap(FConn, FPixmap);
  xcb_free_colormap(FConn, FColormap);
}

void TX11PopupShadow::Place(int Left, int Top, int Width, int Height, int Radius) {
  const int s = ShadowSpread(Radius);
  // With Radius 8 the spread is 16 and the drop 4: a 200 x 100 popup at (100, 100) gets a 232 x
  // 132 window at (84, 88). The lower bound of 1 is there because X rejects a zero size.
  const std::uint32_t v[] = {static_cast<std::uint32_t>(Left - s), static_cast<std::uint32_t>(Top - s + ShadowDrop(Radius)),
                             static_cast<std::uint32_t>(std::max(Width + 2 * s, 1)),
                             static_cast<std::uint32_t>(std::max(Height + 2 * s, 1))};
  xcb_configure_window(FConn, FWindow,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, v);
  // A mere move keeps the picture. Otherwise the repaint waits for the next Show.
  if (Width != FWidth || Height != FHeight || Radius != FRadius) FPainted = false;
  FWidth = Width;
  FHeight = Height;
  FRadius = Radius;
}

void TX11PopupShadow::Paint() {
  if (FPainted) return;
  FPainted = true;
  const int s = ShadowSpread(FRadius);
  const int w = FWidth + 2 * s, h = FHeight + 2 * s;
  // The window may still use the old pixmap as its background; the server keeps the storage until
  // that reference goes too.
  if (FPixmap) xcb_free_pixmap(FConn, FPixmap);
  FPixmap = xcb_generate_id(FConn);
  xcb_create_pixmap(FConn, 32, FPixmap, FWindow, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
  const std::vector<std::uint32_t> px = WindowCorners::ShadowPixels(FWidth, FHeight, FRadius, s);
  const xcb_gcontext_t gc = xcb_generate_id(FConn);
  xcb_create_gc(FConn, gc, FPixmap, 0, nullptr);
  // The limit is counted in 4-byte units, and 64 bytes are left for the request header. At 65535
  // units a row 1000 pixels wide allows 65 rows per band, so 700 rows go out as ten full bands and
  // one of 50.
  const std::size_t maxBytes = xcb_get_maximum_request_length(FConn) * 4u - 64u;
  const int rowsPerBand = std::max(1, static_cast<int>(maxBytes / (static_cast<std::size_t>(w) * 4u)));
  for (int y = 0; y < h; y += rowsPerBand) {
    const int rows = std::min(rowsPerBand, h - y);
    xcb_put_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, FPixmap, gc, static_cast<std::uint16_t>(w),
                  static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, 32,
                  static_cast<std::uint32_t>(w) * 4u * rows,
                  reinterpret_cast<const std::uint8_t*>(px.data() + static_cast<std::size_t>(y) * w));
  }
  xcb_free_gc(FConn, gc);
  // The server paints the window from the picture on every exposure.
  xcb_change_window_attributes(FConn, FWindow, XCB_CW_BACK_PIXMAP, &FPixmap);
  // A new background does not alter what is already on screen, so the window is cleared to it;
  // width and height 0 mean up to the far edges.
  xcb_clear_area(FConn, 0, FWindow, 0, 0, 0, 0);
}

void TX11PopupShadow::Show(xcb_window_t Popup) {
  Paint();
  xcb_map_window(FConn, FWindow);
  // The sibling value precedes the stack mode, as their mask bits do. Popup must be a child of the
  // root like this window, or the server refuses the restacking.
  const std::uint32_t below[] = {Popup, XCB_STACK_MODE_BELOW};
  xcb_configure_window(FConn, FWindow, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
}

// The pixmap stays, so showing the same size again needs no repaint.
void TX11PopupShadow::Hide() { xcb_unmap_window(FConn, FWindow); }
