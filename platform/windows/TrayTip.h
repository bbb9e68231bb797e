// Text into the fixed wide-character buffers of NOTIFYICONDATAW (tooltip, balloon title
// and text), cut to fit where the buffer is smaller.
#pragma once

#include <cstddef>
#include <string_view>

// Copies UTF-8 Text into Buffer of Capacity wide characters, terminator included. A longer
// text is cut after the last whole character that fits: a surrogate pair is never split.
// Returns the number of characters copied (without the terminator).
std::size_t CopyTrayText(wchar_t* Buffer, std::size_t Capacity, std::string_view Text);

template <std::size_t N>
std::size_t CopyTrayText(wchar_t (&Buffer)[N], std::string_view Text) {
  return CopyTrayText(Buffer, N, Text);
}
