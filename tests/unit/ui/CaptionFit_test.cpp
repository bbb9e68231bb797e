// Captions longer than their place: the control grows into the free room, a text block
// beyond it wraps and its card grows, and nothing is cut when painted.
#include "ui/settings/CaptionFit.h"

#include <gtest/gtest.h>

#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxHyperlinkButton.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxToggleSwitch.h"
#include "toolkit/PainterBase.h"

namespace {

// Add hands this to every control it makes, so the test sets it before it builds a page.
int gDpi = 96;

// The parent takes ownership through Adopt; the returned pointer is only borrowed and lives as
// long as the parent keeps the control. X, Y, W and H are pixels already scaled by the caller.
template <class T>
T* Add(TWinControl* Parent, int X, int Y, int W, int H) {
  T* c = Parent->Adopt(std::make_unique<T>());
  c->SetDpi(gDpi);
  c->SetBounds(X, Y, W, H);
  return c;
}

// Cuts reported while the form paints itself into a canvas of its size.
int CutsWhenPainted(TCustomForm& Form) {
  int cuts = 0;
  // The hook is shared by all painters and captures the local counter by reference, so it must be
  // cleared before returning; a later cut would otherwise write to a dead variable.
  TPainter::OnTextCut = [&](std::string_view, float, int) { ++cuts; };
  TCanvas c(Form.Width(), Form.Height());
  Form.PaintTo(c, Form.ClientRect());
  TPainter::OnTextCut = nullptr;
  return cuts;
}

}  // namespace

TEST(CaptionFit, GrowsIntoTheRoomThenWrapsAndNeverCuts) {
  THeadlessForms headless;
  for (int dpi : {96, 144}) {
    gDpi = dpi;
    TCustomForm page;
    page.SetBounds(0, 0, calc(dpi, 500), calc(dpi, 300));
    auto* card = Add<TKxBorder>(&page, 0, 0, calc(dpi, 500), calc(dpi, 73));
    auto* title = Add<TKxTextBlock>(card, calc(dpi, 56), calc(dpi, 13), calc(dpi, 60), calc(dpi, 24));
    title->SetCaption("A title a good deal longer than sixty pixels");
    // At 96 DPI the line covers 56 to 206 and the switch starts at 400, so there is free room to
    // use up before wrapping. It ends at 33 + 25 = 58, inside the card's 73.
    auto* line = Add<TKxTextBlock>(card, calc(dpi, 56), calc(dpi, 33), calc(dpi, 150), calc(dpi, 25));
    line->SetCaption(
        "A line far too long for the room left of the switch, which has to wrap onto more lines to be read whole");
    auto* toggle = Add<TKxToggleSwitch>(card, calc(dpi, 400), calc(dpi, 16), calc(dpi, 20), calc(dpi, 36));
    auto* check = Add<TKxCheckBox>(&page, 0, calc(dpi, 100), calc(dpi, 40), calc(dpi, 38));
    check->SetCaption("A check box caption");
    auto* first = Add<TKxHyperlinkButton>(&page, 0, calc(dpi, 150), calc(dpi, 30), calc(dpi, 38));
    first->SetCaption("The first link's caption");
    // Only 10 units separate the links, 30 to 40, so the first cannot grow to its caption without
    // the second moving right.
    auto* second = Add<TKxHyperlinkButton>(&page, calc(dpi, 40), calc(dpi, 150), calc(dpi, 30), calc(dpi, 38));
    second->SetCaption("The second link");
    // Taken before the fit, because the switch's left edge and width both change while their sum
    // must not.
    const int toggleRight = toggle->Left() + toggle->Width();

    FitCaptions(page, dpi);

    EXPECT_EQ(toggle->Left() + toggle->Width(), toggleRight) << "the switch grows to the left";
    EXPECT_GT(toggle->Width(), calc(dpi, 20));
    EXPECT_LE(line->Left() + line->Width(), toggle->Left()) << "the line stays left of the switch";
    // With its top still at 33, a height above 40 ends below 73, the card's first height, so the
    // next check but one holds only if the card has grown.
    EXPECT_GT(line->Height(), calc(dpi, 40)) << "the line wraps";
    EXPECT_GE(card->Height(), line->Top() + line->Height()) << "the card holds the lines";
    EXPECT_GE(second->Left(), first->Left() + first->Width()) << "links do not overlap";
    EXPECT_EQ(CutsWhenPainted(page), 0) << dpi;

    // Again at the same size: nothing moves.
    const TRect before = line->BoundsRect(), card0 = card->BoundsRect(), link0 = second->BoundsRect();
    FitCaptions(page, dpi);
    EXPECT_EQ(line->BoundsRect(), before);
    EXPECT_EQ(card->BoundsRect(), card0);
    EXPECT_EQ(second->BoundsRect(), link0);
  }
}
