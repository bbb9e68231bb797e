// The keyboard of form windows: the core keyboard's xkbcommon keymap, kept current as the
// server announces new ones, and key events turned into virtual keys and characters.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace FormKeyboard {

// Loads the keymap and asks for keymap changes and detectable auto-repeat (one release
// for a held key). Once per connection.
void SetUp(xcb_connection_t* C);
// Reloads the keymap on the XKB extension's announcements; false for every other event.
bool HandleEvent(const xcb_generic_event_t& E, std::uint8_t Type);

struct TKey {
  std::uint16_t VirtualKey = 0;  // 0 when the key has none
  char32_t Char = 0;             // 0 when the key types nothing
};
// The key of a press or release event in the current keymap; false without a keymap.
bool Translate(const xcb_key_press_event_t& E, TKey& Key);

}  // namespace FormKeyboard
