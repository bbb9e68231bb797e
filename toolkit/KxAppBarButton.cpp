/*
 * Keeps a command-bar button's width in step with what it shows and turns pointer and key releases
 * into clicks. Setters that affect the width, a DPI change and a resize end in UpdateAutoSize,
 * which measures glyph and caption. Click is the single exit for both input paths, and drawing is
 * left to the shared painter.
 */
#include "toolkit/KxAppBarButton.h"

#include "toolkit/PainterBase.h"

TKxAppBarButton::TKxAppBarButton() : FImage(std::make_unique<TKxGlyph>()) {
  SetBounds(Left(), Top(), 72, 42);
  SetTabStop(true);
}

TKxAppBarButton::~TKxAppBarButton() = default;

void TKxAppBarButton::SetCaption(const std::string& V) {
  FCaption = V;
  UpdateAutoSize();
  Invalidate();
}

void TKxAppBarButton::SetAutoSize(bool V) {
  FAutoSize = V;
  UpdateAutoSize();
}

void TKxAppBarButton::SetShowCaption(bool V) {
  FShowCaption = V;
  UpdateAutoSize();
}

void TKxAppBarButton::SetAction(TAction* V) {
  FAction = V;
  // Unbinding with null keeps the caption and enabled state taken from the earlier action.
  if (!V) return;
  SetCaption(V->Caption());
  SetEnabled(V->Enabled());
}

void TKxAppBarButton::SetImageType(TKxImageType V) {
  FImage->SetImageType(V);
  UpdateAutoSize();
}

void TKxAppBarButton::SetImageSource(const std::string& V) {
  FImage->SetImageSource(V);
  Invalidate();
}

void TKxAppBarButton::SetImageOptions(const std::string& V) {
  FImage->SetImageOptions(V);
  Invalidate();
}

void TKxAppBarButton::UpdateAutoSize() {
  if (!FAutoSize) return;
  // Where calc leaves values unchanged, a glyph and a caption 30.5 wide give 3 + 36 + 30 + 3 = 72;
  // with the caption hidden, 3 + 36 + 4 + 3 = 46.
  const int glyph = FImage->ImageType() != itNone ? calc(36) : calc(8);
  int text = calc(4);
  if (FShowCaption)
    text = CurrentPainter ? RoundHalfEven(CurrentPainter->MeasureText(Dpi(), FCaption, 14).Width) : 0;
  SetWidth(calc(3) + glyph + text + calc(3));
  Invalidate();
}

void TKxAppBarButton::Click() {
  if (OnClicked) OnClicked(this);
  if (FAction) FAction->Execute();
}

void TKxAppBarButton::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawAppBarButton(Dpi(), Canvas, Rect(0, 0, Width(), Height()), FImage.get(),
                                   FShowCaption ? FCaption : std::string(), DrawState());
}

void TKxAppBarButton::SetDpi(int Value) {
  TKxControl::SetDpi(Value);
  UpdateAutoSize();
}

void TKxAppBarButton::SetParent(TWinControl* AParent) {
  TKxControl::SetParent(AParent);
  // A hover seen under the old parent must not carry over to the new one.
  FHovered = false;
}

void TKxAppBarButton::Resize() {
  TKxControl::Resize();
  UpdateAutoSize();
}

void TKxAppBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft && X >= 0 && X <= Width() && Y >= 0 && Y <= Height()) Click();
  TKxControl::MouseUp(Button, Shift, X, Y);
}

void TKxAppBarButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  // Tested after the base class, which takes Key by reference and may have changed it.
  if (Key == VK_RETURN || Key == VK_SPACE) {
    Click();
    Invalidate();
  }
}
