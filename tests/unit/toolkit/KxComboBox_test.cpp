/*
 * Opens the combo box's popup by clicking on the box, chooses or cancels with keys, pointer or
 * deactivation, and checks the index, the number of OnChange events and the popup's place on the
 * screen. The monitor is a made-up one, so the expected positions are plain sums. Closing a popup
 * can leave posted work behind, so tests run the main loop where they need that work done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxComboBox.h"

namespace {

class KxComboTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  TCustomForm Form;
  TKxComboBox* Combo = nullptr;
  int Changes = 0;
  void SetUp() override {
    // The work area ends at 760, 40 pixels above the bottom of the screen, so a popup kept inside
    // it can be told from one kept only on the monitor.
    TMonitor m;
    m.BoundsRect = Rect(0, 0, 1000, 800);
    m.WorkareaRect = Rect(0, 0, 1000, 760);
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, 96);
    // With the form at (100, 200) and the box at (10, 100) in it, the box starts at (110, 300) on
    // the screen.
    Form.SetBounds(100, 200, 400, 300);
    Form.Show();
    Combo = Form.Adopt(std::make_unique<TKxComboBox>());
    Combo->SetBounds(10, 100, 200, 38);
    Combo->OnChange = [this](TObject*) { ++Changes; };
  }
  void TearDown() override {
    // The combo goes first, then the work this posted is run while the form and the test monitor
    // still exist.
    Form.FreeOwned(Combo);
    while (MainLoop::Iterate()) {
    }
    Screen::SetMonitorsForTesting({}, 0);
  }
  TComboBoxPopupForm* Open() {
    // The point lies in the box, which covers x from 10 and y from 100 in the form.
    Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 110});
    Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {20, 110});
    return Combo->PopupForm();
  }
  static void Key(TCustomForm* F, std::uint16_t K) {
    F->DispatchKeyDown(K, 0);
    F->DispatchKeyUp(K, 0);
  }
  std::vector<std::string> Entries(int N) {
    std::vector<std::string> v;
    for (int i = 0; i < N; ++i) v.push_back("Entry " + std::to_string(i));
    return v;
  }
};

TEST_F(KxComboTest, EntriesShowTheirNameAndGetTextTheWholeEntry) {
  Combo->SetItems({"System", "Custom", "Dark=2"});
  EXPECT_EQ(TKxComboBox::DisplayText("System"), "System");
  EXPECT_EQ(TKxComboBox::DisplayText("Dark=2"), "Dark");
  // Nothing stands before the "=", so the whole entry is shown instead of a blank row.
  EXPECT_EQ(TKxComboBox::DisplayText("=2"), "=2");
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->GetText(), "Dark=2");
  // An index past the three entries gives an empty text, and setting it from code raises no
  // OnChange.
  Combo->SetItemIndex(7);
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_EQ(Changes, 0);
}

TEST_F(KxComboTest, EmptyComboOpensAnEightPixelPopupThatEscapeCloses) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Combo->SetDpi(dpi);
    TComboBoxPopupForm* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Combo->IsDropDownOpen());
    // The height is the padding alone, 8 pixels at 96 DPI and 12 at 144.
    EXPECT_EQ(p->Height(), MulDiv(8, dpi, 96));
    EXPECT_EQ(p->Width(), 200);
    Key(p, VK_DOWN);
    Key(p, VK_SPACE);  // the empty list ignores keys
    Key(p, VK_ESCAPE);
    EXPECT_FALSE(Combo->IsDropDownOpen());
    EXPECT_EQ(Combo->PopupForm(), nullptr);
    EXPECT_EQ(Changes, 0);
    while (MainLoop::Iterate()) {
    }
  }
}

TEST_F(KxComboTest, ChoosingWithKeysAndPointerRaisesOnChange) {
  Combo->SetItems(Entries(3));
  TComboBoxPopupForm* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Height(), 8 + 3 * 40);
  // Nothing chosen: the popup is centred on the box.
  EXPECT_EQ(p->Top(), 200 + 100 + 19 - 64);
  // The middle of the box is at 300 + 19 = 319, and half of the 128-pixel popup above it puts the
  // top at 255.
  Key(p, VK_SPACE);  // Space with nothing selected: a choice of -1
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_FALSE(Combo->IsDropDownOpen());
  p = Open();
  // From no selection the first Down goes to row 0 and the second to row 1.
  Key(p, VK_DOWN);
  Key(p, VK_DOWN);
  Key(p, VK_RETURN);
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Changes, 2);
  p = Open();
  // The chosen row lies over the box.
  EXPECT_EQ(p->Top() + p->ListView()->Top() + 40, Combo->ClientToScreen({0, 0}).Y + 3);
  // Aims 10 pixels into the third row, rows being 40 pixels high.
  const TPoint row2 = {20, p->ListView()->Top() + 2 * 40 + 10};
  p->DispatchMouseDown(TMouseButton::mbLeft, 0, row2);
  p->DispatchMouseUp(TMouseButton::mbLeft, 0, row2);
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Changes, 3);
  // The same entry again still raises the event.
  p = Open();
  Key(p, VK_RETURN);
  EXPECT_EQ(Changes, 4);
  // Deactivation closes without a choice.
  p = Open();
  p->DispatchActivate(true);
  p->DispatchActivate(false);
  // Losing activation only posts the close, so the popup is still open until the main loop has
  // run.
  EXPECT_TRUE(Combo->IsDropDownOpen());
  while (MainLoop::Iterate()) {
  }
  EXPECT_FALSE(Combo->IsDropDownOpen());
  EXPECT_EQ(Changes, 4);
}

TEST_F(KxComboTest, LongListsShowDropDownCountRowsCentredAndStayOnTheWorkArea) {
  Combo->SetItems(Entries(20));
  Combo->SetItemIndex(10);
  TComboBoxPopupForm* p = Open();
  // Eight of the 20 rows are shown: 8 + 320 = 328 pixels.
  EXPECT_EQ(p->Height(), 8 + 8 * 40);
  // Row 10 starts 400 pixels down the list, beyond the 320 visible ones, so the list has to be
  // scrolled; Offset turns the list position into a visible one.
  const int rowTop = p->Top() + p->ListView()->Top() + (10 * 40 + p->ListView()->Offset());
  EXPECT_EQ(rowTop, Combo->ClientToScreen({0, 0}).Y + 3);
  Key(p, VK_ESCAPE);
  // Near the bottom edge the popup is pushed back onto the work area.
  Form.SetTop(700);
  p = Open();
  // The box itself now lies at 800, below the work area, so the popup ends at 760 and starts at
  // 432.
  EXPECT_EQ(p->Top() + p->Height(), 760);
  Key(p, VK_ESCAPE);
  Form.SetBounds(-150, 0, 400, 300);
  Combo->SetItemIndex(0);
  p = Open();
  // The box's left edge is at -150 + 10 = -140, so the popup is moved right to the edge of the
  // work area.
  EXPECT_EQ(p->Left(), 0);
  EXPECT_GE(p->Top(), 0);
  Key(p, VK_ESCAPE);
  // A second release while open replaces the popup.
  TComboBoxPopupForm* first = Open();
  TComboBoxPopupForm* second = Open();
  // Only the two addresses are compared; first is not used again once the second popup has
  // replaced it.
  EXPECT_NE(first, second);
  EXPECT_TRUE(Combo->IsDropDownOpen());
  Key(second, VK_ESCAPE);
  EXPECT_FALSE(Combo->IsDropDownOpen());
  EXPECT_EQ(Changes, 0);
}

}  // namespace
