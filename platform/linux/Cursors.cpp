/*
 * Turns cursor identifiers into xcb cursors through their theme names. Get keeps one cursor
 * context and a map of results for the whole run, so an identifier is looked up in the theme once.
 */
#include "platform/linux/Cursors.h"

#include <xcb/xcb_cursor.h>

#include <map>

#include "platform/linux/XConnection.h"

namespace Cursors {

const char* ThemeName(TCursor Cursor) {
  switch (Cursor) {
    case crArrow: return "left_ptr";
    case crIBeam: return "xterm";
    case crHandPoint: return "hand2";
    case crSizeNS: return "sb_v_double_arrow";
    case crSizeWE: return "sb_h_double_arrow";
    case crSizeNWSE: return "bottom_right_corner";
    case crSizeNESW: return "bottom_left_corner";
    default: return nullptr;
  }
}

std::uint32_t Get(TCursor Cursor) {
  static std::map<TCursor, xcb_cursor_t> cache;
  static xcb_cursor_context_t* ctx = nullptr;
  const char* name = ThemeName(Cursor);
  xcb_connection_t* c = XConnection::Get();
  if (!name || !c) return XCB_NONE;
  if (auto it = cache.find(Cursor); it != cache.end()) return it->second;
  if (!ctx && xcb_cursor_context_new(c, XConnection::Screen(), &ctx) < 0) {
    // The next call tries again.
    ctx = nullptr;
    return XCB_NONE;
  }
  const xcb_cursor_t cur = xcb_cursor_load_cursor(ctx, name);
  // A failed load is kept too, so it is not repeated.
  cache.emplace(Cursor, cur);
  return cur;
}

}  // namespace Cursors
