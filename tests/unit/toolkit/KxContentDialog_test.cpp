/*
 * Drives real content dialogs over a fake window layer and checks their geometry, modal result and
 * effect on focus and keys. The fixture sets up a placed owner form and a factory, and each test
 * shows a dialog, feeds it keys or clicks, then reads its state back. Modal runs need their input
 * posted to the main loop before ShowModal, because that call returns only once the dialog has
 * closed. Expected positions are worked out from the dialog's own margin and child sizes, so they
 * hold for whatever height the text measures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "tests/unit/toolkit/FakeFormWindow.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxContentDialog.h"
#include "toolkit/KxTextBlock.h"

namespace {

struct TDialogCase {
  const char* Name;
  const char* Primary;
  const char* Secondary;
  // 0 means no default button, 1 the primary and 2 the secondary.
  int Default;
  char32_t Key;  // pressed while the dialog is modal
  TKxContentDialogResult Result;
};

class KxContentDialogTest : public ::testing::Test {
public:
  // Declared before Owner so that the fakes exist when the form is constructed and are still there
  // when it is destroyed.
  TFakeWindows Windows;
  TCustomForm Owner;
  void SetUp() override { Owner.SetBounds(200, 100, 800, 600); }
  // The caller owns the dialog. The content text is empty here, so tests that need a content line
  // call CreateContentDialog themselves.
  std::unique_ptr<TKxContentDialog> Make(const char* Primary, const char* Secondary, int Default,
                                         TKxControl* Control = nullptr) {
    return CreateContentDialog(TKxBackdropType::Mica, &Owner, "Title", "", Primary, Secondary, "Close", Default,
                               Control);
  }
};

TEST_F(KxContentDialogTest, ButtonRowIsSplitByTheButtonsShown) {
  const struct {
    const char* Primary;
    const char* Secondary;
    int Count;
  } cases[] = {{"", "", 2}, {"Save", "", 2}, {"", "Don't save", 2}, {"Save", "Don't save", 3}};
  for (const auto& c : cases) {
    auto d = Make(c.Primary, c.Secondary, 0);
    d->Show();
    const int m = d->Margin(), cw = d->Width();
    EXPECT_EQ(m, 20);
    EXPECT_EQ(cw, 500);
    // A lone close button still takes half the row. Two columns give (500 - 40 - 2) / 2 = 229,
    // three give (500 - 40 - 4) / 3 = 152, which puts the buttons at 20, 174 and 328.
    const int b = (cw - 2 * m - 2 * (c.Count - 1)) / c.Count;
    TKxButton* close = d->CloseButton();
    EXPECT_TRUE(close->Visible());
    EXPECT_EQ(close->Width(), b) << c.Primary << "/" << c.Secondary;
    EXPECT_EQ(close->Left(), cw - m - b);
    EXPECT_EQ(d->PrimaryButton()->Visible(), *c.Primary != 0);
    EXPECT_EQ(d->SecondaryButton()->Visible(), *c.Secondary != 0);
    if (*c.Secondary) {
      EXPECT_EQ(d->SecondaryButton()->Left(), close->Left() - b - 2);
    }
    if (*c.Primary) {
      EXPECT_EQ(d->PrimaryButton()->Left(), (*c.Secondary ? d->SecondaryButton()->Left() : close->Left()) - b - 2);
    }
    // Title and buttons: 4 margins, and no content line when the text is empty.
    EXPECT_EQ(d->Height(), 4 * m + close->Height() + d->Title()->Height());
    EXPECT_EQ(close->Top(), d->Height() - close->Height() - m);
    // Centred on the owner, kept above it.
    EXPECT_EQ(d->Left(), 200 + (800 - cw) / 2);
    EXPECT_TRUE(Windows.Log.Has("transient"));
    d->Hide();
  }
}

TEST_F(KxContentDialogTest, KeysAndButtonsGiveTheResult) {
  // In the first row Enter leaves the dialog open, so the follow-up Escape in the posted closure
  // is what ends it with None.
  const TDialogCase cases[] = {
      {"only close: Enter does nothing, Escape is None", "", "", 0, 13, TKxContentDialogResult::None},
      {"primary default: Enter", "Save", "", 1, 13, TKxContentDialogResult::Primary},
      {"primary default: Escape", "Save", "", 1, 27, TKxContentDialogResult::None},
      {"secondary default: Enter", "Save", "Don't save", 2, 13, TKxContentDialogResult::Secondary},
  };
  for (const auto& c : cases) {
    auto d = Make(c.Primary, c.Secondary, c.Default);
    TKxContentDialog* raw = d.get();
    // Capturing the loop variable by reference works because the closure runs inside ShowModal,
    // within the same iteration.
    MainLoop::Post([raw, &c] {
      raw->DispatchKeyPress(c.Key);
      // A dialog that ignored the key still has to end for the test to go on.
      if (raw->Visible()) raw->DispatchKeyPress(27);
    });
    d->ShowModal();
    EXPECT_EQ(d->ModalResult(), c.Result) << c.Name;
    EXPECT_FALSE(d->Visible()) << c.Name;
  }
  // The default button has the focus; a key release after the closing press changes nothing.
  auto d = Make("Save", "Don't save", 2);
  d->Show();
  EXPECT_EQ(d->ActiveControl(), d->SecondaryButton());
  // Focus is on the secondary button while the primary is clicked, so a release that still acted
  // on the focused button would turn the result into Secondary.
  d->PrimaryButton()->Click();
  d->DispatchKeyUp(VK_RETURN, 0);
  EXPECT_EQ(d->ModalResult(), TKxContentDialogResult::Primary);
}

TEST_F(KxContentDialogTest, TheCallersControlIsPlacedAndSurvivesTheDialog) {
  TKxButton control;
  control.SetBounds(0, 0, 150, 38);
  // Kept outside the block because the dialog is gone after it; the control is declared outside
  // too, so it outlives the dialog.
  TKxContentDialogResult result;
  {
    auto d = CreateContentDialog(TKxBackdropType::Solid, &Owner, "Title", "Some text", "OK", "", "Cancel", 1,
                                 &control);
    TKxContentDialog* raw = d.get();
    MainLoop::Post([raw, &control] {
      EXPECT_EQ(control.ParentForm(), raw);
      // The caller's control takes the focus ahead of the default button, yet Enter still has to
      // give Primary.
      EXPECT_EQ(raw->ActiveControl(), &control);
      const int m = raw->Margin();
      EXPECT_EQ(control.Top(), raw->Content()->Top() + raw->Content()->Height() + m / 2);
      // The control adds its own height plus half a margin. At 96 DPI that makes 80 + 38 + 38 + 10
      // = 166 plus the two text heights.
      EXPECT_EQ(raw->Height(), 4 * m + raw->CloseButton()->Height() + raw->Title()->Height() +
                                   raw->Content()->Height() + control.Height() + m / 2);
      raw->DispatchKeyPress(13);
    });
    d->ShowModal();
    result = d->ModalResult();
    // Detached by the time ShowModal returns, while the dialog object still exists.
    EXPECT_EQ(control.Parent(), nullptr);
  }
  EXPECT_EQ(result, TKxContentDialogResult::Primary);
  EXPECT_EQ(control.Width(), 150);
}

TEST_F(KxContentDialogTest, EverythingScalesWithTheMonitorsDpi) {
  int height96 = 0;
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 2560, 1600);
    m.PixelsPerInch = dpi;
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, dpi);
    auto d = CreateContentDialog(TKxBackdropType::Mica, &Owner, "Title", "Some text", "Save", "", "Cancel", 1,
                                 nullptr);
    d->Show();
    EXPECT_EQ(d->Margin(), MulDiv(20, dpi, 96));
    // At 144 DPI the margin is 30, the width 750 and the button height 57.
    EXPECT_EQ(d->Width(), MulDiv(500, dpi, 96));
    EXPECT_EQ(d->CloseButton()->Height(), MulDiv(38, dpi, 96));
    EXPECT_EQ(d->Title()->Top(), d->Margin());
    // The 96 DPI pass has to come first because it supplies the reference height. Text heights
    // need not scale by exactly 1.5, hence the tolerance of two pixels.
    if (dpi == 96) height96 = d->Height();
    else EXPECT_NEAR(d->Height(), height96 * 1.5, 2.0);
    d->Hide();
  }
  // The monitor override outlives the test body, so it is cleared for the tests that follow.
  Screen::SetMonitorsForTesting({}, 0);
}

TEST_F(KxContentDialogTest, AKeyHeldFromTheDialogDoesNotActOnTheOwnerWhenReleased) {
  // The owner's focused button opened the dialog; Enter closes the dialog on its press,
  // and the release then reaches the owner.
  int clicks = 0;
  auto* opener = Owner.Adopt(std::make_unique<TKxButton>());
  opener->OnClicked = [&](TObject*) { ++clicks; };
  Owner.Show();
  // Without a focused button on the owner, the stray release would have nothing to act on and the
  // test would prove nothing.
  opener->SetFocus();
  auto d = Make("Save", "", 1);
  d->Show();
  d->DispatchKeyDown(VK_RETURN, 0);
  d->DispatchKeyPress(13);
  EXPECT_EQ(d->ModalResult(), TKxContentDialogResult::Primary);
  EXPECT_FALSE(d->Visible());
  Owner.DispatchKeyUp(VK_RETURN, 0);
  EXPECT_EQ(clicks, 0);
  // A key pressed and released on the owner still acts.
  Owner.DispatchKeyDown(VK_RETURN, 0);
  Owner.DispatchKeyUp(VK_RETURN, 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
