/*
 * Turns a left release inside the button, or Enter or Space, into OnClicked, and lets the painter
 * draw one of two looks.
 */
#include "toolkit/KxButton.h"

#include "toolkit/PainterBase.h"

TKxButton::TKxButton() {
  SetBounds(Left(), Top(), 150, 38);
  SetTabStop(true);
}

void TKxButton::Click() {
  if (OnClicked) OnClicked(this);
}

void TKxButton::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  // The plain look is drawn one pixel short at the right and bottom: a 150 by 38 button passes 149
  // by 37, the active look the full size.
  if (FActive)
    CurrentPainter->DrawActiveButton(Dpi(), Canvas, Rect(0, 0, Width(), Height()), FCaption, DrawState());
  else
    CurrentPainter->DrawButton(Dpi(), Canvas, Rect(0, 0, Width() - 1, Height() - 1), FCaption, DrawState());
}

void TKxButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Both edges count as inside.
  if (Button == TMouseButton::mbLeft && X >= 0 && X <= Width() && Y >= 0 && Y <= Height()) Click();
  TKxControl::MouseUp(Button, Shift, X, Y);
}

void TKxButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  if (Key == VK_RETURN || Key == VK_SPACE) {
    Click();
    Invalidate();
  }
}
