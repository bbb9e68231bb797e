/*
 * Keeps a caption button's glyph, type and active look for the painter, and turns a release inside
 * its bounds into OnClicked. The button takes no tab stop, so the Tab key passes it by.
 */
#include "toolkit/KxSystemButton.h"

#include "toolkit/PainterBase.h"

TKxSystemButton::TKxSystemButton() {
  SetBounds(Left(), Top(), 46, 32);
  SetTabStop(false);
}

void TKxSystemButton::SetCaption(const std::string& Value) {
  FCaption = Value;
  Invalidate();
}

void TKxSystemButton::SetActive(bool Value) {
  FActive = Value;
  Invalidate();
}

void TKxSystemButton::Click() {
  if (OnClicked) OnClicked(this);
}

void TKxSystemButton::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawSystemButton(Dpi(), Canvas, Rect(0, 0, Width(), Height()), 0x000000FF, FCaption, FButtonType,
                                   DrawOnGlass(), DrawState(), FActive);
}

void TKxSystemButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Any button; both edges count as inside.
  if (X >= 0 && X <= Width() && Y >= 0 && Y <= Height()) Click();
  TKxControl::MouseUp(Button, Shift, X, Y);
}
