// X cursors for the VCL cursor identifiers, loaded from the cursor theme (xcb-cursor).
#pragma once

#include <cstdint>

#include "platform/Input.h"

namespace Cursors {

// The xcb cursor of a cursor identifier (0, the parent's cursor, for crDefault or
// when there is no display). Loaded once and kept.
std::uint32_t Get(TCursor Cursor);
// The cursor theme name used for a cursor identifier ("left_ptr", "hand2", "xterm", ...).
const char* ThemeName(TCursor Cursor);

}  // namespace Cursors
