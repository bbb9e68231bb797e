/*
 * Keeps one process-wide clipboard, created on demand, and an in-process implementation that
 * answers requests before RequestText returns.
 */
#include "platform/Clipboard.h"

#include "platform/Backend.h"

void TProcessClipboard::SetText(TSelection Which, const std::string& Text) { FText[int(Which)] = Text; }

void TProcessClipboard::RequestText(TSelection Which, TTextHandler Done) {
  if (Done) Done(FText[int(Which)]);
}

namespace {
std::unique_ptr<IClipboard>& Installed() {
  static std::unique_ptr<IClipboard> C;
  return C;
}
}  // namespace

namespace Clipboard {

IClipboard& Current() {
  std::unique_ptr<IClipboard>& c = Installed();
  // An installed clipboard wins, then the backend's; the in-process one also covers a factory that
  // returns null. Install destroys the previous object, so references from here must not be kept
  // across it.
  if (!c && PlatformBackend().CreateClipboard) c = PlatformBackend().CreateClipboard();
  if (!c) c = std::make_unique<TProcessClipboard>();
  return *c;
}

void Install(std::unique_ptr<IClipboard> Value) { Installed() = std::move(Value); }

}  // namespace Clipboard
