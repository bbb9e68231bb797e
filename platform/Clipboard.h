// The text clipboard of copy, cut and paste.
#pragma once

#include <string>

namespace Clipboard {

void SetText(const std::string& Text);
std::string GetText();

}  // namespace Clipboard
