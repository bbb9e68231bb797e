// UTF-8 (the program's strings) to and from UTF-16 (the W functions of Windows).
#pragma once

#include <string>
#include <string_view>

// Malformed UTF-8 becomes U+FFFD; an unpaired surrogate in UTF-16 does too.
std::wstring Utf8ToWide(std::string_view Text);
std::string WideToUtf8(std::wstring_view Text);
