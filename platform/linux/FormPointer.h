// Pointer input of form windows: buttons, wheel, motion, pen and touch (through XInput 2.2
// when the server has it, core events otherwise), turned into the form's pointer calls.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>

#include "platform/FormWindow.h"

namespace FormPointer {

// Looks for XInput 2.2 (once per connection).
void SetUp(xcb_connection_t* C);
// XInput 2.2 is in use: buttons and motion come through it, core ones are ignored.
bool XInputActive();
std::uint8_t XInputOpcode();
// Selects XInput's button, motion and touch events on Window (when XInput is in use).
void SelectEvents(xcb_connection_t* C, xcb_window_t Window);

}  // namespace FormPointer

// The shift state of a core event's modifier and button mask.
TShiftState ShiftOf(std::uint16_t State);

// The pointer of one window: pen contact and the touch that acts as the pointer.
class TFormPointer {
public:
  TFormPointer(IFormWindowClient& Form, xcb_connection_t* C) : FForm(Form), FConn(C) {}

  // One button press or release; a pen's tip (button 1) is a pointer contact.
  void Button(bool Press, std::uint32_t Detail, TShiftState Shift, TPoint P, bool Pen);
  void HandlePointer(std::uint16_t EventType, const xcb_input_button_press_event_t& E);
  void HandleTouch(std::uint16_t EventType, const xcb_input_touch_begin_event_t& E);

private:
  IFormWindowClient& FForm;
  xcb_connection_t* FConn;
  std::uint32_t FTouchId = 0;
  bool FPenDown = false;
};
