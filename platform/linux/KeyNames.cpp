#include "platform/KeyNames.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/Input.h"

namespace {

// The first keysym whose virtual key is VirtualKey: printable Latin-1, then the
// function-key block (cursor keys, keypad, modifiers).
xkb_keysym_t KeysymOf(std::uint16_t VirtualKey) {
  for (xkb_keysym_t ks = 0x20; ks <= 0x7E; ++ks)
    if (KeysymToVirtualKey(ks) == VirtualKey) return ks;
  for (xkb_keysym_t ks = 0xFF00; ks <= 0xFFFF; ++ks)
    if (KeysymToVirtualKey(ks) == VirtualKey) return ks;
  return XKB_KEY_NoSymbol;
}

}  // namespace

std::string KeyNameText(std::uint16_t VirtualKey) {
  if (!VirtualKey) return {};
  const xkb_keysym_t ks = KeysymOf(VirtualKey);
  if (ks == XKB_KEY_NoSymbol) return {};
  const std::uint32_t ch = xkb_keysym_to_utf32(ks);
  if (ch > 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch));
  char name[64];
  if (xkb_keysym_get_name(ks, name, sizeof name) <= 0) return {};
  // "Caps_Lock" reads as "Caps Lock"; the side of a modifier is dropped ("Shift_L").
  std::string s = name;
  if (s.size() > 2 && (s.ends_with("_L") || s.ends_with("_R"))) s.resize(s.size() - 2);
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}
