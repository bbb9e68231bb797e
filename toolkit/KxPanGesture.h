// Single-finger vertical pan: touch contacts of one control turned into pan gesture
// events (begin, update, inertia, end), the way the views and the scroll bar scroll by touch.
// A finger lifted while moving fast sets the content gliding on: inertia events follow on
// a timer, slowing down exponentially, until an end event.
#pragma once

#include <cstdint>
#include <functional>

#include "forms/Controls.h"
#include "platform/Timer.h"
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
  // The lift speed is measured over this last stretch of the movement.
  static constexpr int VelocityWindowMs = 100;
  // Pixels per millisecond: a lift at least this fast glides on; the glide ends below the stop speed.
  static constexpr double FlingSpeed = 0.25;
  static constexpr double StopSpeed = 0.02;
  // The glide's speed falls by e every this many milliseconds.
  static constexpr double DecayMs = 325;
  static constexpr unsigned FrameMs = 16;

  using TClock = std::function<std::int64_t()>;  // milliseconds, monotonic

  TKxPanGesture();

  TResult Feed(const TPointerMessage& Message, TPoint ClientPos, TGestureEventInfo& Event);
  bool Panning() const { return FPanning; }
  bool Gliding() const { return FGlide.Enabled(); }
  // Receives the events that come later than a contact: the glide's inertia events and its end.
  std::function<void(TGestureEventInfo& Event)> OnGesture;

  // One step of the glide (the timer's tick; tests call it directly).
  void GlideTick();
  void SetClock(TClock Clock) { FClock = std::move(Clock); }

private:
  struct TSample {
    std::int64_t Time;
    int Y;
  };
  void Note(int Y);
  double LiftSpeed() const;
  void Emit(int Flags);

  bool FDown = false;
  bool FPanning = false;
  // A touch that stopped a glide: it does not act as a tap.
  bool FCatch = false;
  TPoint FStart;
  TSample FSamples[8] = {};
  int FSampleCount = 0;
  // The glide: position, speed (pixels per millisecond) and the time of the last step.
  int FGlideX = 0;
  double FGlideY = 0, FSpeed = 0;
  std::int64_t FLastStep = 0;
  TTimer FGlide;
  TClock FClock;
};
