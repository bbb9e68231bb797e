/*
 * Drives the push button and the app-bar button with mouse, touch and key input and checks when
 * they click, what they paint and how wide they become. Most input goes through the form, which
 * passes it on to the control, as in a running program; a few tests call the control directly to
 * check one rule alone. Painting is checked by swapping in a painter that records its calls. Both
 * buttons share one release rule, so a single template checks it for each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "forms/Actions.h"
#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxAppBarButton.h"
#include "toolkit/KxButton.h"

namespace {

// Headless comes before Form so that it is set up first and outlives the form. Place hands each
// control to the form, which owns it from then on, so tests keep plain pointers and delete
// nothing.
class KxButtonTest : public ::testing::Test {
public:
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override { Form.SetBounds(0, 0, 400, 300); }
  template <class T>
  T* Place(int X, int Y) {
    T* c = Form.Adopt(std::make_unique<T>());
    c->SetLeft(X);
    c->SetTop(Y);
    return c;
  }
  // Press inside at (Left + 5, Top + 5), release at control-relative (RX, RY).
  void PressRelease(TControl* C, TMouseButton B, int RX, int RY) {
    // The form expects its own coordinates, so the control's position is added to the
    // control-relative point.
    Form.DispatchMouseDown(B, 0, {C->Left() + 5, C->Top() + 5});
    Form.DispatchMouseUp(B, 0, {C->Left() + RX, C->Top() + RY});
  }
};

// The release rule of both push buttons: left button, both edges inclusive.
template <class T>
void CheckReleaseRule(KxButtonTest& Test, T* B) {
  int clicks = 0;
  B->OnClicked = [&](TObject* S) {
    EXPECT_EQ(S, B);
    ++clicks;
  };
  // For the 150 by 38 push button, a release at x = 150 or y = 38 still clicks, though both lie
  // one past the last pixel; 151, 39 and -1 do not.
  const int w = B->Width(), h = B->Height();
  struct {
    TMouseButton Button;
    int X, Y;
    bool Clicks;
  } cases[] = {{TMouseButton::mbLeft, w / 2, h / 2, true}, {TMouseButton::mbLeft, w, h / 2, true},
               {TMouseButton::mbLeft, w / 2, h, true},     {TMouseButton::mbLeft, 0, 0, true},
               {TMouseButton::mbLeft, w + 1, h / 2, false}, {TMouseButton::mbLeft, w / 2, h + 1, false},
               {TMouseButton::mbLeft, -1, h / 2, false},   {TMouseButton::mbRight, w / 2, h / 2, false},
               {TMouseButton::mbMiddle, w / 2, h / 2, false}};
  for (auto c : cases) {
    clicks = 0;
    // No press comes before this call, so the rows judge the button and the position of the
    // release alone.
    B->MouseUp(c.Button, 0, c.X, c.Y);
    EXPECT_EQ(clicks, c.Clicks ? 1 : 0) << "button " << int(c.Button) << " at " << c.X << "," << c.Y;
  }
  // Through the form: pressed inside, released outside still reaches the button (no click).
  clicks = 0;
  Test.PressRelease(B, TMouseButton::mbLeft, w + 1, 2);
  EXPECT_EQ(clicks, 0);
  // x = w is no longer over the control, so the click shows that the form sends the release to the
  // control that was pressed and not to whatever lies under the pointer.
  Test.PressRelease(B, TMouseButton::mbLeft, w, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(B->IsMouseDown());
}

TEST_F(KxButtonTest, PushButtonClicksOnLeftReleaseInsideEdgesIncluded) {
  auto* b = Place<TKxButton>(10, 10);
  EXPECT_EQ(b->Width(), 150);
  EXPECT_EQ(b->Height(), 38);
  EXPECT_EQ(b->Caption(), "Button");
  EXPECT_TRUE(b->TabStop());
  CheckReleaseRule(*this, b);
}

TEST_F(KxButtonTest, AppBarButtonClicksOnLeftReleaseInsideEdgesIncluded) {
  auto* b = Place<TKxAppBarButton>(10, 100);
  EXPECT_EQ(b->Caption(), "Btn");
  EXPECT_EQ(b->GetDpiIndependentHeight(), 42);
  CheckReleaseRule(*this, b);
}

TEST_F(KxButtonTest, EnterAndSpaceClickOnceOnReleaseEvenWhenHeld) {
  auto* b = Place<TKxButton>(10, 10);
  auto* a = Place<TKxAppBarButton>(10, 100);
  std::vector<std::string> log;
  b->OnClicked = [&](TObject*) { log.push_back("button"); };
  a->OnClicked = [&](TObject*) { log.push_back("appbar"); };
  Form.Show();
  // The casts give both pointers one type, without which the braced list would not compile.
  for (TWinControl* target : {static_cast<TWinControl*>(b), static_cast<TWinControl*>(a)}) {
    target->SetFocus();
    for (std::uint16_t key : {VK_RETURN, VK_SPACE}) {
      const std::size_t before = log.size();
      // Five key-down events without a key-up imitate a held key; the click belongs to the single
      // release.
      for (int repeat = 0; repeat < 5; ++repeat) Form.DispatchKeyDown(key, 0);  // auto-repeat
      EXPECT_EQ(log.size(), before);  // nothing while held
      Form.DispatchKeyUp(key, 0);
      EXPECT_EQ(log.size(), before + 1);
    }
    // Releasing other keys must add nothing; the final log holds just two keys for each of two
    // buttons.
    Form.DispatchKeyUp('A', 0);
    Form.DispatchKeyUp(VK_ESCAPE, 0);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"button", "button", "appbar", "appbar"}));
}

TEST_F(KxButtonTest, TouchTapClicks) {
  auto* b = Place<TKxButton>(10, 10);
  int clicks = 0;
  b->OnClicked = [&](TObject*) { ++clicks; };
  Form.Show();
  // The point (20, 20) lies inside the button, which starts at (10, 10).
  Form.DispatchPointer(TPointerMessage::pmDown, TPointerType::ptTouch, {20, 20});
  Form.DispatchPointer(TPointerMessage::pmUp, TPointerType::ptTouch, {20, 20});
  EXPECT_EQ(clicks, 1);
  // A lifted finger is no longer over anything, so the tap must not leave the button looking
  // hovered.
  EXPECT_FALSE(b->Hovered());
}

TEST_F(KxButtonTest, PaintMakesOnePainterCallWithTheState) {
  TRecordingScope rec;
  auto* b = Place<TKxButton>(10, 10);
  b->SetCaption("OK");
  Form.Show();
  Form.DispatchMouseMove(0, {20, 20});
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 20});
  // Drops the calls made while the form was shown, so that the count covers only the next Update.
  rec.P->Calls.clear();
  Form.Update();
  ASSERT_EQ(rec.P->Calls.size(), 1u);
  const TPaintCall& c = rec.P->Calls[0];
  EXPECT_EQ(c.Op, "DrawButton");
  EXPECT_EQ(c.R, Rect(0, 0, 149, 37));  // one pixel short on the right and bottom
  EXPECT_EQ(c.Text, "OK");
  EXPECT_TRUE(c.State.Enabled && c.State.Hovered && c.State.Pressed);
  // The focus came from a mouse press, which the painter is told apart from the other ways of
  // getting it.
  EXPECT_EQ(c.State.Focus, fsPointer);
  // The active look uses another painter call and the full 150 by 38 area, not the one reduced by
  // a pixel.
  b->SetActive(true);
  rec.P->Calls.clear();
  Form.Update();
  ASSERT_EQ(rec.P->Calls.size(), 1u);
  EXPECT_EQ(rec.P->Calls[0].Op, "DrawActiveButton");
  EXPECT_EQ(rec.P->Calls[0].R, Rect(0, 0, 150, 38));
}

TEST_F(KxButtonTest, AppBarButtonRaisesOnClickedBeforeTheActionAndTakesItsCaption) {
  auto* b = Place<TKxAppBarButton>(10, 10);
  TAction action;
  action.SetCaption("Exit");
  std::vector<std::string> order;
  action.OnExecute = [&](TObject*) { order.push_back("execute"); };
  b->OnClicked = [&](TObject*) { order.push_back("clicked"); };
  // The caption is copied at this moment, which is why the later "Quit" does not show.
  b->SetAction(&action);
  EXPECT_EQ(b->Caption(), "Exit");
  action.SetCaption("Quit");  // later changes are not followed
  EXPECT_EQ(b->Caption(), "Exit");
  b->Click();
  EXPECT_EQ(order, (std::vector<std::string>{"clicked", "execute"}));
  // Detaches the action, so the next click adds only "clicked" and makes three entries. The action
  // is also a local that ends before the form and its button do.
  b->SetAction(nullptr);
  b->Click();
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(KxButtonTest, AppBarButtonWidthFollowsCaptionGlyphAndDpiOnlyWithAutoSize) {
  auto* b = Place<TKxAppBarButton>(10, 10);
  b->SetCaption("Settings");
  const int text = RoundHalfEven(CurrentPainter->MeasureText(96, "Settings", 14).Width);
  // Without a glyph the width is a margin of 3, a gap of 8, the text and a margin of 3. A glyph
  // puts 36 in place of the 8, and hiding the caption puts 4 in place of the text.
  EXPECT_EQ(b->Width(), 3 + 8 + text + 3);
  b->SetImageType(itSymbol);
  b->SetImageSource("Setting");
  EXPECT_EQ(b->Width(), 3 + 36 + text + 3);
  b->SetShowCaption(false);
  EXPECT_EQ(b->Width(), 3 + 36 + 4 + 3);
  b->SetDpi(144);
  // At 144 DPI each part is scaled by 1.5 and rounded by itself: 3 gives 4.5 and then 5, 36 gives
  // 54 and 4 gives 6, together 70.
  EXPECT_EQ(b->Width(), 5 + 54 + 6 + 5);
  EXPECT_EQ(b->Height(), 42);  // never changed by the size rule

  auto* fixed = Place<TKxAppBarButton>(10, 100);
  // Switched off before the width is set, so that neither the caption, the glyph nor 192 DPI moves
  // it from 60.
  fixed->SetAutoSize(false);
  fixed->SetWidth(60);
  fixed->SetCaption("A much longer caption");
  fixed->SetImageType(itSymbol);
  fixed->SetDpi(192);
  fixed->SetShowCaption(false);
  EXPECT_EQ(fixed->Width(), 60);
}

TEST_F(KxButtonTest, AppBarButtonGivenANewParentIsNotHovered) {
  TKxAppBarButton b;
  // Called directly because the button has no parent yet, so no form could deliver the move.
  b.MouseMove(0, 1, 1);
  ASSERT_TRUE(b.Hovered());
  TCustomForm popup(TFormKind::fkPopup);
  b.SetParent(&popup);
  EXPECT_FALSE(b.Hovered());
  // popup is declared after b and so is destroyed first; the button has to leave it before that.
  b.SetParent(nullptr);
}

TEST_F(KxButtonTest, PropertyWritesRaiseNothing) {
  auto* b = Place<TKxButton>(10, 10);
  int clicks = 0;
  b->OnClicked = [&](TObject*) { ++clicks; };
  Form.Show();
  // Paints what showing the form left to draw, so that the dirty area below can come only from the
  // two property writes.
  Form.Update();
  b->SetCaption("Other");
  b->SetActive(true);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Form.DirtyRect().IsEmpty());  // but they repaint
}

}  // namespace
