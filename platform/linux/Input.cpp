/*
 * Translates X keysyms into virtual key codes, first by contiguous ranges and then by a table of
 * single keys. It keeps no state and answers 0 for a keysym without a counterpart. KeysymOf in
 * KeyNames.cpp searches this mapping backwards in ascending keysym order, so a change here can
 * also change the name shown for a key.
 */
#include "platform/Input.h"

#include <xkbcommon/xkbcommon-keysyms.h>

std::uint16_t KeysymToVirtualKey(std::uint32_t Keysym) {
  // Both letter cases share the capital's code: 'c' is 2 past 'a' and gives 'A' + 2, which is 'C'.
  if (Keysym >= XKB_KEY_a && Keysym <= XKB_KEY_z) return static_cast<std::uint16_t>('A' + (Keysym - XKB_KEY_a));
  if (Keysym >= XKB_KEY_A && Keysym <= XKB_KEY_Z) return static_cast<std::uint16_t>(Keysym);
  if (Keysym >= XKB_KEY_0 && Keysym <= XKB_KEY_9) return static_cast<std::uint16_t>(Keysym);
  // These keysyms come with Num Lock on; with it off the same keys send KP_Home, KP_Left and so
  // on, handled below as cursor keys.
  if (Keysym >= XKB_KEY_KP_0 && Keysym <= XKB_KEY_KP_9) return static_cast<std::uint16_t>(VK_NUMPAD0 + (Keysym - XKB_KEY_KP_0));
  if (Keysym >= XKB_KEY_F1 && Keysym <= XKB_KEY_F24) return static_cast<std::uint16_t>(VK_F1 + (Keysym - XKB_KEY_F1));
  switch (Keysym) {
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab:
    // Shift+Tab usually arrives as this keysym, and it is still the Tab key.
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    // AltGr on many layouts; it counts as Alt.
    case XKB_KEY_ISO_Level3_Shift: return VK_MENU;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Caps_Lock: return VK_CAPITAL;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space: return VK_SPACE;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_KP_Multiply: return VK_MULTIPLY;
    case XKB_KEY_KP_Add: return VK_ADD;
    case XKB_KEY_KP_Subtract: return VK_SUBTRACT;
    case XKB_KEY_KP_Decimal: return VK_DECIMAL;
    case XKB_KEY_KP_Divide: return VK_DIVIDE;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Scroll_Lock: return VK_SCROLL;
    case XKB_KEY_Menu: return VK_APPS;
    case XKB_KEY_minus: return 0xBD;
    // Two symbols with one code: the backward search meets plus (0x2B) before equal (0x3D), so the
    // key is named "+".
    case XKB_KEY_plus:
    case XKB_KEY_equal: return 0xBB;
    case XKB_KEY_comma: return 0xBC;
    case XKB_KEY_period: return 0xBE;
    // KeyNameText returns an empty text for 0.
    default: return 0;
  }
}
