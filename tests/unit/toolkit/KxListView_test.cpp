#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "forms/Actions.h"
#include "forms/Form.h"
#include "toolkit/KxMenuFlyout.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxGridView.h"
#include "toolkit/KxListView.h"

namespace {

// An item that fills its box with one colour, so drag images can be checked.
class TSolidItem : public TKxItemBase {
public:
  explicit TSolidItem(const std::string& Caption) : TKxItemBase(Caption) {}
  void Paint(TCanvas& Gr, const TRect& R) override { Gr.FillRect(Rect(R.Left + 2, R.Top + 2, R.Left + 6, R.Top + 6), 0xFFFF0000u); }
};

class KxViewTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  TCustomForm Form;
  int Clicks = 0;
  void SetUp() override {
    Form.SetBounds(0, 0, 600, 600);
    Form.Show();
  }

  template <class V>
  V* Make(int Items, TRect R) {
    V* v = Form.Adopt(std::make_unique<V>());
    v->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    for (int i = 0; i < Items; ++i) v->AddItem(std::make_unique<TSolidItem>("Item " + std::to_string(i)));
    v->OnClicked = [this](TObject*) { ++Clicks; };
    return v;
  }
  TKxListView* List(int Items, int H = 300) { return Make<TKxListView>(Items, Bounds(0, 0, 150, H)); }
  // Form points equal view points: views sit at the origin.
  void Press(int X, int Y, TMouseButton B = TMouseButton::mbLeft) { Form.DispatchMouseDown(B, 0, {X, Y}); }
  void Move(int X, int Y, TShiftState S = ssLeft) { Form.DispatchMouseMove(S, {X, Y}); }
  void Release(int X, int Y, TMouseButton B = TMouseButton::mbLeft) { Form.DispatchMouseUp(B, 0, {X, Y}); }
  void Key(std::uint16_t K) {
    Form.DispatchKeyDown(K, 0);
    Form.DispatchKeyUp(K, 0);
  }
};

TEST_F(KxViewTest, WheelStepsBySixtyAndStopsAtMinOffset) {
  TKxListView* v = List(10);
  EXPECT_EQ(v->MinOffset(), -100);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Form.DispatchMouseWheel(0, -120, {20, 20});
    seen.push_back(v->Offset());
  }
  EXPECT_EQ(seen, (std::vector<int>{-60, -100, -100}));
  Form.DispatchMouseWheel(0, 120, {20, 20});
  EXPECT_EQ(v->Offset(), -40);
  Form.DispatchMouseWheel(0, 120, {20, 20});
  EXPECT_EQ(v->Offset(), 0);
  // At 144 DPI a step is 90 pixels and the rows are 60.
  v->SetDpi(144);
  Form.DispatchMouseWheel(0, -120, {20, 20});
  EXPECT_EQ(v->Offset(), -90);
}

TEST_F(KxViewTest, ResizeThatMakesEverythingFitReturnsTheOffsetToZero) {
  TKxListView* v = List(10);
  Form.DispatchMouseWheel(0, -240, {20, 20});
  ASSERT_EQ(v->Offset(), -100);
  v->SetHeight(350);
  EXPECT_EQ(v->Offset(), -50);
  v->SetHeight(500);
  EXPECT_EQ(v->Offset(), 0);
}

TEST_F(KxViewTest, HitTestsOfListAndGrid) {
  TKxListView* l = List(10);
  Form.DispatchMouseWheel(0, -120, {20, 20});  // offset -60
  EXPECT_EQ(l->GetItem(5, 0), l->GetItem(1));
  EXPECT_EQ(l->GetItem(140, 239), l->GetItem(7));
  EXPECT_EQ(l->GetItem(5, 299), l->GetItem(8));

  auto* g = Make<TKxGridView>(30, Bounds(0, 0, 455, 300));
  g->SetItemWidth(48);
  g->SetItemHeight(48);
  EXPECT_EQ(g->Columns(), 9);
  struct Case {
    int X, Y, Index;
  } cases[] = {{0, 0, 0}, {47, 47, 0}, {48, 0, 1}, {431, 0, 8}, {432, 0, -1}, {450, 0, -1}, {0, 48, 9}, {100, 100, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    EXPECT_EQ(g->GetItem(c.X, c.Y), g->GetItem(c.Index));
  }
  // 30 items in 9 columns: 4 rows of 48.
  EXPECT_EQ(g->ContentHeight(), 192);
  // The gap belongs to the item on the left and above.
  g->SetItemDistance(4);
  EXPECT_EQ(g->GetItem(50, 50), g->GetItem(0));
  // Narrower than one pitch plus a pixel: no column, nothing shown or hit, no division by zero.
  g->SetWidth(52);
  EXPECT_EQ(g->Columns(), 0);
  EXPECT_EQ(g->GetItem(1, 1), nullptr);
  EXPECT_EQ(g->ContentHeight(), 0);
  Form.SetActiveControl(g);
  Key(VK_DOWN);
  TCanvas c(600, 600);
  Form.PaintTo(c, Form.ClientRect());
}

TEST_F(KxViewTest, ClickSelectsOnlyWhenPressAndReleaseHitTheSameItem) {
  TKxListView* v = List(5);
  Press(20, 10);
  Release(20, 50);
  EXPECT_EQ(v->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  Press(20, 50);
  Release(20, 60);
  EXPECT_EQ(v->ItemIndex(), 1);
  EXPECT_EQ(Clicks, 1);
  // Again on the selected item: still an event.
  Press(20, 50);
  Release(20, 50);
  EXPECT_EQ(Clicks, 2);
  // Below the last item: nothing.
  Press(20, 250);
  Release(20, 250);
  EXPECT_EQ(v->ItemIndex(), 1);
  EXPECT_EQ(Clicks, 2);
}

TEST_F(KxViewTest, ScrollStripDragsTheContentAndNeverSelects) {
  TKxListView* v = List(20);  // C = 800 in 300
  Press(145, 100);
  EXPECT_TRUE(v->Scrolling());
  Move(145, 100);
  Move(145, 100);  // the two ignored moves
  Move(145, 70);   // 30 px up the strip: C * 30 / 300 = 80 px of content... upwards
  EXPECT_EQ(v->Offset(), 0);
  Move(145, 130);  // 30 px down: -80
  EXPECT_EQ(v->Offset(), -80);
  EXPECT_TRUE(v->IsScrollExpanded());
  Move(145, 400);
  EXPECT_EQ(v->Offset(), -500);  // MinOffset
  Release(145, 400);
  EXPECT_FALSE(v->Scrolling());
  EXPECT_EQ(v->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  // Where all items fit, the same strip is ordinary item area.
  TKxListView* f = Make<TKxListView>(3, Bounds(200, 0, 150, 300));
  Press(345, 10);
  Release(345, 10);
  EXPECT_EQ(f->ItemIndex(), 0);
}

TEST_F(KxViewTest, DragStartsAfterMoreThanTenPixelsWithTheItemsImage) {
  for (int dist : {10, 11}) {
    SCOPED_TRACE(dist);
    TKxListView* v = List(5);
    int started = 0;
    TKxItemDragObject* drag = nullptr;
    v->OnStartDrag = [&](TObject*, TKxItemDragObject* D) {
      ++started;
      drag = D;
    };
    Press(20, 50);
    Move(20, 50);
    Move(20, 50);
    Move(20 + dist, 50);
    EXPECT_EQ(started, dist > 10 ? 1 : 0);
    if (dist > 10) {
      ASSERT_NE(drag, nullptr);
      EXPECT_EQ(v->ItemIndex(), 1);  // selected at drag start
      EXPECT_EQ(Clicks, 1);
      EXPECT_EQ(drag->Item(), v->GetItem(1));
      EXPECT_EQ(drag->Width(), 150);
      EXPECT_EQ(drag->Height(), 40);
      EXPECT_EQ(drag->HotSpot(), (TPoint{31, 20}));
      const TGPBitmap* img = drag->GetDragImages()->Image();
      ASSERT_NE(img, nullptr);
      EXPECT_EQ(img->Pixel(0, 0), 0xFFFFFFFFu);  // white in light mode
      EXPECT_EQ(img->Pixel(3, 3), 0xFFFF0000u);  // painted by the item
    }
    Release(20 + dist, 50);
    EXPECT_EQ(v->DragObject(), nullptr);
    Form.FreeOwned(v);
    Clicks = 0;
  }
}

// What reaches the drag image's window: where it is, whether it shows, whether it is gone.
struct TImageWindowLog {
  int Made = 0;
  bool Visible = false, Gone = false;
  TRect Bounds;
};
struct TImageWindow : TFormWindow {
  TImageWindowLog* L;
  explicit TImageWindow(TImageWindowLog* Log) : L(Log) {}
  ~TImageWindow() override { L->Gone = true; }
  void SetBounds(const TRect& R) override { L->Bounds = R; }
  void SetVisible(bool V) override { L->Visible = V; }
  void SetCaption(const std::string&) override {}
  void SetCursor(TCursor) override {}
  void SetStayOnTop(bool) override {}
  void SetDecorated(bool) override {}
  void SetWindowState(TWindowState) override {}
  void Present(const TPixelView&, const TRect&) override {}
  void Activate() override {}
  void BeginMoveResize(TPoint, TMoveResize) override {}
};

TEST_F(KxViewTest, DragImageWindowFollowsThePointerUntilTheDragEnds) {
  // Only pointer-transparent forms get a window: the drag image's.
  TImageWindowLog W;
  SetFormWindowFactory([&](TCustomForm& F) -> std::unique_ptr<TFormWindow> {
    if (!F.InputTransparent()) return nullptr;
    ++W.Made;
    return std::make_unique<TImageWindow>(&W);
  });
  Form.SetBounds(100, 50, 600, 600);  // screen = view point + (100, 50)
  TKxListView* v = List(5);
  int ends = 0;
  v->OnEndDrag = [&](TObject*, int, int) { ++ends; };
  const auto startDrag = [&](int X, int Y, int Dist) {
    Press(X, Y);
    Move(X, Y);
    Move(X, Y);
    Move(X + Dist, Y);
  };

  startDrag(20, 50, 10);
  EXPECT_EQ(W.Made, 0);
  Move(31, 50);  // 11 pixels: the pointer (131, 100) less the hot spot (31, 20)
  ASSERT_NE(v->DragObject(), nullptr);
  EXPECT_EQ(W.Made, 1);
  EXPECT_TRUE(W.Visible);
  EXPECT_EQ(W.Bounds, Bounds(100, 80, 150, 40));
  TCustomForm* shown = v->DragObject()->DragImages()->Window();
  EXPECT_EQ(shown->Buffer().Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(shown->Buffer().Pixel(3, 3), 0xFFFF0000u);  // the item's own paint
  Move(60, 400);  // also outside the view
  EXPECT_EQ(W.Bounds, Bounds(129, 430, 150, 40));
  Release(60, 400);
  EXPECT_FALSE(W.Visible);
  EXPECT_TRUE(W.Gone);
  EXPECT_EQ(ends, 1);

  // The dragged item freed mid-drag takes its picture along; the release still ends the drag.
  W = {};
  startDrag(20, 50, 20);
  ASSERT_TRUE(W.Visible);
  v->DeleteItem(v->GetItem(1));
  EXPECT_FALSE(W.Visible);
  Move(70, 70);
  EXPECT_FALSE(W.Visible);
  Release(70, 70);
  EXPECT_EQ(v->DragObject(), nullptr);
  EXPECT_EQ(ends, 2);

  // The form hiding mid-drag takes the capture: no release will come, so the picture
  // leaves the screen at once and the next press ends the drag.
  W = {};
  startDrag(20, 50, 20);
  ASSERT_TRUE(W.Visible);
  Form.Hide();
  EXPECT_FALSE(W.Visible);
  Form.Show();
  Press(20, 50);
  EXPECT_EQ(v->DragObject(), nullptr);
  EXPECT_EQ(ends, 3);
  Release(20, 50);

  // A grid's hot spot is the item's centre; freeing the view mid-drag closes the window.
  auto* g = Make<TKxGridView>(6, Bounds(200, 0, 100, 100));
  W = {};
  startDrag(210, 10, 15);
  EXPECT_EQ(W.Bounds, Bounds(100 + 225 - 20, 50 + 10 - 20, 40, 40));
  Form.FreeOwned(g);
  EXPECT_TRUE(W.Gone);
  Release(225, 10);
}

TEST_F(KxViewTest, KeyboardTable) {
  struct Case {
    const char* Name;
    bool Grid;
    int Start;
    std::uint16_t Key;
    int Expect;
  } cases[] = {
      {"list down from none", false, -1, VK_DOWN, 0},
      {"list down", false, 3, VK_DOWN, 4},
      {"list down at end", false, 19, VK_DOWN, 19},
      {"list up from none", false, -1, VK_UP, -1},
      {"list up at top", false, 0, VK_UP, 0},
      {"list end", false, 2, VK_END, 19},
      {"list home", false, 12, VK_HOME, 0},
      {"list pgdn", false, 0, VK_NEXT, 6},   // 300 / 40 - 1
      {"list pgup", false, 10, VK_PRIOR, 4},  // 10 + 1 - 7
      {"list ignores right", false, 3, VK_RIGHT, 3},
      {"grid down", true, 1, VK_DOWN, 4},  // 3 columns of 48 in 150
      {"grid up", true, 4, VK_UP, 1},
      {"grid right", true, 4, VK_RIGHT, 5},
      {"grid left from none", true, -1, VK_LEFT, -1},
      {"grid left", true, 4, VK_LEFT, 3},
      {"grid pgdn by 40 px rows", true, 0, VK_NEXT, 6},  // ItemHeight 48, still 300 / 40 - 1
      {"grid pgup", true, 19, VK_PRIOR, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TKxItemView* v;
    if (c.Grid) {
      auto* g = Make<TKxGridView>(20, Bounds(0, 0, 150, 300));
      g->SetItemWidth(48);
      g->SetItemHeight(48);
      v = g;
    } else {
      v = List(20);
    }
    v->SetItemIndex(c.Start);
    Form.SetActiveControl(v);
    Key(c.Key);
    EXPECT_EQ(v->ItemIndex(), c.Expect);
    EXPECT_EQ(Clicks, 0);  // navigation never raises OnClicked
    Form.FreeOwned(v);
  }
}

TEST_F(KxViewTest, NavigationScrollsTheSelectionIntoView) {
  TKxListView* v = List(20);
  Form.SetActiveControl(v);
  Key(VK_END);
  EXPECT_EQ(v->Offset(), -500);
  EXPECT_EQ(v->FocusState(), fsKeyboard);
  Key(VK_HOME);
  EXPECT_EQ(v->Offset(), 0);
  v->SetItemIndex(7);  // row 280..320: not fully visible
  Key(VK_DOWN);         // item 8 at 320..360 goes to the bottom
  EXPECT_EQ(v->Offset(), -60);
  Key(VK_UP);  // item 7 fully visible: no scroll
  EXPECT_EQ(v->Offset(), -60);
}

TEST_F(KxViewTest, SpaceAndEnterRaiseOnClickedEmptyViewIgnoresKeys) {
  TKxListView* v = List(3);
  Form.SetActiveControl(v);
  Key(VK_SPACE);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(v->ItemIndex(), -1);
  Key(VK_RETURN);
  EXPECT_EQ(Clicks, 2);
  v->SetAllowEnterSelect(false);
  Key(VK_RETURN);
  EXPECT_EQ(Clicks, 2);
  // ItemIndex writes out of range clear without an event.
  v->SetItemIndex(1);
  for (int bad : {-1, 3}) {
    v->SetItemIndex(bad);
    EXPECT_EQ(v->ItemIndex(), -1);
  }
  EXPECT_EQ(Clicks, 2);
  v->Clear();
  Key(VK_SPACE);
  Key(VK_DOWN);
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(v->ItemIndex(), -1);
}

TEST_F(KxViewTest, ItemListOperations) {
  TKxListView* v = List(3);
  v->SetItemIndex(1);
  auto extra = std::make_unique<TKxItemBase>("new");
  TKxItemBase* raw = extra.get();
  v->InsertItem(std::move(extra));
  EXPECT_EQ(v->IndexOf(raw), 2);  // right after the selection
  EXPECT_EQ(raw->Parent(), v);
  v->DeleteItem(v->GetItem(1));
  EXPECT_EQ(v->SelectedItem(), nullptr);
  EXPECT_EQ(v->Count(), 3);
  EXPECT_EQ(v->IndexOf(raw), 1);
  Form.DispatchMouseWheel(0, -120, {20, 20});
  v->Clear();
  EXPECT_EQ(v->Count(), 0);
  EXPECT_EQ(v->Offset(), 0);
  EXPECT_EQ(v->GetItem(0), nullptr);
}

TEST_F(KxViewTest, CenterSelectedIntoView) {
  TKxListView* v = List(20);
  EXPECT_EQ(v->CenterSelectedIntoView(), -1);
  v->SetItemIndex(10);  // rows = 7 (odd): -400 + 150 - 20
  EXPECT_EQ(v->CenterSelectedIntoView(), 130);
  EXPECT_EQ(v->Offset(), -270);
  v->SetHeight(320);  // rows = 8 (even): -400 + 160 - 40
  EXPECT_EQ(v->CenterSelectedIntoView(), 120);
  v->SetItemIndex(19);
  EXPECT_EQ(v->CenterSelectedIntoView(), 760 - 480);  // clamped at MinOffset
}

TEST_F(KxViewTest, TouchPanFollowsTheFingerAndSelectsNothing) {
  TKxListView* v = List(20);
  v->Pan().SetClock([] { return std::int64_t(0); });  // no time passes: no glide
  Form.DispatchPointer(TPointerMessage::pmDown, TPointerType::ptTouch, {20, 200});
  Form.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptTouch, {20, 190});  // begins the pan
  EXPECT_TRUE(v->TouchScroll());
  EXPECT_TRUE(v->Scrolling());
  Form.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptTouch, {20, 80});
  EXPECT_EQ(v->Offset(), -120);
  Form.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptTouch, {20, 250});
  EXPECT_EQ(v->Offset(), 0);  // clamped
  Form.DispatchPointer(TPointerMessage::pmUp, TPointerType::ptTouch, {20, 100});
  EXPECT_FALSE(v->TouchScroll());
  EXPECT_FALSE(v->Scrolling());
  EXPECT_FALSE(v->IsMouseDown());
  EXPECT_EQ(v->Offset(), -100);
  EXPECT_EQ(v->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  // The hover look stays off for a second after a pan.
  Move(20, 100, 0);
  Move(20, 101, 0);
  EXPECT_FALSE(v->Hovered());
  // A tap still selects.
  Form.DispatchPointer(TPointerMessage::pmDown, TPointerType::ptTouch, {20, 10});
  Form.DispatchPointer(TPointerMessage::pmUp, TPointerType::ptTouch, {20, 12});
  EXPECT_EQ(v->ItemIndex(), 2);  // (10 + 100) / 40
  // Synthetic gesture events: the offset follows location minus start.
  TGestureEventInfo g{TGestureEventInfo::gfBegin, {0, 300}};
  v->DoGesture(g);
  EXPECT_TRUE(g.Handled);
  g = {0, {0, 260}};
  v->DoGesture(g);
  EXPECT_EQ(v->Offset(), -140);
  g = {TGestureEventInfo::gfInertia, {0, 200}};
  v->DoGesture(g);
  EXPECT_EQ(v->Offset(), -200);
  g = {TGestureEventInfo::gfEnd, {0, 190}};
  v->DoGesture(g);
  EXPECT_EQ(v->Offset(), -210);
  EXPECT_FALSE(v->TouchScroll());
}

// A swipe of touch samples (time in ms, Y) fed to a pan recognizer; what it does on the lift.
struct TSwipe {
  std::vector<std::pair<std::int64_t, int>> Samples;  // down, updates, lift
  bool Glides;
};

TEST(KxPanGesture, OnlyAFastLiftGlides) {
  const TSwipe swipes[] = {
      {{{0, 250}, {10, 240}, {20, 220}, {30, 200}, {40, 180}}, true},     // 1.75 px/ms upwards
      {{{0, 100}, {10, 110}, {20, 130}, {30, 150}, {40, 170}}, true},     // downwards
      {{{0, 250}, {10, 200}, {20, 150}, {200, 150}, {210, 150}}, false},  // rested before the lift
      {{{0, 250}, {50, 240}, {100, 230}, {150, 220}, {200, 210}}, false},  // 0.2 px/ms: too slow
      {{{0, 250}, {10, 248}, {20, 247}}, false},                           // never a pan
  };
  for (const TSwipe& s : swipes) {
    SCOPED_TRACE(testing::Message() << "swipe from " << s.Samples.front().second << " to " << s.Samples.back().second);
    TKxPanGesture pan;
    std::int64_t now = 0;
    pan.SetClock([&] { return now; });
    TGestureEventInfo e;
    TKxPanGesture::TResult r = TKxPanGesture::prPass;
    for (std::size_t i = 0; i < s.Samples.size(); ++i) {
      now = s.Samples[i].first;
      const auto kind = i == 0 ? TPointerMessage::pmDown
                               : i + 1 == s.Samples.size() ? TPointerMessage::pmUp : TPointerMessage::pmUpdate;
      r = pan.Feed({kind, TPointerType::ptTouch, {}}, {20, s.Samples[i].second}, e);
    }
    EXPECT_EQ(pan.Gliding(), s.Glides);
    if (s.Glides) {
      EXPECT_EQ(e.Flags, TGestureEventInfo::gfInertia);
    } else if (r == TKxPanGesture::prGesture) {
      EXPECT_EQ(e.Flags, TGestureEventInfo::gfEnd);
    }
  }
}

TEST_F(KxViewTest, AFlingGlidesOnSlowingDownAndATouchStopsIt) {
  TKxListView* v = List(20);  // content 800 in 300: MinOffset -500
  std::int64_t now = 0;
  v->Pan().SetClock([&] { return now; });
  auto touch = [&](TPointerMessage::TKind K, std::int64_t T, int Y) {
    now = T;
    Form.DispatchPointer(K, TPointerType::ptTouch, {20, Y});
  };
  touch(TPointerMessage::pmDown, 0, 250);
  touch(TPointerMessage::pmUpdate, 10, 240);
  touch(TPointerMessage::pmUpdate, 20, 220);
  touch(TPointerMessage::pmUpdate, 30, 200);
  touch(TPointerMessage::pmUp, 40, 180);
  EXPECT_EQ(v->Offset(), -70);
  EXPECT_TRUE(v->TouchScroll());  // the pan lasts while it glides
  EXPECT_TRUE(v->Pan().Gliding());
  // 16 ms at 1.75 px/ms slowing with 325 ms: 1.75 * 325 * (1 - e^(-16/325)) = 27.3 pixels.
  now += 16;
  v->Pan().GlideTick();
  EXPECT_EQ(v->Offset(), -97);
  now += 16;
  v->Pan().GlideTick();
  const int second = -97 - v->Offset();
  EXPECT_GT(second, 0);
  EXPECT_LT(second, 27);  // slower than the first step
  // A finger put down stops it where it is; lifting that finger is no tap.
  const int stopped = v->Offset();
  touch(TPointerMessage::pmDown, now + 5, 100);
  EXPECT_FALSE(v->Pan().Gliding());
  EXPECT_FALSE(v->TouchScroll());
  EXPECT_EQ(v->Offset(), stopped);
  touch(TPointerMessage::pmUp, now + 50, 101);
  EXPECT_EQ(v->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  // Left alone, a fling runs out by itself, here at the end of the content.
  touch(TPointerMessage::pmDown, 1000, 250);
  touch(TPointerMessage::pmUpdate, 1010, 230);
  touch(TPointerMessage::pmUpdate, 1020, 200);
  touch(TPointerMessage::pmUp, 1030, 170);
  int ticks = 0;
  for (; v->Pan().Gliding() && ticks < 1000; ++ticks) {
    now += 16;
    v->Pan().GlideTick();
  }
  EXPECT_LT(ticks, 200);  // ends within about three seconds
  EXPECT_EQ(v->Offset(), -500);
  EXPECT_FALSE(v->TouchScroll());
  EXPECT_FALSE(v->Scrolling());
}

TEST_F(KxViewTest, RightReleaseRaisesPopupAtTheScreenPointAndHintsFollowItems) {
  TKxListView* v = List(5);
  v->SetLeft(100);
  std::vector<TPoint> pops;
  v->OnPopup = [&](TObject* S, int X, int Y) {
    EXPECT_EQ(S, v);
    pops.push_back({X, Y});
  };
  Press(130, 50, TMouseButton::mbRight);
  Release(130, 50, TMouseButton::mbRight);
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0], Form.ClientToScreen({130, 50}));
  EXPECT_EQ(v->ItemIndex(), -1);
  Move(130, 90, 0);
  Move(130, 90, 0);
  Move(130, 90, 0);
  EXPECT_EQ(v->Hint(), "Item 2");
  EXPECT_EQ(v->HighlightedItem(), v->GetItem(2));
  Move(130, 250, 0);
  EXPECT_EQ(v->Hint(), "");
  Form.DispatchMouseLeave();
  EXPECT_EQ(v->HighlightedItem(), nullptr);
}

TEST_F(KxViewTest, RightReleaseOpensTheMenuFlyoutAtThePointerBeforePopup) {
  TKxListView* v = List(5);
  TAction Act;
  Act.SetCaption("Remove");
  TKxMenuFlyout Flyout;
  Flyout.AddItem(&Act, itNone, "");
  v->SetMenuFlyout(&Flyout);
  bool OpenAtPopup = false;
  v->OnPopup = [&](TObject*, int, int) { OpenAtPopup = Flyout.Form() != nullptr; };
  Press(30, 50, TMouseButton::mbRight);
  Release(30, 50, TMouseButton::mbRight);
  EXPECT_TRUE(OpenAtPopup);
  ASSERT_NE(Flyout.Form(), nullptr);
  Flyout.Form()->Close();
}

}  // namespace
