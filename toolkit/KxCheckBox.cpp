/*
 * Flips a stored state on a pointer release or Space and has the painter draw it; both inputs go
 * through Toggle.
 */
#include "toolkit/KxCheckBox.h"

#include "toolkit/PainterBase.h"

TKxCheckBox::TKxCheckBox() {
  SetBounds(Left(), Top(), 167, 38);
  SetTabStop(true);
}

void TKxCheckBox::Toggle() {
  FChecked = !FChecked;
  // Raised after the flip, so a handler that reads Checked gets the new state.
  if (OnClicked) OnClicked(this);
  Invalidate();
}

void TKxCheckBox::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawCheckBox(Dpi(), Canvas, Rect(0, 0, Width(), Height()), FCaption, FChecked, DrawState());
}

void TKxCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Toggle();
  TKxControl::MouseUp(Button, Shift, X, Y);
}

void TKxCheckBox::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) {
    Toggle();
    Invalidate();
  }
}
