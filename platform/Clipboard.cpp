#include "platform/Clipboard.h"

// Kept inside the process: copy and paste work between the program's own editors.
// Exchange with other programs through the X CLIPBOARD selection is not offered yet.
namespace {
std::string& Store() {
  static std::string S;
  return S;
}
}  // namespace

namespace Clipboard {

void SetText(const std::string& Text) { Store() = Text; }
std::string GetText() { return Store(); }

}  // namespace Clipboard
