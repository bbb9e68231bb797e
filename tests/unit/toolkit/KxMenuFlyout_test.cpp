/*
 * Checks the menu flyout from opening to closing: size, placement on two fake monitors, running
 * actions, and who frees the entries and the form. Popup puts the flyout's items on a form, which
 * the tests reach through Form() and drive with dispatched mouse, key and activation events.
 * TFakeWindows records what reaches the window in a log, and its Drain lets pending closes finish.
 * Once closed, Form() is null and the items have no parent, so the same flyout can be opened
 * again. The last test covers the shortcut texts on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "forms/Actions.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "tests/unit/toolkit/FakeFormWindow.h"
#include "toolkit/KxMenuFlyout.h"
#include "toolkit/PainterBase.h"

namespace {

// Two monitors: the primary with a panel at the bottom, and one to its right whose top
// is not 0 and whose panel is at the top.
struct TTwoMonitors {
  // Bounds takes a position and a size, Rect takes four edges. The second monitor thus spans 1920
  // to 3200 across and 200 to 1224 down, and its work area loses only the top 30 rows.
  TTwoMonitors() {
    TMonitor a;
    a.MonitorNum = 0;
    a.BoundsRect = Bounds(0, 0, 1920, 1080);
    a.WorkareaRect = Rect(0, 0, 1920, 1040);
    a.Primary = true;
    TMonitor b;
    b.MonitorNum = 1;
    b.BoundsRect = Bounds(1920, 200, 1280, 1024);
    b.WorkareaRect = Rect(1920, 230, 3200, 1224);
    Screen::SetMonitorsForTesting({a, b}, 96);
  }
  ~TTwoMonitors() { Screen::SetMonitorsForTesting({}, 0); }
};

class KxMenuFlyoutTest : public ::testing::Test {
public:
  // Members are destroyed in reverse order, so Flyout goes first, while the actions its items
  // point to, the fake windows and the monitors still exist. Keep Flyout last.
  TTwoMonitors Monitors;
  TFakeWindows Windows;
  TAction Open, Save, Exit;
  TKxMenuFlyout Flyout;

  void SetUp() override {
    CurrentPainter->SetDarkMode(false);
    Open.SetCaption("Open");
    Save.SetCaption("Save");
    Save.SetShortCut(scCtrl | 'S');
    Exit.SetCaption("Exit");
    Flyout.AddItem(&Open, itNone, "");
    Flyout.AddItem(&Save, itNone, "");
    Flyout.AddSeparator();
    Flyout.AddItem(&Exit, itNone, "");
  }
};

TEST_F(KxMenuFlyoutTest, ThreeItemsAndASeparatorStackWithPadding) {
  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  TMenuFlyoutForm* f = Flyout.Form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Height(), 2 + 42 + 42 + 5 + 42 + 2);
  // Running sums of the heights above: 2, 2 + 42 = 44, 44 + 42 = 86, and 86 + 5 = 91 after the
  // separator.
  const int tops[] = {2, 44, 86, 91};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Flyout.Items()[i]->Top(), tops[i]) << i;
    EXPECT_EQ(Flyout.Items()[i]->Width(), f->Width()) << i;  // all as wide as the widest
  }
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(Windows.Log.Has("grab"));
  EXPECT_TRUE(Windows.Log.Has("attr 33=2"));
  // The first item has the focus, set by the program (no focus outline).
  EXPECT_EQ(f->ActiveControl(), Flyout.Items()[0]);
  EXPECT_EQ(static_cast<TKxControl*>(Flyout.Items()[0])->FocusState(), fsProgrammatic);
}

TEST_F(KxMenuFlyoutTest, HeightScalesWithTheDpi) {
  Flyout.Popup(nullptr, 144, TPoint{100, 500});
  // calc(2) = 3, calc(42) = 63, calc(5) = 8 (7.5 rounded away from zero).
  EXPECT_EQ(Flyout.Form()->Height(), 3 + 63 + 63 + 8 + 63 + 3);
}

TEST_F(KxMenuFlyoutTest, ItemWidthCountsTheShortcut) {
  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  const int w = Flyout.Form()->Width();
  // The width is worked out when the menu opens, so it has to be closed and opened again for the
  // changed shortcut to count.
  Flyout.Form()->Close();
  Save.SetShortCut(0);
  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  const int shortcut = RoundHalfEven(CurrentPainter->MeasureText(96, "Ctrl+S", 14).Width);
  const int save = RoundHalfEven(CurrentPainter->MeasureText(96, "Save", 14).Width);
  // Each text is rounded by itself before adding: widths of 30.5 and 40.5 count as 30 and 40, so
  // the sum is 31 fixed pixels plus 70, or 101.
  EXPECT_EQ(w, 3 + 8 + save + 4 + shortcut + 16);
  // Reopened without the shortcut the menu narrows: no entry keeps the width it was
  // given last time (the separator has none of its own).
  const int open = RoundHalfEven(CurrentPainter->MeasureText(96, "Open", 14).Width);
  const int exit = RoundHalfEven(CurrentPainter->MeasureText(96, "Exit", 14).Width);
  EXPECT_EQ(Flyout.Form()->Width(), 3 + 8 + std::max({open, save, exit}) + 4 + 16);
}

struct TPlacementCase {
  const char* Name;
  TKxFlyoutDirection Direction;
  TPoint Pos;
  // Expected top-left; INT_MIN for "right edge on the work area's right edge".
  int Left, Top;
};

TEST_F(KxMenuFlyoutTest, PlacementAtAPointFlipsAndStaysOnTheWorkArea) {
  // Opened once only to learn the width, which depends on the font and which the right-edge case
  // in the table needs.
  Flyout.Popup(nullptr, 96, TPoint{0, 500});
  const int w = Flyout.Form()->Width();
  Flyout.Form()->Close();
  // The form is 135 high, as in the stacking test. Up from 500 gives 365; up from 50 would start
  // at -85, so it opens down at 50. Down from 1000 would end at 1135, past the work area's 1040,
  // so it opens up at 865. Up from 1070 would end at 1070 inside the panel, so it is moved to 1040
  // - 135 = 905.
  const TPlacementCase cases[] = {
      {"up, room above", fdUp, {100, 500}, 100, 365},
      {"down, room below", fdDown, {100, 500}, 100, 500},
      {"up near the top flips down", fdUp, {100, 50}, 100, 50},
      {"down near the bottom flips up", fdDown, {100, 1000}, 100, 865},
      {"up inside the panel: flipped, then pushed onto the work area", fdUp, {100, 1070}, 100, 905},
      {"down at the right edge is pushed left", fdDown, {1900, 100}, 1920 - w, 100},
      {"left of the monitor is pushed right", fdUp, {-50, 500}, 0, 365},
      {"monitor whose top is not 0: flipped, then bottom on the work area", fdDown, {2000, 1200}, 2000, 1089},
      {"monitor whose top is not 0: room above", fdUp, {2000, 700}, 2000, 565},
  };
  for (const auto& c : cases) {
    Flyout.SetFlyoutDirection(c.Direction);
    Flyout.Popup(nullptr, 96, c.Pos);
    TMenuFlyoutForm* f = Flyout.Form();
    ASSERT_NE(f, nullptr) << c.Name;
    EXPECT_EQ(f->Left(), c.Left) << c.Name;
    EXPECT_EQ(f->Top(), c.Top) << c.Name;
    f->Close();
  }
}

TEST_F(KxMenuFlyoutTest, PlacementBesideAControlIsCentredOnIt) {
  TCustomForm owner;
  owner.SetBounds(300, 400, 600, 400);
  auto* anchor = owner.Adopt(std::make_unique<TKxControl>());
  // On the screen the anchor starts at (310, 420) and ends at 460 down. The menu therefore opens
  // at 460 going down and ends at 420 going up; a menu 100 wide would start at 310 + 50 = 360.
  anchor->SetBounds(10, 20, 200, 40);
  Flyout.SetFlyoutDirection(fdDown);
  Flyout.Popup(&owner, 96, anchor);
  TMenuFlyoutForm* f = Flyout.Form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Left(), 310 + (200 - f->Width()) / 2);
  EXPECT_EQ(f->Top(), 460);
  EXPECT_TRUE(Windows.Log.Has("transient"));
  f->Close();

  Flyout.SetFlyoutDirection(fdUp);
  Flyout.Popup(&owner, 96, anchor);
  EXPECT_EQ(Flyout.Form()->Top(), 420 - Flyout.Form()->Height());
  Flyout.Form()->Close();

  // A wide control with UseControlWidth: the form and every item take its width.
  anchor->SetWidth(500);
  Flyout.SetUseControlWidth(true);
  Flyout.Popup(&owner, 96, anchor);
  f = Flyout.Form();
  EXPECT_EQ(f->Width(), 500);
  // With equal widths the centring offset is zero, so the form starts exactly at the anchor's left
  // edge.
  EXPECT_EQ(f->Left(), 310);
  for (TKxAppBarButton* b : Flyout.Items()) EXPECT_EQ(b->Width(), 500);
}

TEST_F(KxMenuFlyoutTest, ClickRunsTheActionOnceThenCloses) {
  int runs = 0;
  Save.OnExecute = [&](TObject*) {
    ++runs;
    // The action runs while the flyout is still on screen.
    EXPECT_NE(Flyout.Form(), nullptr);
  };
  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  TMenuFlyoutForm* f = Flyout.Form();
  TKxAppBarButton* item = Flyout.Items()[1];
  // Items sit directly on the form, so an item's Left and Top are form coordinates; press and
  // release both land 5 pixels inside the same entry.
  f->DispatchMouseDown(TMouseButton::mbLeft, 0, {item->Left() + 5, item->Top() + 5});
  f->DispatchMouseUp(TMouseButton::mbLeft, 0, {item->Left() + 5, item->Top() + 5});
  EXPECT_EQ(runs, 1);
  // The action has already run on the release. Draining completes the close, and the second count
  // shows that closing does not run it again.
  TFakeWindows::Drain();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Flyout.Form(), nullptr);
  // The items leave the form before it goes, since the flyout keeps them for its next opening.
  for (TKxAppBarButton* b : Flyout.Items()) EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_TRUE(Windows.Log.Has("hide"));
}

TEST_F(KxMenuFlyoutTest, EscapeAndDeactivationCloseWithoutRunningAnything) {
  int runs = 0;
  for (TAction* a : {&Open, &Save, &Exit}) a->OnExecute = [&](TObject*) { ++runs; };

  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  Flyout.Form()->DispatchKeyPress(27);
  EXPECT_EQ(Flyout.Form(), nullptr);  // at once

  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  TMenuFlyoutForm* f = Flyout.Form();
  // Activated first, so that the next call is a real loss of activation and not just a form that
  // never became active.
  f->DispatchActivate(true);
  f->DispatchActivate(false);  // a click elsewhere: the grab reports it as a deactivation
  TFakeWindows::Drain();
  EXPECT_EQ(Flyout.Form(), nullptr);
  EXPECT_EQ(runs, 0);
  for (TKxAppBarButton* b : Flyout.Items()) EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(KxMenuFlyoutTest, EnterOnTheFocusedItemRunsIt) {
  int runs = 0;
  Open.OnExecute = [&](TObject*) { ++runs; };
  Flyout.Popup(nullptr, 96, TPoint{100, 500});
  TMenuFlyoutForm* f = Flyout.Form();
  // No item is focused by hand: Popup already gave the focus to the first entry, so the key runs
  // Open.
  f->DispatchKeyDown(VK_RETURN, 0);
  f->DispatchKeyUp(VK_RETURN, 0);
  TFakeWindows::Drain();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Flyout.Form(), nullptr);
}

struct TCountedButton : TKxAppBarButton {
  int* Freed;
  explicit TCountedButton(int* F) : Freed(F) {}
  ~TCountedButton() override { ++*Freed; }
};

TEST(KxMenuFlyout, ClearingTheItemsFreesThemAndAnEmptyFlyoutShowsNothing) {
  TFakeWindows windows;
  // Declared before flyout so that it outlives it: the button still held at the end adds to this
  // counter when the flyout is destroyed.
  int freed = 0;
  TKxMenuFlyout flyout;
  flyout.Popup(nullptr, 96, TPoint{10, 10});
  EXPECT_EQ(flyout.Form(), nullptr);
  EXPECT_TRUE(windows.Log.Lines.empty());

  flyout.AddItem(new TCountedButton(&freed));
  flyout.AddItem(new TCountedButton(&freed));
  flyout.Popup(nullptr, 96, TPoint{10, 500});
  TMenuFlyoutForm* first = flyout.Form();
  first->Close();
  // The first form has to finish closing before its entries are freed by the Clear below.
  TFakeWindows::Drain();
  flyout.Items().Clear();
  EXPECT_EQ(freed, 2);
  // Reopened with new items: the earlier ones are gone, the new ones on the new form.
  flyout.AddItem(new TCountedButton(&freed));
  flyout.Popup(nullptr, 96, TPoint{10, 500});
  ASSERT_NE(flyout.Form(), nullptr);
  EXPECT_EQ(flyout.Form()->ControlCount(), 1);
  EXPECT_EQ(flyout.Items()[0]->Parent(), flyout.Form());
}

TEST(KxMenuFlyout, AFlyoutFreedWhileOpenClosesItsForm) {
  TFakeWindows windows;
  TAction a;
  a.SetCaption("A");
  auto flyout = std::make_unique<TKxMenuFlyout>();
  flyout->AddItem(&a, itNone, "");
  flyout->Popup(nullptr, 96, TPoint{10, 500});
  TMenuFlyoutForm* f = flyout->Form();
  // The form outlives its flyout until the queue is drained, so f may still be read on the next
  // line but not after Drain.
  flyout.reset();
  EXPECT_EQ(f->ControlCount(), 0);
  TFakeWindows::Drain();  // the form closes and frees itself
  EXPECT_TRUE(windows.Log.Has("hide"));
}

TEST(FormatShortcut, Texts) {
  // The low byte is a virtual key code, with modifier flags added on top. Function keys count from
  // 0x70, so 0x7C is F13 and 0x73 is F4; the number pad counts from 0x60, so 0x65 is Num5. Shift
  // is written before Ctrl whatever the order in the expression.
  const struct {
    TShortCut Key;
    const char* Text;
  } cases[] = {
      {TShortCut(scCtrl | scShift | 'S'), "Shift+Ctrl+S"},
      {0x7C, "F13"},
      {0x87, "F24"},
      {0x65, "Num5"},
      {0, ""},
      {TShortCut(scAlt | 0x73), "Alt+F4"},
      {0x21, "PgUp"},
      {0x2E, "Del"},
      {0x1B, "Esc"},
      {TShortCut(scCtrl | '7'), "Ctrl+7"},
      {0xBC, ","},          // named by the keyboard
      {0x13, "Pause"},
      {TShortCut(scCtrl | 0x07), ""},  // a key without a name: no text, modifiers or not
  };
  for (const auto& c : cases) EXPECT_EQ(FormatShortcut(c.Key), c.Text) << std::hex << c.Key;
}

}  // namespace
