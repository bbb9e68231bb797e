// What a form window asks of the X11 window manager, and what it does itself where none
// runs: transient-for, popup grabs, and moving, resizing and maximising by its own hand.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "platform/Types.h"

class TTimer;

namespace X11WindowManager {

// An EWMH window manager runs (the root names a live _NET_SUPPORTING_WM_CHECK window).
bool Running(xcb_connection_t* C);

// WM_TRANSIENT_FOR of Window (XCB_NONE removes it).
void SetTransientFor(xcb_connection_t* C, xcb_window_t Window, xcb_window_t Owner);

// _NET_WM_MOVERESIZE: Edge 0..7 resize, 8 moves, 9 and 10 size and move by keyboard.
void SendMoveResize(xcb_connection_t* C, xcb_window_t Window, TPoint ScreenPos, int Edge);

// The rectangle a drag from Start to Now makes of Rect: Edge 8 moves it, 0..7 (EWMH
// order) move that side or corner; no side comes closer than MinSize to the opposite one.
TRect DragRect(const TRect& Rect, int Edge, TPoint Start, TPoint Now, int MinSize);

}  // namespace X11WindowManager

// An active pointer (and optionally keyboard) grab on one window, retried for a short
// while when another client still holds one (a tray host's menu, a press in progress).
class TX11Grab {
public:
  TX11Grab(xcb_connection_t* C, xcb_window_t Window, bool Keyboard);
  ~TX11Grab();
  TX11Grab(const TX11Grab&) = delete;
  TX11Grab& operator=(const TX11Grab&) = delete;
  bool Held() const { return FPointer; }

private:
  bool Try();

  xcb_connection_t* FConn;
  xcb_window_t FWindow;
  bool FWantKeyboard;
  bool FPointer = false;
  bool FKeyboard = false;
  int FTries = 0;
  std::unique_ptr<TTimer> FRetry;
};

// A move or resize the window does itself while no window manager runs: it holds the
// pointer until the button is released.
class TX11SelfDrag {
public:
  TX11SelfDrag(xcb_connection_t* C, xcb_window_t Window, const TRect& Rect, TPoint ScreenPos, int Edge);
  // The window's rectangle for the pointer at ScreenPos.
  TRect Motion(TPoint ScreenPos) const;

private:
  TX11Grab FGrab;
  TRect FRect;
  TPoint FStart;
  int FEdge;
};
