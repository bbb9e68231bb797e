/*
 * Turns XInput 2 pointer and touch events into the form's mouse, wheel, pen and touch messages.
 * SetUp must run before SelectEvents, which does nothing unless version 2.2 or later was agreed.
 * HandlePointer sorts motion from buttons and asks whether the source device is a pen; HandleTouch
 * follows a single contact. The extension state and the pen answers are shared by all windows,
 * while the pen-down flag and touch id belong to each TFormPointer.
 */
#include "platform/linux/FormPointer.h"

#include <cctype>
#include <map>
#include <string>

#include "platform/linux/XcbReply.h"

namespace {

struct TXInput {
  bool Set = false;
  std::uint8_t Opcode = 0;
  bool Active = false;
  std::map<std::uint16_t, bool> PenDevices;  // source device -> is a pen (stylus or eraser)
};

TXInput& XInput() {
  static TXInput* x = new TXInput;
  return *x;
}

// A pen is a source device named as a stylus, pen or eraser (the names tablet drivers give).
bool IsPen(xcb_connection_t* C, std::uint16_t Device) {
  TXInput& s = XInput();
  // The server is asked once for each device id; a query without a reply is remembered as not a
  // pen.
  if (auto it = s.PenDevices.find(Device); it != s.PenDevices.end()) return it->second;
  bool pen = false;
  if (auto r = Reply(xcb_input_xi_query_device_reply(C, xcb_input_xi_query_device(C, Device), nullptr))) {
    for (auto it = xcb_input_xi_query_device_infos_iterator(r.get()); it.rem; xcb_input_xi_device_info_next(&it)) {
      std::string name(xcb_input_xi_device_info_name(it.data), it.data->name_len);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // The space before "pen" keeps words that merely contain it from matching: "tablet pen" is a
      // pen, "open pad" is not.
      pen = pen || name.find("stylus") != std::string::npos || name.find("eraser") != std::string::npos ||
            name.find(" pen") != std::string::npos;
    }
  }
  s.PenDevices.emplace(Device, pen);
  return pen;
}

}  // namespace

namespace FormPointer {

void SetUp(xcb_connection_t* C) {
  TXInput& s = XInput();
  if (s.Set) return;
  s.Set = true;
  // Touch needs XInput 2.2.
  const xcb_query_extension_reply_t* xi = xcb_get_extension_data(C, &xcb_input_id);
  if (xi && xi->present) {
    auto v = Reply(xcb_input_xi_query_version_reply(C, xcb_input_xi_query_version(C, 2, 2), nullptr));
    if (v && (v->major_version > 2 || (v->major_version == 2 && v->minor_version >= 2))) {
      s.Opcode = xi->major_opcode;
      s.Active = true;
    }
  }
}

bool XInputActive() { return XInput().Active; }
std::uint8_t XInputOpcode() { return XInput().Opcode; }

void SelectEvents(xcb_connection_t* C, xcb_window_t Window) {
  if (!XInputActive()) return;
  // The request expects the mask words directly after the header, whose length of 1 counts 32-bit
  // words, so both sit in one struct.
  struct {
    xcb_input_event_mask_t Head;
    std::uint32_t Mask;
  } sel{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
        XCB_INPUT_XI_EVENT_MASK_TOUCH_BEGIN | XCB_INPUT_XI_EVENT_MASK_TOUCH_UPDATE |
            XCB_INPUT_XI_EVENT_MASK_TOUCH_END | XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS |
            XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE | XCB_INPUT_XI_EVENT_MASK_MOTION};
  xcb_input_xi_select_events(C, Window, 1, &sel.Head);
}

}  // namespace FormPointer

TShiftState ShiftOf(std::uint16_t State) {
  TShiftState s = 0;
  if (State & XCB_MOD_MASK_SHIFT) s |= ssShift;
  if (State & XCB_MOD_MASK_CONTROL) s |= ssCtrl;
  if (State & XCB_MOD_MASK_1) s |= ssAlt;
  if (State & XCB_BUTTON_MASK_1) s |= ssLeft;
  if (State & XCB_BUTTON_MASK_2) s |= ssMiddle;
  if (State & XCB_BUTTON_MASK_3) s |= ssRight;
  return s;
}

void TFormPointer::Button(bool Press, std::uint32_t Detail, TShiftState Shift, TPoint P, bool Pen) {
  // Buttons 4 and 5 are wheel steps: each press sends one notch of 120, up for 4 and down for 5,
  // and the release is dropped so that a notch does not count twice.
  if (Detail >= 4 && Detail <= 5) {
    if (Press) FForm.DispatchMouseWheel(Shift, Detail == 4 ? 120 : -120, P);
    return;
  }
  // Only the pen's button 1, its tip, becomes a pen message; its other buttons go on as mouse
  // buttons.
  if (Pen && Detail == 1) {
    FPenDown = Press;
    FForm.DispatchPointer(Press ? TPointerMessage::pmDown : TPointerMessage::pmUp, TPointerType::ptPen, P);
    return;
  }
  TMouseButton b;
  if (Detail == 1) b = TMouseButton::mbLeft;
  else if (Detail == 2) b = TMouseButton::mbMiddle;
  else if (Detail == 3) b = TMouseButton::mbRight;
  else return;
  if (Press)
    FForm.DispatchMouseDown(b, Shift, P);
  else
    FForm.DispatchMouseUp(b, Shift, P);
}

void TFormPointer::HandlePointer(std::uint16_t EventType, const xcb_input_button_press_event_t& E) {
  // Coordinates are 16.16 fixed point, so the shift drops the fraction: 0x000A8000, which is 10.5,
  // becomes 10.
  const TPoint p{E.event_x >> 16, E.event_y >> 16};
  // Only Shift, Ctrl and Alt are passed on; the button flags are removed, so a mouse move never
  // reports a held button here.
  TShiftState shift = ShiftOf(static_cast<std::uint16_t>(E.mods.effective)) & ~(ssLeft | ssRight | ssMiddle);
  const bool pen = IsPen(FConn, E.sourceid);
  if (EventType == XCB_INPUT_MOTION) {
    // A pen hovering with its tip up moves the pointer like a mouse; pen updates are sent only
    // between its down and up.
    if (pen && FPenDown)
      FForm.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptPen, p);
    else
      FForm.DispatchMouseMove(shift, p);
    return;
  }
  Button(EventType == XCB_INPUT_BUTTON_PRESS, E.detail, shift, p, pen);
}

void TFormPointer::HandleTouch(std::uint16_t EventType, const xcb_input_touch_begin_event_t& E) {
  const TPoint p{E.event_x >> 16, E.event_y >> 16};
  // The first contact acts as the pointer; further fingers are ignored until it ends.
  if (EventType == XCB_INPUT_TOUCH_BEGIN) {
    // An id of 0 means that no contact is followed. While one is, a second finger's begin is
    // dropped here, and its later events fail the id comparison below.
    if (FTouchId) return;
    FTouchId = E.detail;
    FForm.DispatchPointer(TPointerMessage::pmDown, TPointerType::ptTouch, p);
  } else if (E.detail == FTouchId) {
    if (EventType == XCB_INPUT_TOUCH_END) {
      // Cleared before the dispatch, so the contact has already ended when the form's handlers
      // run.
      FTouchId = 0;
      FForm.DispatchPointer(TPointerMessage::pmUp, TPointerType::ptTouch, p);
    } else {
      FForm.DispatchPointer(TPointerMessage::pmUpdate, TPointerType::ptTouch, p);
    }
  }
}
