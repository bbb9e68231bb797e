/*
 * Draws an on/off switch and flips it on pointer release or Space. Both inputs go through Toggle,
 * which stores the new state and asks for a repaint before it runs the handler.
 */
#include "toolkit/KxToggleSwitch.h"

#include "toolkit/PainterBase.h"
#include "platform/Translation.h"

TKxToggleSwitch::TKxToggleSwitch() : FOnText(Tr("On")), FOffText(Tr("Off")) {
  SetBounds(Left(), Top(), 86, 36);
  SetTabStop(true);
}

void TKxToggleSwitch::Toggle() {
  SetIsOn(!FIsOn);
  if (OnToggled) OnToggled(this);
}

void TKxToggleSwitch::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawToggle(Dpi(), Canvas, Rect(0, 0, Width(), Height()), FIsOn ? FOnText : FOffText, FIsOn,
                             DrawState());
}

void TKxToggleSwitch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Any button, wherever the pointer is: the release belongs to the press on this switch.
  Toggle();
  TKxControl::MouseUp(Button, Shift, X, Y);
}

void TKxToggleSwitch::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  // Tested after the base call, which gets Key by reference: if that call changes Key, the switch
  // stays as it is.
  if (Key == VK_SPACE) {
    Toggle();
    Invalidate();
  }
}
