/*
 * Drives the scroll bar, scroll box and splitter through a real form that is never put on a
 * screen. Mouse moves, presses and wheel turns enter at the form in form coordinates and reach the
 * control under them; the tests then read positions, timers and painted pixels. Timers are fired
 * by calling TimerTick by hand, so no test waits for real time. A drag needs a press first, since
 * later moves are measured from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxPanel.h"
#include "toolkit/KxScrollBar.h"
#include "toolkit/KxScrollBox.h"
#include "toolkit/KxSplitter.h"

namespace {

class KxScrollingTest : public ::testing::Test {
protected:
  // Declared before Form so that it exists before the form is built and is destroyed after it.
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override {
    Form.SetBounds(0, 0, 600, 600);
    // A known background, which Render returns as 0xFFF3F3F3 with full alpha, so untouched pixels
    // can be recognised.
    Form.SetColor(0xF3F3F3);
    Form.Show();
  }
  // Paints the whole form, then copies out the control's rectangle row by row. Left and Top are
  // relative to the parent, so this is right only for direct children of the form.
  std::vector<TARGB> Render(TControl* C) {
    TCanvas c(600, 600);
    Form.PaintTo(c, Form.ClientRect());
    std::vector<TARGB> px;
    for (int y = C->Top(); y < C->Top() + C->Height(); ++y)
      for (int x = C->Left(); x < C->Left() + C->Width(); ++x) px.push_back(c.Pixel(x, y));
    return px;
  }
};

TEST_F(KxScrollingTest, ThumbDragMovesPositionByTheRangeShareOfTheDistance) {
  auto* b = Form.Adopt(std::make_unique<TKxScrollBar>());
  b->SetBounds(0, 0, 12, 200);
  b->SetMax(1000);
  b->SetPageSize(200);
  int changes = 0;
  b->OnChange = [&](TObject*) { ++changes; };
  // Each expected position is counted from the press at Y 100, where Position was 0, not from the
  // step before. One pixel is worth Max / Height = 1000 / 200 = 5, so Y 160 gives 60 * 5 = 300
  // even though the previous step stood at 800.
  struct Step {
    int Y, Position, Changes;
  } steps[] = {{100, 0, 0},     // no distance yet
               {50, 0, 0},      // upwards from position 0: held at Min, no event
               {300, 800, 1},   // the full height down: D = -1000, capped at Max - PageSize
               {160, 300, 2},   // 60 down from the press: D = -300
               {-400, 0, 3}};   // far up: Min
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 100});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Y);
    Form.DispatchMouseMove(ssLeft, {5, s.Y});
    EXPECT_EQ(b->Position(), s.Position);
    EXPECT_EQ(changes, s.Changes);
  }
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {5, 0});
}

TEST_F(KxScrollingTest, BarWidensAfterTheRestingPauseAndNarrowsAfterLeaving) {
  auto* b = Form.Adopt(std::make_unique<TKxScrollBar>());
  b->SetBounds(100, 0, 12, 200);
  EXPECT_EQ(b->Timer().Interval(), 300u);
  EXPECT_FALSE(b->Timer().Enabled());
  Form.DispatchMouseMove(0, {105, 50});
  EXPECT_TRUE(b->Timer().Enabled());
  EXPECT_FALSE(b->Expanded());
  // Stands in for the 300 ms running out. The same timer serves both directions, and each tick has
  // to switch it off or reverse the width only once.
  b->TimerTick();
  EXPECT_TRUE(b->Expanded());
  EXPECT_FALSE(b->Timer().Enabled());
  Form.DispatchMouseMove(0, {105, 60});  // stays wide while the pointer moves on it
  EXPECT_FALSE(b->Timer().Enabled());
  Form.DispatchMouseMove(0, {300, 60});  // left
  EXPECT_TRUE(b->Timer().Enabled());
  b->TimerTick();
  EXPECT_FALSE(b->Expanded());
}

TEST_F(KxScrollingTest, PageSizeZeroDrawsOnlyTheBackground) {
  auto* b = Form.Adopt(std::make_unique<TKxScrollBar>());
  b->SetBounds(0, 0, 12, 200);
  b->SetPageSize(0);
  std::vector<TARGB> px = Render(b);
  for (TARGB p : px) ASSERT_EQ(p, 0xFFF3F3F3u);
  b->SetPageSize(50);
  px = Render(b);
  // Guards the first half of the test: it shows that Render does see the thumb once there is a
  // page size.
  EXPECT_NE(std::count(px.begin(), px.end(), 0xFFF3F3F3u), long(px.size()));
}

TEST_F(KxScrollingTest, ScrollBoxWheelAndBarFollowTheContent) {
  auto* sb = Form.Adopt(std::make_unique<TKxScrollBox>());
  sb->SetBounds(0, 0, 300, 300);
  ASSERT_NE(sb->ScrollBox(), nullptr);
  // Lives on the stack, so it is destroyed before the fixture's form and the box inside it.
  TKxPanel page;
  auto* inner = page.Adopt(std::make_unique<TKxPanel>());
  inner->SetBounds(0, 0, 100, 985);
  sb->AddPanel(&page);
  EXPECT_EQ(page.Height(), 1000);  // fitted: 985 + 15
  EXPECT_EQ(page.Width(), sb->ScrollBox()->Width());
  TKxScrollBar* bar = sb->ScrollBar();
  EXPECT_EQ(bar->Max(), 1000);
  EXPECT_EQ(bar->PageSize(), 300);
  Form.DispatchMouseWheel(0, 120, {50, 50});  // at the top already
  EXPECT_EQ(sb->ScrollBox()->VertPosition(), 0);
  Form.DispatchMouseWheel(0, -120, {50, 50});
  EXPECT_EQ(sb->ScrollBox()->VertPosition(), 24);
  EXPECT_EQ(page.Top(), -24);
  EXPECT_EQ(bar->Position(), 24);
  // One notch is 24 pixels, so 41 notches would reach 984; the position stops at Max - PageSize =
  // 1000 - 300 = 700.
  for (int i = 0; i < 40; ++i) Form.DispatchMouseWheel(0, -120, {50, 50});
  EXPECT_EQ(sb->ScrollBox()->VertPosition(), 700);
  // Dragging the bar scrolls the box.
  const int x = bar->Left() + 5;
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {x, 100});
  Form.DispatchMouseMove(ssLeft, {x, 40});  // 60 up of 300: D = 200
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {x, 40});
  EXPECT_EQ(sb->ScrollBox()->VertPosition(), 500);
  // Content that fits: no thumb.
  page.SetParent(nullptr);
  // Taking the page away directly does not go through AddPanel, so the bar is refreshed by hand
  // before it is read.
  sb->RefreshScrollBar();
  EXPECT_EQ(bar->PageSize(), 0);
}

TEST_F(KxScrollingTest, FocusScrollsTheLeastThatShowsTheControl) {
  auto* sb = Form.Adopt(std::make_unique<TKxScrollBox>());
  sb->SetBounds(0, 0, 300, 300);
  TKxPanel page;
  auto* group = page.Adopt(std::make_unique<TKxPanel>());  // a nested parent counts too
  group->SetBounds(0, 400, 280, 600);
  auto add = [](TWinControl* Parent, int Top, int Height) {
    auto* c = Parent->Adopt(std::make_unique<TKxPanel>());
    c->SetBounds(10, Top, 100, Height);
    c->SetTabStop(true);
    return c;
  };
  TControl* visible = add(&page, 100, 40);
  TControl* below = add(group, 100, 40);   // 500..540 in the page
  TControl* tall = add(group, 300, 400);   // 700..1100: taller than the box
  TControl* above = add(&page, 20, 40);
  sb->AddPanel(&page);
  // The steps build on each other, as each starts from the position the last one left. At 0 the
  // box shows 0..300, so the control ending at 540 needs 540 - 300 = 240. Going back up aligns the
  // top edge, and a control taller than the box shows its top. The last step stays at 20 because
  // 100..140 already lies within 20..320.
  struct Step {
    TControl* Focus;
    int Position;
  } steps[] = {{visible, 0}, {below, 240}, {visible, 100}, {tall, 700}, {above, 20}, {visible, 20}};
  for (const Step& s : steps) {
    static_cast<TWinControl*>(s.Focus)->SetFocus();
    EXPECT_EQ(sb->ScrollBox()->VertPosition(), s.Position) << s.Focus->Top();
    EXPECT_EQ(sb->ScrollBar()->Position(), s.Position);
  }
}

TEST_F(KxScrollingTest, SplitterHoverLookOnlyWithHighlightAndDragResizesTheNeighbour) {
  auto* left = Form.Adopt(std::make_unique<TKxPanel>());
  left->SetAlign(TAlign::alLeft);
  left->SetWidth(200);
  auto* sp = Form.Adopt(std::make_unique<TKxSplitter>());
  sp->SetAlign(TAlign::alLeft);
  // Both controls align left, so this puts the splitter after the panel, which FindControl must
  // then return as the neighbour to resize.
  sp->SetLeft(200);
  ASSERT_EQ(sp->Left(), 200);
  ASSERT_EQ(sp->FindControl(), left);
  const std::vector<TARGB> idle = Render(sp);
  Form.DispatchMouseMove(0, {205, 50});
  EXPECT_TRUE(sp->Hovered());
  // The pointer is over the splitter, yet the pixels must equal the idle ones until highlighting
  // is switched on.
  EXPECT_EQ(Render(sp), idle);
  sp->SetHighlightOnMouseHover(true);
  EXPECT_NE(Render(sp), idle);
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {205, 50});
  Form.DispatchMouseMove(ssLeft, {255, 50});
  EXPECT_EQ(left->Width(), 250);
  // Measured from the press at 205, this would make the width 200 - 305 = -105, so the minimum
  // applies.
  Form.DispatchMouseMove(ssLeft, {-100, 50});
  EXPECT_EQ(left->Width(), 30);  // MinSize
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {-100, 50});
}

}  // namespace
