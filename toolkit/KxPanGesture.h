// Single-finger vertical pan: touch contacts of one control turned into pan gesture
// events (begin, update, end), the way the views and the scroll bar scroll by touch.
#pragma once

#include "forms/Controls.h"
#include "platform/Types.h"

// One pan event; Location is in the control's client coordinates.
struct TGestureEventInfo {
  static constexpr int gfBegin = 1, gfInertia = 2, gfEnd = 4;
  int Flags = 0;
  TPoint Location;
  bool Handled = false;
};

class TKxPanGesture {
public:
  // What the control does with a contact message.
  enum TResult {
    prPass,     // not part of a pan: deliver it as a pointer message
    prGesture,  // Event holds a pan event
    prSwallow,  // consumed by a pan in progress
  };
  // A pan starts once the finger moved more than this many pixels, mostly vertically.
  static constexpr int Threshold = 5;

  TResult Feed(const TPointerMessage& Message, TPoint ClientPos, TGestureEventInfo& Event);
  bool Panning() const { return FPanning; }

private:
  bool FDown = false;
  bool FPanning = false;
  TPoint FStart;
};
