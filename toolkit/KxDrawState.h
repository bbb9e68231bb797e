// The interaction state a control hands to the painter with a drawing operation, as one
// value so that call sites name each flag instead of lining up positional Booleans.
#pragma once

#include "toolkit/KxTypes.h"

struct TKxDrawState {
  bool Enabled = true;
  bool Hovered = false;
  bool Pressed = false;  // a pointer button went down on the control and is still held
  TFocusState Focus = fsUnfocused;
  bool Selected = false;

  friend constexpr bool operator==(const TKxDrawState&, const TKxDrawState&) = default;
};
