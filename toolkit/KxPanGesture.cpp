/*
 * Turns touch messages into vertical pan gestures and lets a fast pan glide on after the lift.
 * Feed returns the events of the finger through its Event parameter, while the glide timer sends
 * its own through OnGesture. Both share the recent samples and the glide state: a lift starts the
 * glide from the measured speed, and the next finger down stops it.
 */
#include "toolkit/KxPanGesture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

TKxPanGesture::TKxPanGesture() {
  FClock = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  FGlide.SetEnabled(false);
  FGlide.SetInterval(FrameMs);
  FGlide.SetOnTimer([this](TObject*) { GlideTick(); });
}

void TKxPanGesture::Note(int Y) {
  const int n = int(std::size(FSamples));
  if (FSampleCount == n) {
    // Drops the oldest sample when the array is full; the samples stay in time order, as LiftSpeed
    // needs.
    for (int i = 1; i < n; ++i) FSamples[i - 1] = FSamples[i];
    --FSampleCount;
  }
  FSamples[FSampleCount++] = {FClock(), Y};
}

double TKxPanGesture::LiftSpeed() const {
  if (FSampleCount < 2) return 0;
  const TSample& last = FSamples[FSampleCount - 1];
  // The oldest sample inside the window; a finger that rested before lifting has no speed.
  int i = FSampleCount - 1;
  while (i > 0 && last.Time - FSamples[i - 1].Time <= VelocityWindowMs) --i;
  const std::int64_t dt = last.Time - FSamples[i].Time;
  // Pixels per millisecond, positive downwards: from Y 100 to 160 in 40 ms is 1.5. A single sample
  // in the window gives dt = 0 and no speed.
  return dt > 0 ? double(last.Y - FSamples[i].Y) / double(dt) : 0;
}

void TKxPanGesture::Emit(int Flags) {
  TGestureEventInfo e{Flags, {FGlideX, int(std::lround(FGlideY))}, false};
  if (OnGesture) OnGesture(e);
}

void TKxPanGesture::GlideTick() {
  if (!FGlide.Enabled()) return;
  const std::int64_t now = FClock();
  const double dt = double(std::max<std::int64_t>(0, now - FLastStep));
  FLastStep = now;
  // Exponential slowing: the distance is the integral of the speed over the step.
  const double k = std::exp(-dt / DecayMs);
  // The step is measured by the clock, not by the timer interval, so a late tick covers the
  // distance it missed; dt = 0 gives k = 1 and no movement.
  FGlideY += FSpeed * DecayMs * (1 - k);
  FSpeed *= k;
  if (std::abs(FSpeed) < StopSpeed) {
    FGlide.SetEnabled(false);
    Emit(TGestureEventInfo::gfInertia | TGestureEventInfo::gfEnd);
    return;
  }
  Emit(TGestureEventInfo::gfInertia);
}

TKxPanGesture::TResult TKxPanGesture::Feed(const TPointerMessage& Message, TPoint ClientPos,
                                           TGestureEventInfo& Event) {
  if (Message.PointerType != TPointerType::ptTouch) return prPass;
  switch (Message.Kind) {
    case TPointerMessage::pmDown:
      // Remembers that this touch stopped a glide; it is then swallowed instead of passed on, up
      // to the lift, unless it becomes a pan.
      FCatch = FGlide.Enabled();
      if (FCatch) {
        // A finger put down stops the glide where it is.
        FGlide.SetEnabled(false);
        Emit(TGestureEventInfo::gfEnd);
      }
      FDown = true;
      FPanning = false;
      FStart = ClientPos;
      FSampleCount = 0;
      Note(ClientPos.Y);
      return FCatch ? prSwallow : prPass;
    case TPointerMessage::pmUpdate: {
      if (!FDown) return prPass;
      Note(ClientPos.Y);
      if (!FPanning) {
        const int dy = std::abs(ClientPos.Y - FStart.Y), dx = std::abs(ClientPos.X - FStart.X);
        // A pan needs more than Threshold and at least as much vertical as horizontal travel: 30
        // across and 20 down is none.
        if (dy <= Threshold || dy < dx) return FCatch ? prSwallow : prPass;
        // The pan starts where the finger went down, so the content follows the finger exactly.
        FPanning = true;
        Event = {TGestureEventInfo::gfBegin, FStart, false};
        return prGesture;
      }
      Event = {0, ClientPos, false};
      return prGesture;
    }
    case TPointerMessage::pmUp: {
      const bool was = FPanning, caught = FCatch;
      FDown = FPanning = FCatch = false;
      if (!was) return caught ? prSwallow : prPass;
      // The lift counts as a sample too, so after a rest the older movement falls outside the
      // window.
      Note(ClientPos.Y);
      const double speed = LiftSpeed();
      if (std::abs(speed) >= FlingSpeed) {
        FGlideX = ClientPos.X;
        FGlideY = ClientPos.Y;
        FSpeed = speed;
        FLastStep = FClock();
        FGlide.SetEnabled(true);
        // No gfEnd yet: the gesture goes on as a glide and ends in GlideTick or at the next finger
        // down.
        Event = {TGestureEventInfo::gfInertia, ClientPos, false};
        return prGesture;
      }
      Event = {TGestureEventInfo::gfEnd, ClientPos, false};
      return prGesture;
    }
  }
  return prPass;
}
