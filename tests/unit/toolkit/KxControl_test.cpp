#include <gtest/gtest.h>

#include <memory>

#include "platform/Canvas.h"
#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxGraphicControl.h"

namespace {

class KxControlTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override { Form.SetBounds(0, 0, 300, 200); }
  template <class T = TKxControl>
  T* Add(TWinControl* Parent, TRect R) {
    T* c = Parent->Adopt(std::make_unique<T>());
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    return c;
  }
  // The colour the control painted at its top-left pixel.
  TARGB Painted(TControl* C, TARGB Under = 0xFF808080) {
    TCanvas canvas(Form.Width(), Form.Height());
    canvas.Clear(Under);
    const TPoint o = C->ClientToForm({0, 0});
    canvas.PushViewport(Bounds(o.X, o.Y, C->Width(), C->Height()));
    C->Paint(canvas);
    canvas.PopViewport();
    return canvas.Pixel(o.X, o.Y);
  }
};

TEST(KxCalc, ScalesWithMulDivRounding) {
  struct {
    int Dpi, N, Expected;
  } cases[] = {{144, 1, 2}, {120, 3, 4}, {96, 7, 7}, {96, 0, 0}, {144, -1, -2}, {120, 2, 3}, {192, 70, 140}};
  for (auto c : cases) {
    TKxControl k;
    k.SetDpi(c.Dpi);
    TKxGraphicControl g;
    g.SetDpi(c.Dpi);
    EXPECT_EQ(k.calc(c.N), c.Expected) << c.Dpi << " " << c.N;
    EXPECT_EQ(g.calc(c.N), c.Expected) << c.Dpi << " " << c.N;
  }
}

TEST_F(KxControlTest, DefaultsAfterConstruction) {
  TKxControl k;
  EXPECT_EQ(k.Width(), 200);
  EXPECT_EQ(k.Height(), 150);
  EXPECT_EQ(k.Dpi(), 96);
  EXPECT_EQ(k.ColorARGB(), 0x00FFFFFFu);
  EXPECT_EQ(k.FocusState(), fsUnfocused);
  EXPECT_FALSE(k.DrawOnGlass());
  EXPECT_FALSE(k.GetBufferChanged());
  k.Draw();
  EXPECT_TRUE(k.GetBufferChanged());
}

TEST_F(KxControlTest, BackgroundResolvesThroughTheNearestToolkitAncestor) {
  Form.SetColor(0x203040);  // RGB word: red 0x40, green 0x30, blue 0x20
  auto* outer = Add(&Form, Bounds(10, 10, 200, 150));
  auto* plainBox = Form.Adopt(std::make_unique<TWinControl>());  // not a toolkit control
  plainBox->SetBounds(0, 0, 300, 200);
  auto* direct = Add(&Form, Bounds(220, 10, 50, 50));
  auto* inner = Add(outer, Bounds(10, 10, 50, 50));
  auto* deep = Add(plainBox, Bounds(0, 0, 10, 10));
  // Transparent controls show the form's colour, made opaque.
  EXPECT_EQ(direct->GetBackgroundColor(), 0xFF403020u);
  EXPECT_EQ(deep->GetBackgroundColor(), 0xFF403020u);
  // A translucent fill is composed over what lies below; children inherit the result.
  outer->SetColorARGB(0x80FFFFFF);
  const TARGB mixed = outer->GetBackgroundColor();
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(int((mixed >> 16) & 0xFF), (0x40 + 0xFF) / 2, 1);
  EXPECT_EQ(inner->GetBackgroundColor(), mixed);
  EXPECT_EQ(Painted(inner), mixed);
  // An opaque colour wins whatever lies below.
  inner->SetColorARGB(0xFF00FF00);
  EXPECT_EQ(Painted(inner), 0xFF00FF00u);
  // Without any ancestor: transparent white, painted opaque white off glass.
  TKxControl lone;
  EXPECT_EQ(lone.GetBackgroundColor(), 0x00FFFFFFu);
}

TEST_F(KxControlTest, OnGlassTransparentAncestorsClearToAlphaZero) {
  auto* outer = Add(&Form, Bounds(10, 10, 200, 150));
  auto* inner = Add(outer, Bounds(10, 10, 50, 50));
  outer->SetDrawOnGlass(true);
  inner->SetDrawOnGlass(true);
  EXPECT_EQ(inner->GetBackgroundColor() >> 24, 0u);
  EXPECT_EQ(Painted(inner) >> 24, 0u);
  // A half-transparent parent shows through with its alpha.
  outer->SetColorARGB(0x80000000);
  EXPECT_EQ(Painted(inner) >> 24, 0x80u);
}

TEST_F(KxControlTest, FocusStateFollowsHowTheFocusCame) {
  auto* a = Add<TKxButton>(&Form, Bounds(0, 0, 50, 30));
  auto* b = Add<TKxButton>(&Form, Bounds(60, 0, 50, 30));
  auto* noStop = Add(&Form, Bounds(120, 0, 50, 30));
  Form.Show();  // the first tab stop receives the focus: keyboard
  EXPECT_EQ(a->FocusState(), fsKeyboard);
  Form.DispatchKeyDown(VK_TAB, 0);
  EXPECT_EQ(a->FocusState(), fsUnfocused);
  EXPECT_EQ(b->FocusState(), fsKeyboard);
  Form.DispatchMouseDown(TMouseButton::mbRight, 0, {5, 5});  // any button focuses a tab stop
  EXPECT_EQ(a->FocusState(), fsPointer);
  EXPECT_EQ(b->FocusState(), fsUnfocused);
  Form.DispatchMouseUp(TMouseButton::mbRight, 0, {5, 5});
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {125, 5});  // not a tab stop: nothing changes
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {125, 5});
  EXPECT_EQ(noStop->FocusState(), fsUnfocused);
  EXPECT_EQ(a->FocusState(), fsPointer);
  b->SetFocusProgramatically();
  EXPECT_EQ(b->FocusState(), fsProgrammatic);
  EXPECT_EQ(a->FocusState(), fsUnfocused);
  // Writing the property stores it without a repaint.
  Form.Update();
  b->SetFocusState(fsKeyboard);
  EXPECT_EQ(b->FocusState(), fsKeyboard);
  EXPECT_TRUE(Form.DirtyRect().IsEmpty());
}

TEST_F(KxControlTest, HoverAndPress) {
  auto* k = Add(&Form, Bounds(10, 10, 50, 50));
  Form.Show();
  Form.Update();
  Form.DispatchMouseMove(0, {20, 20});
  EXPECT_TRUE(k->Hovered());
  EXPECT_FALSE(Form.DirtyRect().IsEmpty());
  Form.Update();
  Form.DispatchMouseMove(0, {21, 21});  // already hovered: no repaint
  EXPECT_TRUE(Form.DirtyRect().IsEmpty());
  Form.DispatchMouseDown(TMouseButton::mbRight, 0, {20, 20});
  EXPECT_FALSE(k->IsMouseDown());  // only the left button presses
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 20});
  EXPECT_TRUE(k->IsMouseDown());
  Form.DispatchMouseUp(TMouseButton::mbRight, 0, {20, 20});
  EXPECT_FALSE(k->IsMouseDown());  // any release clears it
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {20, 20});
  Form.DispatchMouseLeave();
  EXPECT_FALSE(k->Hovered());
}

TEST_F(KxControlTest, TouchPressIsOneLeftPressAndLeavesNoHover) {
  auto* k = Add(&Form, Bounds(10, 10, 50, 50));
  Form.SetBounds(100, 100, 300, 200);
  Form.Show();
  int downs = 0;
  TPoint at;
  k->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, int X, int Y) {
    EXPECT_EQ(B, TMouseButton::mbLeft);
    at = {X, Y};
    ++downs;
  };
  Form.DispatchMouseMove(0, {20, 20});
  ASSERT_TRUE(k->Hovered());
  Form.DispatchPointer(TPointerMessage::pmDown, TPointerType::ptTouch, {25, 30});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(at, (TPoint{15, 20}));  // screen point converted back to the control
  EXPECT_FALSE(k->Hovered());
  EXPECT_TRUE(k->IsMouseDown());
  Form.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptTouch, {26, 30});
  Form.DispatchPointer(TPointerMessage::pmUp, TPointerType::ptTouch, {26, 30});
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(k->Hovered());
  EXPECT_FALSE(k->IsMouseDown());
}

TEST_F(KxControlTest, SettingDpiDoesNotRepaintTheNextPaintUsesIt) {
  TRecordingScope rec;
  auto* b = Add<TKxButton>(&Form, Bounds(0, 0, 150, 38));
  Form.Show();
  Form.Update();
  b->SetDpi(144);
  EXPECT_TRUE(Form.DirtyRect().IsEmpty());
  EXPECT_EQ(b->Width(), 150);
  rec.P->Calls.clear();
  b->Invalidate();
  Form.Update();
  ASSERT_EQ(rec.P->Calls.size(), 1u);
}

TEST_F(KxControlTest, ResizeMarksTheBufferChanged) {
  auto* k = Add(&Form, Bounds(0, 0, 50, 50));
  k->setBufferChanged(false);
  k->SetBounds(0, 0, 60, 50);
  EXPECT_TRUE(k->GetBufferChanged());
  k->setBufferChanged(false);
  k->SetLeft(5);  // a move is a window-position change as well
  EXPECT_TRUE(k->GetBufferChanged());
}

TEST_F(KxControlTest, CopyParentBackgroundCutsTheControlOutOfTheParentsPaint) {
  auto* parent = Add(&Form, Bounds(20, 20, 100, 100));
  parent->SetColorARGB(0xFF0000FF);
  auto* k = Add(parent, Bounds(10, 10, 30, 30));
  k->SetColorARGB(0xFFFF0000);
  std::unique_ptr<TGPBitmap> bmp;
  k->CopyParentBackground(bmp);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width(), 30);
  // The parent is a toolkit control, so the form behind it is the source.
  EXPECT_EQ(bmp->Pixel(0, 0), 0xFFF0F0F0u);
}

}  // namespace
