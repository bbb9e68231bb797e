// The common part of the settings window's pages: a frame owns one page panel (moved
// into the window's scroll box; the frame itself is never shown) and builds its cards,
// texts and pictures at 96 DPI.
#pragma once

#include <memory>
#include <string>

#include "platform/Classes.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxComboBox.h"
#include "toolkit/KxExpander.h"
#include "toolkit/KxGridView.h"
#include "toolkit/KxImage.h"
#include "toolkit/KxPanel.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxToggleSwitch.h"

class TSettingsFrame : public TObject {
public:
  TSettingsFrame(const std::string& PanelName, int Width, int Height);
  ~TSettingsFrame() override;
  TSettingsFrame(const TSettingsFrame&) = delete;
  TSettingsFrame& operator=(const TSettingsFrame&) = delete;

  TKxPanel* Page() const { return FPage.get(); }
  // Fixed content, once after creation.
  virtual void InitUI() {}
  // The current options into the controls, each time the window is shown.
  virtual void InitSettings() {}
  // The window turned light or dark.
  virtual void ThemeChanged() {}

protected:
  template <class T>
  static T* Add(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H) {
    T* c = Parent->Adopt(std::make_unique<T>());
    c->SetName(Name);
    c->SetBounds(X, Y, W, H);
    return c;
  }
  // A filled card with round corners, aligned to the top of the page (below the ones
  // added before it). T is TKxBorder or TKxExpander.
  template <class T>
  T* Card(const std::string& Name, int Height) {
    T* c = Add<T>(FPage.get(), Name, 0, 0, FPage->Width(), Height);
    StyleCard(*c);
    return c;
  }
  // A card with a picture, a title, a dimmed line under it and an on/off switch at the
  // right (anchored there).
  struct TSwitchCard {
    TKxBorder* Card;
    TKxImage* Image;
    TKxToggleSwitch* Switch;
  };
  TSwitchCard SwitchCard(const std::string& Name, const std::string& ImageName, const std::string& Title,
                         const std::string& Line, int LineWidth, const std::string& SwitchName, TPoint SwitchAt);
  // A card with a picture and one check box.
  struct TCheckCard {
    TKxBorder* Card;
    TKxImage* Image;
    TKxCheckBox* Check;
  };
  TCheckCard CheckCard(const std::string& Name, const std::string& ImageName, const std::string& CheckName,
                       const std::string& Caption, int CheckWidth);
  // The expander that picks a theme from a grid of previews (48 x 48, no gaps).
  struct TThemeCard {
    TKxExpander* Card;
    TKxImage* Image;
    TKxGridView* Grid;
  };
  TThemeCard ThemeCard(const std::string& Name, const std::string& ImageName, const std::string& TitleName,
                       const std::string& GridName, int Height, int GridWidth, int GridHeight);
  // The expander with the "System"/"Custom" accent combo box and the nine swatches.
  struct TColorCard {
    TKxExpander* Card;
    TKxImage* Image;
    TKxComboBox* Combo;
    TKxGridView* Grid;
  };
  TColorCard ColorCard(const std::string& ImageName, const std::string& ComboName, const std::string& GridName);
  static TKxGridView* PickerGrid(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H,
                                 int ItemSize);
  static TKxTextBlock* Text(TWinControl* Parent, const std::string& Name, const std::string& Caption, int X, int Y,
                            int W, int H, std::uint8_t Opacity = 255);
  static TKxImage* Picture(TWinControl* Parent, const std::string& Name, int X, int Y);
  // A symbol-font glyph at size 16.
  static void SetGlyph(TKxImage& Image, char32_t Glyph);

private:
  static void StyleCard(TKxBorder& Card);
  std::unique_ptr<TKxPanel> FPage;
};
