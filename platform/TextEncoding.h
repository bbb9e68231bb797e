// Unicode text conversions shared by the text readers and the text drawing:
// code points to UTF-8, and UTF-16 bytes to UTF-8.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& Out, char32_t C);
// The UTF-8 form of one code point.
std::string Utf8(char32_t C);
// The code point of UTF-8 Text at I (I < Text.size()), moving I past it. A malformed
// or cut sequence, an overlong form or a surrogate gives U+FFFD and moves I by one byte.
char32_t NextCodePoint(std::string_view Text, std::size_t& I);
// UTF-16 bytes (without a byte-order mark) as UTF-8. A lone or unpaired
// surrogate becomes U+FFFD; a trailing odd byte is dropped.
std::string DecodeUtf16(std::string_view Bytes, bool BigEndian);
