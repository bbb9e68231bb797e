/*
 * Checks a form whose frame is replaced by a backdrop style and a titlebar of its own. Input goes
 * in through the form's Dispatch methods, as a window system would send it, and the requests going
 * out are read as text lines from the fake windows' log. A request and its answer are separate: a
 * test clicks a button, looks for the logged line, then plays the window manager's reply. Posted
 * work runs only when Drain is called, so results that depend on it are checked afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/SystemVersion.h"
#include "platform/TextEncoding.h"
#include "tests/unit/toolkit/FakeFormWindow.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxImage.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxMenuFlyout.h"
#include "toolkit/KxSystemButton.h"
#include "toolkit/KxTitlebar.h"
#include "toolkit/PainterBase.h"

namespace {

// Builds the form, then the style on it, then the bar, which the form owns and the style is told
// about. Bar is a plain pointer and is valid only as long as Form is.
class KxTitlebarTest : public ::testing::Test {
public:
  TFakeWindows Windows;
  std::unique_ptr<TCustomForm> Form = std::make_unique<TCustomForm>();
  std::unique_ptr<TKxFormStyleBackdrop> Style;
  TKxTitlebar* Bar = nullptr;

  void SetUp() override {
    Form->SetBounds(100, 100, 800, 600);
    Style = std::make_unique<TKxFormStyleBackdrop>(Form.get());
    Bar = Form->Adopt(std::make_unique<TKxTitlebar>());
    Style->SetTitlebar(Bar);
    Form->Show();
  }
  void TearDown() override {
    // The style was built on the form's raw pointer, so it has to go first.
    Style.reset();
    Form.reset();
  }
  // The window manager maximised or restored the window: state first, then the size.
  void WindowManagerSets(TWindowState S, int W) {
    // The order matters to the bar: when the new size arrives, the form already knows its state.
    Form->DispatchWindowState(S);
    Form->DispatchConfigure(Bounds(0, 0, W, 600));
  }
};

// With 46 pixel buttons on an 800 pixel bar the left edges are 754, 708 and 662. The icon has the
// same gap of 15 on its left and top, and the caption starts after a square as wide as the bar is
// high. Hiding a button closes its gap, and the back button moves icon and caption right by 48.
TEST_F(KxTitlebarTest, ButtonsArePackedFromTheRightAndIconAndCaptionFromTheLeft) {
  EXPECT_EQ(Bar->Height(), 48);
  EXPECT_EQ(Bar->Width(), 800);
  EXPECT_EQ(Bar->btnClose->Left(), 754);
  EXPECT_EQ(Bar->btnMaximize->Left(), 708);
  EXPECT_EQ(Bar->btnMinimize->Left(), 662);
  EXPECT_EQ(Bar->imgIcon->Left(), 15);
  EXPECT_EQ(Bar->imgIcon->Top(), 15);
  EXPECT_EQ(Bar->lblCaption->Left(), 48);
  Bar->SetShowMaximize(false);
  EXPECT_EQ(Bar->btnMinimize->Left(), 708);
  Bar->SetShowBack(true);
  EXPECT_EQ(Bar->imgIcon->Left(), 48 + 15);
  EXPECT_EQ(Bar->lblCaption->Left(), 96);
  // Buttons stay on the right edge when the window widens.
  Form->DispatchConfigure(Bounds(100, 100, 1000, 600));
  EXPECT_EQ(Bar->btnClose->Left(), 954);
}

TEST_F(KxTitlebarTest, ButtonsStayPackedFromTheRightAcrossADpiChange) {
  // The bar is resized before its buttons are scaled: the buttons must end at the edge.
  for (int dpi : {144, 120, 96}) {
    SCOPED_TRACE(dpi);
    Style->DpiChanged(dpi);
    const int w = Bar->btnClose->Width();
    EXPECT_EQ(w, calc(dpi, 46));
    EXPECT_EQ(Bar->btnClose->Left(), Bar->Width() - w);
    EXPECT_EQ(Bar->btnMaximize->Left(), Bar->Width() - 2 * w);
    EXPECT_EQ(Bar->btnMinimize->Left(), Bar->Width() - 3 * w);
    EXPECT_EQ(Bar->imgIcon->Left(), (Bar->Height() - Bar->imgIcon->Width()) / 2);
  }
  EXPECT_EQ(Bar->Width(), 800);
  EXPECT_EQ(Bar->btnClose->Left(), 754);
}

TEST_F(KxTitlebarTest, TheBackdropTakesTheFrame) {
  EXPECT_TRUE(Windows.Log.Has("undecorated"));
  // Has must not search for parts of a line here, since "undecorated" contains "decorated".
  EXPECT_FALSE(Windows.Log.Has("decorated"));
  EXPECT_TRUE(Windows.Log.Has("attr 33=2"));
}

TEST_F(KxTitlebarTest, MaximizeButtonTogglesAndItsGlyphFollowsTheState) {
  Bar->btnMaximize->Click();
  EXPECT_TRUE(Windows.Log.Has("state 2"));
  // The click only asked for the state; this is the answer, and the glyph and the button positions
  // are checked after it.
  WindowManagerSets(TWindowState::wsMaximized, 1920);
  EXPECT_EQ(Bar->btnMaximize->Caption(), Utf8(0xE923));
  EXPECT_EQ(Bar->btnClose->Left(), 1920 - 46);
  Bar->btnMaximize->Click();
  EXPECT_EQ(Form->WindowState(), TWindowState::wsNormal);
  WindowManagerSets(TWindowState::wsNormal, 800);
  EXPECT_EQ(Bar->btnMaximize->Caption(), Utf8(0xE922));
  Bar->btnMinimize->Click();
  EXPECT_TRUE(Windows.Log.Has("state 1"));
}

TEST_F(KxTitlebarTest, LeavingTheMaximizedStateEndsFullScreen) {
  Bar->ToggleFullScreen();
  EXPECT_TRUE(Bar->IsFullScreen());
  EXPECT_EQ(Form->BorderStyle(), TBorderStyle::bsNone);
  // Becoming maximized is part of entering full screen, so it must not end it. Only the later
  // return to normal does, and that also brings back the sizeable border.
  WindowManagerSets(TWindowState::wsMaximized, 1920);
  EXPECT_TRUE(Bar->IsFullScreen());
  WindowManagerSets(TWindowState::wsNormal, 800);
  EXPECT_FALSE(Bar->IsFullScreen());
  EXPECT_EQ(Form->BorderStyle(), TBorderStyle::bsSizeable);
}

TEST_F(KxTitlebarTest, DraggingTheBarHandsTheMoveToTheWindowManagerAndADoubleClickMaximizes) {
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {300, 20});
  EXPECT_TRUE(Windows.Log.Has("moveresize 8"));
  EXPECT_EQ(Form->CaptureControl(), nullptr);  // the window manager has the pointer now
  // Without clearing, the line from the first press would still be found below.
  Windows.Log.Lines.clear();
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {300, 20});  // second press of a double click
  EXPECT_FALSE(Windows.Log.Has("moveresize 8"));
  EXPECT_EQ(Form->WindowState(), TWindowState::wsMaximized);
}

TEST_F(KxTitlebarTest, FrameEdgesResizeOnlyASizeableFormInTheNormalState) {
  const int f = Style->FrameThickness();
  EXPECT_EQ(f, 8);
  // Both limits are inclusive. The band is f = 8 deep, so Y 8 still hits the top and Y 9 does not.
  // Corners reach 2 * f = 16 along the edge: X 16 is a corner, X 17 plain top, and on the right
  // the corner includes 784.
  const struct {
    TPoint P;
    int Hit;
  } cases[] = {{{400, 0}, htTop},          {{400, f}, htTop},          {{400, f + 1}, htClient},
               {{2 * f, 3}, htTopLeft},    {{2 * f + 1, 3}, htTop},     {{800 - 2 * f, 3}, htTopRight},
               {{0, 300}, htLeft},         {{799, 300}, htRight},       {{400, 599}, htBottom},
               {{3, 599}, htBottomLeft},   {{797, 598}, htBottomRight}, {{400, 300}, htClient}};
  for (const auto& c : cases) EXPECT_EQ(Style->HitTest(c.P), c.Hit) << c.P.X << "," << c.P.Y;
  // A press on the top band starts a resize from the top instead of a move.
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {400, 2});
  EXPECT_TRUE(Windows.Log.Has("moveresize 1"));
  EXPECT_FALSE(Windows.Log.Has("moveresize 8"));
  Form->DispatchMouseUp(TMouseButton::mbLeft, 0, {400, 2});
  Form->DispatchWindowState(TWindowState::wsMaximized);
  EXPECT_EQ(Style->HitTest({400, 0}), htClient);
  Form->DispatchWindowState(TWindowState::wsNormal);
  Form->SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_EQ(Style->FrameThickness(), 3);
  EXPECT_EQ(Style->HitTest({400, 0}), htClient);
}

TEST_F(KxTitlebarTest, SystemMenuEnablesByStateAndPostsTheChoice) {
  // Gives one digit per menu item in order, 1 for enabled, and leaves separators out so that the
  // strings don't depend on them.
  auto enabled = [&] {
    std::string s;
    for (TKxAppBarButton* b : Bar->SystemMenu()->Items())
      if (!dynamic_cast<TKxAppBarSeparator*>(b)) s += b->Enabled() ? '1' : '0';
    return s;
  };
  Form->DispatchMouseDown(TMouseButton::mbRight, 0, {300, 20});
  Form->DispatchMouseUp(TMouseButton::mbRight, 0, {300, 20});
  ASSERT_NE(Bar->SystemMenu(), nullptr);
  TMenuFlyoutForm* menu = Bar->SystemMenu()->Form();
  ASSERT_NE(menu, nullptr);
  // Restore, Move, Size, Minimize, Maximize, Close.
  EXPECT_EQ(enabled(), "011111");
  EXPECT_EQ(static_cast<TKxAppBarButton*>(menu->ActiveControl())->Caption(), "Close");  // the default
  // Choosing Move: the window manager moves the window by keyboard.
  TKxAppBarButton* move = Bar->SystemMenu()->Items()[1];
  // Sent to the menu's own form, in its coordinates, because the menu is a separate window.
  menu->DispatchMouseDown(TMouseButton::mbLeft, 0, {move->Left() + 5, move->Top() + 5});
  menu->DispatchMouseUp(TMouseButton::mbLeft, 0, {move->Left() + 5, move->Top() + 5});
  // The choice is posted rather than carried out during the click, so the move is logged only
  // after this.
  TFakeWindows::Drain();
  EXPECT_TRUE(Windows.Log.Has("moveresize 10"));
  EXPECT_EQ(Bar->SystemMenu()->Form(), nullptr);

  Form->SetWindowState(TWindowState::wsMaximized);
  Bar->ShowSystemMenu();
  // Maximized, only Restore, Minimize and Close are left.
  EXPECT_EQ(enabled(), "100101");
  // Dismissed: nothing is carried out.
  Windows.Log.Lines.clear();
  // 27 is Escape. The menu's form is fetched again each time, as Form() is null once a menu has
  // closed.
  Bar->SystemMenu()->Form()->DispatchKeyPress(27);
  TFakeWindows::Drain();
  EXPECT_FALSE(Windows.Log.Has("state 0"));
  EXPECT_EQ(Form->WindowState(), TWindowState::wsMaximized);

  Form->SetBorderStyle(TBorderStyle::bsDialog);
  Bar->ShowSystemMenu();
  EXPECT_EQ(enabled(), "010001");
  Bar->SystemMenu()->Form()->DispatchKeyPress(27);
}

TEST_F(KxTitlebarTest, DeactivatingTheApplicationGreysTheCaptionButtons) {
  Form->DispatchActivate(true);
  // Activation is settled in posted work, so Bar->Active() is read after draining.
  TFakeWindows::Drain();
  EXPECT_TRUE(Bar->Active());
  Form->DispatchActivate(false);
  TFakeWindows::Drain();
  EXPECT_FALSE(Bar->Active());
  EXPECT_FALSE(Bar->btnMinimize->Active());
  EXPECT_FALSE(Bar->btnMaximize->Active());
  // Focus moving to another styled window of the application keeps it active.
  TCustomForm other;
  TKxFormStyleBackdrop otherStyle(&other);
  Form->DispatchActivate(true);
  // No Drain between losing and gaining activation: both events are in before the posted check
  // runs, so the bar never greys on a switch within the application.
  Form->DispatchActivate(false);
  other.DispatchActivate(true);
  TFakeWindows::Drain();
  EXPECT_TRUE(Bar->Active());
}

// Sets the reported build for one scope and hands back -1 at its end, even when an assertion
// leaves early. Declare it before the style, so that the style is also destroyed under the same
// build.
struct TBuildScope {
  explicit TBuildScope(int B) { SetWindowsBuildForTesting(B); }
  ~TBuildScope() { SetWindowsBuildForTesting(-1); }
};

// Walks through three builds on one form, each with a fresh style. Build 22200 gets Mica although
// Acrylic was asked for, 22621 gets the requested type through attribute 38, and 19045 gets no
// attribute at all, only the painter's solid background colour.
TEST(KxFormStyleBackdrop, BackdropFallsBackByBuild) {
  TFakeWindows windows;
  TCustomForm form;
  form.Show();
  {
    TBuildScope build(22200);
    TKxFormStyleBackdrop style(&form);
    windows.Log.Lines.clear();
    style.SetTheme(thDark);
    style.SetBackdropType(TKxBackdropType::Acrylic);
    EXPECT_TRUE(windows.Log.Has("attr 1029=1"));  // Mica through the earlier attribute
    EXPECT_TRUE(windows.Log.Has("attr 20=1"));
    EXPECT_FALSE(windows.Log.Has("attr 38=3"));
    EXPECT_TRUE(style.DrawOnGlass());
  }
  {
    TBuildScope build(22621);
    TKxFormStyleBackdrop style(&form);
    windows.Log.Lines.clear();
    style.SetBackdropType(TKxBackdropType::Tabbed);
    EXPECT_TRUE(windows.Log.Has("attr 38=4"));
  }
  TBuildScope build(19045);
  TKxFormStyleBackdrop style(&form);
  windows.Log.Lines.clear();
  style.SetTheme(thDark);
  style.SetBackdropType(TKxBackdropType::Acrylic);
  EXPECT_FALSE(style.DrawOnGlass());
  EXPECT_EQ(form.Color(), CurrentPainter->FBGDarkCol);
  // With a start position of 0, rfind can match only at the beginning, so this says that no line
  // starts with "attr".
  for (const auto& l : windows.Log.Lines) EXPECT_NE(l.rfind("attr", 0), 0u) << l;
  style.SetTheme(thLight);
  EXPECT_EQ(form.Color(), CurrentPainter->FBGLightCol);
  EXPECT_FALSE(CurrentPainter->DarkMode());
}

TEST(KxFormStyleBackdrop, ThemeChangesReachThePainterAndTheControls) {
  TFakeWindows windows;
  TCustomForm form;
  TKxFormStyleBackdrop style(&form);
  auto* button = form.Adopt(std::make_unique<TKxSystemButton>());
  int changes = 0;
  style.OnThemeChanged = [&](TObject*) { ++changes; };
  style.SetTheme(thDark);
  EXPECT_TRUE(style.IsDark());
  EXPECT_TRUE(CurrentPainter->DarkMode());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(button->GetBufferChanged());
  // Raises the event again although the theme was not set anew, hence the count of 2.
  style.SettingChange();
  EXPECT_EQ(changes, 2);
  // A DPI change scales the form and pushes the DPI into every control.
  style.DpiChanged(144);
  EXPECT_EQ(button->Dpi(), 144);
  // 46 * 144 / 96 = 69.
  EXPECT_EQ(button->Width(), 69);
  // CurrentPainter is shared by the tests, so it is put back to light for those that follow.
  style.SetTheme(thLight);
}

}  // namespace
