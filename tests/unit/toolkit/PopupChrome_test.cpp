// The frame of the toolkit's popups (combo drop-down, menu flyout, content dialog): an
// outline in the painter's border colour with clear rounded corners, light and dark, the
// window they belong to keeps its active look while they have the focus, and the shadow
// drawn under a composited popup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/Actions.h"
#include "monitors/KxColorUtils.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "platform/linux/WindowCorners.h"
#include "tests/unit/toolkit/FakeFormWindow.h"
#include "toolkit/KxComboBox.h"
#include "toolkit/KxContentDialog.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxMenuFlyout.h"
#include "toolkit/KxSystemButton.h"
#include "toolkit/KxTitlebar.h"
#include "toolkit/PainterBase.h"

namespace {

class PopupChromeTest : public ::testing::Test {
public:
  TFakeWindows Windows;
  std::unique_ptr<TCustomForm> Owner = std::make_unique<TCustomForm>();
  std::unique_ptr<TKxFormStyleBackdrop> Style;
  TKxTitlebar* Bar = nullptr;
  TKxComboBox* Combo = nullptr;
  TAction Open, Save;
  TKxMenuFlyout Flyout;
  std::unique_ptr<TKxContentDialog> Dialog;

  struct TPopup {
    const char* Name;
    std::function<TCustomForm*(PopupChromeTest&)> Show;
  };
  static std::vector<TPopup> Popups() {
    return {
        {"drop-down",
         [](PopupChromeTest& T) -> TCustomForm* {
           T.Owner->DispatchMouseDown(TMouseButton::mbLeft, 0, {60, 119});
           T.Owner->DispatchMouseUp(TMouseButton::mbLeft, 0, {60, 119});
           return T.Combo->PopupForm();
         }},
        {"flyout",
         [](PopupChromeTest& T) -> TCustomForm* {
           T.Flyout.Popup(T.Owner.get(), 96, T.Combo);
           return T.Flyout.Form();
         }},
        {"dialog",
         [](PopupChromeTest& T) -> TCustomForm* {
           T.Dialog = CreateContentDialog(TKxBackdropType::Mica, T.Owner.get(), "Title", "Some text", "Save", "",
                                          "Cancel", 1, nullptr);
           T.Dialog->Show();
           return T.Dialog.get();
         }},
    };
  }

  void SetUp() override {
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 1600, 1000);
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, 96);
    CurrentPainter->SetDarkMode(false);
    Owner->SetBounds(200, 100, 800, 600);
    Style = std::make_unique<TKxFormStyleBackdrop>(Owner.get());
    Bar = Owner->Adopt(std::make_unique<TKxTitlebar>());
    Style->SetTitlebar(Bar);
    Combo = Owner->Adopt(std::make_unique<TKxComboBox>());
    Combo->SetBounds(40, 100, 200, 38);
    Combo->SetItems({"Light", "Dark", "Use system setting"});
    Open.SetCaption("Open");
    Save.SetCaption("Save");
    Flyout.AddItem(&Open, itNone, "");
    Flyout.AddItem(&Save, itNone, "");
    Owner->Show();
  }
  void TearDown() override {
    Dialog.reset();
    TFakeWindows::Drain();
    Style.reset();
    Owner.reset();
    CurrentPainter->SetDarkMode(false);
    Screen::SetMonitorsForTesting({}, 0);
  }

  void Close(TCustomForm* Popup) {
    Popup->DispatchActivate(true);
    Popup->DispatchActivate(false);
    if (Popup == Dialog.get()) Dialog->Close();
    TFakeWindows::Drain();
    Dialog.reset();
  }
};

TEST_F(PopupChromeTest, PopupsHaveAnOutlineInTheBorderColourAndClearRoundedCorners) {
  for (const bool dark : {false, true}) {
    for (const auto& p : Popups()) {
      SCOPED_TRACE(std::string(p.Name) + (dark ? " dark" : " light"));
      CurrentPainter->SetDarkMode(dark);
      TCustomForm* f = p.Show(*this);
      ASSERT_NE(f, nullptr);
      f->InvalidateRect(f->ClientRect());
      f->Update();
      const TCanvas& c = f->Buffer();
      const int w = f->Width(), h = f->Height();
      const TARGB border = RGBToARGB(CurrentPainter->FBorderCol);
      EXPECT_EQ(f->FrameColor(), border);
      // The outline: the middle of each side is the border colour, opaque.
      for (const TPoint at : {TPoint{w / 2, 0}, TPoint{w / 2, h - 1}, TPoint{0, h / 2}, TPoint{w - 1, h / 2}})
        EXPECT_EQ(c.Pixel(at.X, at.Y), border) << at.X << "," << at.Y;
      // Inside the outline the popup's own colours show, not the line.
      EXPECT_NE(c.Pixel(w / 2, 3), border);
      // The corners are clear: what lies below shows there, or the window cuts them away.
      for (const TPoint at : {TPoint{0, 0}, TPoint{w - 1, 0}, TPoint{0, h - 1}, TPoint{w - 1, h - 1}})
        EXPECT_EQ(c.Pixel(at.X, at.Y) >> 24, 0u) << at.X << "," << at.Y;
      // The rounding is 8 pixels: 3 pixels in along the diagonal the popup is opaque again.
      EXPECT_EQ(c.Pixel(3, 3) >> 24, 0xFFu);
      Close(f);
    }
  }
}

TEST_F(PopupChromeTest, TheOwnerKeepsItsActiveLookWhileAPopupHasTheFocus) {
  Owner->DispatchActivate(true);
  TFakeWindows::Drain();
  ASSERT_TRUE(Bar->Active());
  auto closeGlyph = [this] {
    Owner->InvalidateRect(Owner->ClientRect());
    Owner->Update();
    const TPoint o = Bar->btnClose->ClientToForm({0, 0});
    std::vector<TARGB> px;
    for (int y = 0; y < Bar->btnClose->Height(); ++y)
      for (int x = 0; x < Bar->btnClose->Width(); ++x) px.push_back(Owner->Buffer().Pixel(o.X + x, o.Y + y));
    return px;
  };
  const std::vector<TARGB> active = closeGlyph();
  for (const auto& p : Popups()) {
    SCOPED_TRACE(p.Name);
    TCustomForm* f = p.Show(*this);
    ASSERT_NE(f, nullptr);
    // The focus moves from the owner to the popup, as the window system reports it.
    Owner->DispatchActivate(false);
    f->DispatchActivate(true);
    TFakeWindows::Drain();
    EXPECT_TRUE(Bar->Active());
    EXPECT_TRUE(closeGlyph() == active) << "the caption buttons changed their look";
    Close(f);
    Owner->DispatchActivate(true);
    TFakeWindows::Drain();
  }
  // Losing the focus to another program still greys them.
  Owner->DispatchActivate(false);
  TFakeWindows::Drain();
  EXPECT_FALSE(Bar->Active());
  EXPECT_FALSE(closeGlyph() == active);
}

// The shadow under a composited popup: strongest under the popup, gone at its own edge,
// fading smoothly, and rounder than a rectangle at the corners.
TEST(PopupShadow, FadesFromTheOutlineToNothingAtItsEdge) {
  const int w = 100, h = 60, r = 8, s = 16;
  const auto px = WindowCorners::ShadowPixels(w, h, r, s);
  const int pw = w + 2 * s, ph = h + 2 * s;
  ASSERT_EQ(px.size(), std::size_t(pw * ph));
  auto alpha = [&](int X, int Y) { return px[std::size_t(Y * pw + X)] >> 24; };
  for (std::uint32_t p : px) EXPECT_EQ(p & 0xFFFFFF, 0u) << "premultiplied black";
  EXPECT_GT(alpha(pw / 2, ph / 2), 40u);
  EXPECT_EQ(alpha(0, ph / 2), 0u);
  EXPECT_EQ(alpha(pw / 2, 0), 0u);
  EXPECT_EQ(alpha(0, 0), 0u);
  // Falling off outward along the middle row, and the same on both sides.
  for (int x = 1; x <= s; ++x) EXPECT_LE(alpha(x - 1, ph / 2), alpha(x, ph / 2)) << x;
  for (int x = 0; x < pw; ++x) EXPECT_EQ(alpha(x, ph / 2), alpha(pw - 1 - x, ph / 2)) << x;
  // At the outline's corner the shadow is weaker than at the middle of a side.
  EXPECT_LT(alpha(s, s), alpha(pw / 2, s));
}

}  // namespace
