// Display names of keys that have no fixed short name in the toolkit's shortcut texts.
#pragma once

#include <cstdint>
#include <string>

// The keyboard's name of a virtual key ("Pause", "Caps Lock", ","); empty when the key
// has none.
std::string KeyNameText(std::uint16_t VirtualKey);
