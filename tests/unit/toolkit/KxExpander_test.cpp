/*
 * Checks how the layout controls size themselves, pass colours to their children and react to the
 * pointer. Controls are adopted by a headless form or by one another, then changed through their
 * setters, and the resulting bounds, states or painted pixels are compared. Sizes set directly are
 * pixels and stay as they are when the DPI changes, while built-in measures such as the header
 * height are scaled from 96 DPI. Some tests switch the dark mode of the shared painter, so they
 * set the mode they need before reading colours.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monitors/KxColorUtils.h"
#include "platform/Canvas.h"
#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxExpander.h"
#include "toolkit/KxImage.h"
#include "toolkit/KxPanel.h"
#include "toolkit/KxSeparator.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxToggleSwitch.h"

namespace {

class KxLayoutTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override { Form.SetBounds(0, 0, 500, 700); }
  template <class T>
  T* Add(TWinControl* Parent, TRect R) {
    // The parent takes ownership, and the raw pointer stays usable for as long as the parent keeps
    // the child.
    T* c = Parent->Adopt(std::make_unique<T>());
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    return c;
  }
};

TEST_F(KxLayoutTest, PanelMatchesTheLowestChildPlusFifteen) {
  auto* p = Add<TKxPanel>(&Form, Bounds(0, 0, 300, 400));
  p->SetDpi(144);
  p->MatchHeightToContent();
  EXPECT_EQ(p->Height(), 23);  // calc(15) at 144 DPI, no children
  Add<TKxButton>(p, Bounds(0, 100, 50, 38));
  Add<TKxTextBlock>(p, Bounds(0, 10, 50, 20));
  p->MatchHeightToContent();
  // The button ends at 100 + 38 = 138 and the text block at 30. The lowest edge counts, not the
  // child added last, and the panel's DPI scales only the 15 below it.
  EXPECT_EQ(p->Height(), 138 + 23);
}

TEST_F(KxLayoutTest, ExpanderRemembersItsHeightInDesignUnitsAcrossDpi) {
  auto* e = Add<TKxExpander>(&Form, Bounds(0, 0, 300, 150));
  EXPECT_TRUE(e->IsExpanded());
  e->SetDpi(144);
  // 456 pixels at 144 DPI are remembered as 456 * 96 / 144 = 304 design units, which is the height
  // that comes back after the switch to 96 DPI.
  e->SetHeight(456);
  e->Collapse();
  EXPECT_FALSE(e->IsExpanded());
  EXPECT_EQ(e->Height(), 105);  // calc(70)
  e->SetDpi(96);
  e->Expand();
  EXPECT_EQ(e->Height(), 304);
  // Collapsing twice or expanding twice changes nothing.
  e->Expand();
  EXPECT_EQ(e->Height(), 304);
}

TEST_F(KxLayoutTest, ExpanderHeaderArrangesWithDpi) {
  auto* e = Add<TKxExpander>(&Form, Bounds(0, 0, 300, 150));
  // The button is centred in the 70 high header, (70 - 38) / 2 = 16, and its left edge is at 256.
  EXPECT_EQ(e->Button()->BoundsRect(), Bounds(300 - 38 - 6, 16, 38, 38));
  e->SetExtendRight(4);
  e->SetDpi(144);
  // Top (calc(70) - 38) div 2; left Width + calc(4) - 38 - calc(6).
  EXPECT_EQ(e->Button()->Top(), (105 - 38) / 2);
  // This comes to 259. The expander's width of 300 and the button's 38 are not rescaled by SetDpi;
  // only the offsets are, 4 to 6 and 6 to 9.
  EXPECT_EQ(e->Button()->Left(), 300 + 6 - 38 - 9);
}

TEST_F(KxLayoutTest, CollapsingDisablesTheContentAndExpandingRestoresEachState) {
  auto* panel = Add<TKxPanel>(&Form, Bounds(0, 0, 400, 600));
  auto* e = Add<TKxExpander>(panel, Bounds(0, 0, 300, 150));
  auto* title = Add<TKxTextBlock>(e, Bounds(10, 0, 100, 70));  // header: never touched
  auto* on = Add<TKxToggleSwitch>(e, Bounds(10, 90, 86, 36));
  auto* off = Add<TKxCheckBox>(e, Bounds(120, 90, 100, 36));
  // Disabled before the collapse, so that expanding has two different states to restore rather
  // than enabling everything.
  off->SetEnabled(false);
  std::vector<std::string> log;
  // The handlers record the panel's height at the moment they run, which shows the order of layout
  // and event: 70 + 15 = 85 when collapsed and 150 + 15 = 165 when expanded.
  e->OnCollapsed = [&](TObject*) { log.push_back("collapsed " + std::to_string(panel->Height())); };
  e->OnExpanded = [&](TObject*) { log.push_back("expanded " + std::to_string(panel->Height())); };
  e->Collapse();
  EXPECT_FALSE(on->Enabled());
  EXPECT_FALSE(off->Enabled());
  EXPECT_TRUE(title->Enabled());
  EXPECT_TRUE(e->Button()->Enabled());
  e->Expand();
  EXPECT_TRUE(on->Enabled());
  EXPECT_FALSE(off->Enabled());  // stays disabled
  // The parent panel follows before the events run.
  EXPECT_EQ(log, (std::vector<std::string>{"collapsed 85", "expanded 165"}));
}

TEST_F(KxLayoutTest, HeaderReleaseTogglesContentReleaseDoesNot) {
  auto* e = Add<TKxExpander>(&Form, Bounds(0, 0, 300, 150));
  auto* icon = Add<TKxImage>(e, Bounds(16, 23, 24, 24));
  // An enabled image would be the pointer's target itself, and the click would not be tested as
  // one on the card.
  icon->SetEnabled(false);  // disabled header parts pass the pointer to the card
  auto* title = Add<TKxTextBlock>(e, Bounds(50, 0, 150, 70));
  title->SetEnabled(false);
  int clicked = 0;
  e->OnClicked = [&](TObject*) { ++clicked; };
  Form.Show();
  // Press and release happen at the same form point. The expander sits at the form's origin, so a
  // Y below 70 is in the header and 100 is in the content.
  auto click = [&](int X, int Y) {
    Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {X, Y});
    Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {X, Y});
  };
  click(100, 100);  // content
  EXPECT_TRUE(e->IsExpanded());
  click(100, 30);  // over the disabled title
  EXPECT_FALSE(e->IsExpanded());
  click(20, 30);  // over the disabled icon
  EXPECT_TRUE(e->IsExpanded());
  click(e->Button()->Left() + 5, e->Button()->Top() + 5);  // the chevron itself
  EXPECT_FALSE(e->IsExpanded());
  EXPECT_EQ(clicked, 3);
  // Not expandable: the header still raises OnClicked and changes nothing.
  e->SetIsExpandable(false);
  // The expander is already collapsed here, so the height is taken after the switch and must
  // survive the next header click.
  const int h = e->Height();
  click(100, 30);
  EXPECT_EQ(clicked, 4);
  EXPECT_EQ(e->Height(), h);
}

TEST_F(KxLayoutTest, IsExpandableSwitchesHeightWithoutEvents) {
  auto* e = Add<TKxExpander>(&Form, Bounds(0, 0, 300, 150));
  int events = 0;
  // One handler serves three events, so a single counter shows that none of them was raised.
  e->OnCollapsed = e->OnExpanded = e->OnClicked = [&](TObject*) { ++events; };
  e->SetIsExpandable(false);
  EXPECT_EQ(e->Height(), 70);
  EXPECT_FALSE(e->IsExpanded());
  e->SetIsExpandable(true);
  EXPECT_EQ(e->Height(), 150);
  EXPECT_TRUE(e->IsExpanded());
  EXPECT_EQ(events, 0);
}

TEST_F(KxLayoutTest, TextBlockAutoSize) {
  auto* t = Add<TKxTextBlock>(&Form, Bounds(0, 0, 167, 38));
  EXPECT_EQ(t->Caption(), "Text");
  t->SetTextMargin(8);
  t->SetCaption("");
  t->SetAutoSize(true);
  // An empty caption still gets 20 units of width beside the margin.
  EXPECT_EQ(t->Width(), 8 + 20);
  t->SetDpi(144);
  t->SetCaption("");
  // Margin and minimum are both scaled by 1.5, giving 42, the width that a real caption must
  // exceed below.
  EXPECT_EQ(t->Width(), 12 + 30);
  t->SetCaption("Wide caption");
  const int withText = t->Width();
  EXPECT_GT(withText, 42);
  t->SetTextStyle(tsTitleLarge);  // style alone does not resize
  EXPECT_EQ(t->Width(), withText);
}

TEST_F(KxLayoutTest, TextBlockLooksEnabledUnlessShowDisabled) {
  // Has to be in place before the Paint calls, since the assertions read what the painter was
  // asked to draw and not pixels.
  TRecordingScope rec;
  auto* t = Add<TKxTextBlock>(&Form, Bounds(0, 0, 100, 30));
  t->SetEnabled(false);
  t->SetTextMargin(10);
  TCanvas c(100, 30);
  t->Paint(c);
  t->SetShowDisabled(true);
  t->Paint(c);
  ASSERT_EQ(rec.P->Calls.size(), 2u);
  EXPECT_TRUE(rec.P->Calls[0].State.Enabled);
  EXPECT_FALSE(rec.P->Calls[1].State.Enabled);
  // The text margin moves only the left edge; the right edge stays at 100.
  EXPECT_EQ(rec.P->Calls[0].R, Rect(10, 0, 100, 30));
}

TEST_F(KxLayoutTest, CardChildrenInheritTheCardColour) {
  CurrentPainter->SetDarkMode(false);
  auto* card = Add<TKxBorder>(&Form, Bounds(10, 10, 200, 100));
  auto* inside = Add<TKxToggleSwitch>(card, Bounds(20, 20, 86, 36));
  const TARGB page = RGBToARGB(ColorToRGB(Form.Color()));
  // The card's translucent white is blended over the page: alpha 0x80 is about half, and the dark
  // mode's 0x0F about 6 percent.
  EXPECT_EQ(card->GetBackgroundColor(), BlendColors(page, 0x80FFFFFF));
  EXPECT_EQ(inside->GetBackgroundColor(), card->GetBackgroundColor());
  CurrentPainter->SetDarkMode(true);
  // The colour is worked out from the painter's current mode when asked for, so the switch needs
  // no call on the card.
  EXPECT_EQ(card->GetBackgroundColor(), BlendColors(page, 0x0FFFFFFF));
  CurrentPainter->SetDarkMode(false);
  card->SetNoFill(true);
  // Without a fill the card is transparent to the lookup, and the child resolves to the page
  // colour behind it.
  EXPECT_EQ(inside->GetBackgroundColor(), page);
}

TEST_F(KxLayoutTest, CardFillMatchesItsChildrenAndNoFillKeepsTheOutline) {
  CurrentPainter->SetDarkMode(false);
  auto* card = Add<TKxBorder>(&Form, Bounds(10, 10, 200, 100));
  auto* inside = Add<TKxToggleSwitch>(card, Bounds(100, 50, 86, 36));
  TCanvas c(Form.Width(), Form.Height());
  Form.PaintTo(c, Form.ClientRect());
  const TARGB page = c.Pixel(5, 5);
  const TARGB fill = c.Pixel(60, 40);  // inside the card, outside its child
  // The child starts at (110, 60) on the form, so this is its local point (80, 2), near its top
  // right corner.
  const TARGB child = c.Pixel(10 + 100 + 80, 10 + 50 + 2);  // a corner of the child's background
  EXPECT_NE(fill, page);
  // The card is filled on the canvas while the child computes its blend separately, so rounding
  // may differ by one step.
  EXPECT_NEAR(int(fill & 0xFF), int(child & 0xFF), 1);
  EXPECT_EQ(c.Pixel(10, 10), page);  // outside the rounded corner
  card->SetNoFill(true);
  // Paints over the same canvas; the page colour compared below was copied out beforehand.
  Form.PaintTo(c, Form.ClientRect());
  EXPECT_EQ(c.Pixel(60, 40), page);
  EXPECT_NE(c.Pixel(60, 10), page);  // the outline along the top edge
  (void)inside;
}

TEST_F(KxLayoutTest, ImageAndSeparatorDefaults) {
  TKxImage img;
  EXPECT_EQ(img.Width(), 300);
  EXPECT_EQ(img.Height(), 300);
  EXPECT_FALSE(img.IsValid());
  img.SetImageType(itSolid);
  img.SetImageSource("$FF0078D4");
  EXPECT_TRUE(img.IsValid());
  // As large as the image's default size, so (150, 150) is its centre.
  TCanvas c(300, 300);
  img.Paint(c);
  EXPECT_EQ(c.Pixel(150, 150), 0xFF0078D4u);
  TKxSeparator sep;
  EXPECT_EQ(sep.Orientation(), TKxOrientation::Horizontal);
  TKxBorder b;
  EXPECT_EQ(b.Width(), 200);
  EXPECT_EQ(b.CornerSize(), 4);
  TKxExpander e;
  EXPECT_EQ(e.Height(), 150);
  EXPECT_EQ(e.HeaderHeight(), 70);
  EXPECT_EQ(e.ExtendBottom(), -3);
}

}  // namespace
