#include "toolkit/KxPanGesture.h"

#include <cstdlib>

TKxPanGesture::TResult TKxPanGesture::Feed(const TPointerMessage& Message, TPoint ClientPos,
                                           TGestureEventInfo& Event) {
  if (Message.PointerType != TPointerType::ptTouch) return prPass;
  switch (Message.Kind) {
    case TPointerMessage::pmDown:
      FDown = true;
      FPanning = false;
      FStart = ClientPos;
      return prPass;
    case TPointerMessage::pmUpdate: {
      if (!FDown) return prPass;
      if (!FPanning) {
        const int dy = std::abs(ClientPos.Y - FStart.Y), dx = std::abs(ClientPos.X - FStart.X);
        if (dy <= Threshold || dy < dx) return prPass;
        // The pan starts where the finger went down, so the content follows the finger exactly.
        FPanning = true;
        Event = {TGestureEventInfo::gfBegin, FStart, false};
        return prGesture;
      }
      Event = {0, ClientPos, false};
      return prGesture;
    }
    case TPointerMessage::pmUp: {
      const bool was = FPanning;
      FDown = FPanning = false;
      if (!was) return prPass;
      Event = {TGestureEventInfo::gfEnd, ClientPos, false};
      return prGesture;
    }
  }
  return prPass;
}
