// The text clipboard: copy, cut and paste go through CLIPBOARD; the selected text is also
// offered as PRIMARY (middle-click paste), as X clients do. The backend supplies the
// implementation; without a display the text stays inside the process.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class TSelection { slClipboard, slPrimary };

class IClipboard {
public:
  using TTextHandler = std::function<void(const std::string& Text)>;
  virtual ~IClipboard() = default;
  // Offers Text (UTF-8) to every program until another one takes the selection over.
  virtual void SetText(TSelection Which, const std::string& Text) = 0;
  // Asks the selection's owner for its text. Done receives it (empty when there is none or
  // the owner does not answer in time), possibly before this call returns; a newer request
  // answers an older one still waiting with the empty text.
  virtual void RequestText(TSelection Which, TTextHandler Done) = 0;
};

// Text kept inside the process: the clipboard without a display, and tests' clipboard.
class TProcessClipboard : public IClipboard {
public:
  void SetText(TSelection Which, const std::string& Text) override;
  void RequestText(TSelection Which, TTextHandler Done) override;

private:
  std::string FText[2];
};

namespace Clipboard {

// The clipboard in use, made by the platform backend on first use.
IClipboard& Current();
// Replaces it (tests).
void Install(std::unique_ptr<IClipboard> Value);

}  // namespace Clipboard
