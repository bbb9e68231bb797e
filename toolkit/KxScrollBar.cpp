/*
 * Turns mouse, timer and touch input into the bar's state. Mouse drags move the position and raise
 * OnChange, a one-shot timer flips between the narrow and the wide look, and a touch pan marks the
 * bar as dragging. Contacts go through FPan first, and those it passes on continue as ordinary
 * pointer messages.
 */
#include "toolkit/KxScrollBar.h"

#include <algorithm>

#include "toolkit/PainterBase.h"

TKxScrollBar::TKxScrollBar() : FTimer(std::make_unique<TTimer>()) {
  SetBounds(Left(), Top(), 12, 200);
  SetTabStop(false);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(300);
  FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
  // Glide events come from the pan's own timer after the finger has lifted, so they need this
  // second route into DoGesture.
  FPan.OnGesture = [this](TGestureEventInfo& Event) { DoGesture(Event); };
}

TKxScrollBar::~TKxScrollBar() = default;

void TKxScrollBar::TimerTick() {
  FTimer->SetEnabled(false);
  FExpanded = !FExpanded;
  Invalidate();
}

void TKxScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxControl::MouseDown(Button, Shift, X, Y);
  FDownY = Y;
  FDownPosition = FPosition;
}

void TKxScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TKxControl::MouseMove(Shift, X, Y);
  if (FDragging) return;
  if (!FMouseDown) {
    // Restarted by every move, so the bar widens once the pointer rests.
    FTimer->SetEnabled(false);
    if (!FExpanded) FTimer->SetEnabled(true);
    return;
  }
  // Measured from the press point, so rounding does not add up over a drag. In a 200-pixel bar
  // with range 0..100 and page 20, moving down 40 pixels adds 20, and the position stops at 80.
  const float pct = float(double(FDownY - Y) * 100 / std::max(Height(), 1));
  const int d = RoundHalfEven(double(FMax - FMin) * pct / 100);
  const int p = std::min(std::max(FDownPosition - d, FMin), FMax - FPageSize);
  if (p != FPosition) {
    FPosition = p;
    if (OnChange) OnChange(this);
  }
  Invalidate();
}

void TKxScrollBar::DoMouseLeave() {
  TKxControl::DoMouseLeave();
  // Drops a widening that is still pending; a tick is needed only when the bar is already wide.
  FTimer->SetEnabled(false);
  if (FExpanded) FTimer->SetEnabled(true);
}

void TKxScrollBar::PointerMessage(const TPointerMessage& Message) {
  TGestureEventInfo g;
  switch (FPan.Feed(Message, ScreenToClient(Message.ScreenPos), g)) {
    case TKxPanGesture::prPass: TKxControl::PointerMessage(Message); break;
    case TKxPanGesture::prGesture: DoGesture(g); break;
    case TKxPanGesture::prSwallow: break;
  }
}

void TKxScrollBar::DoGesture(TGestureEventInfo& Event) {
  if (Event.Flags & TGestureEventInfo::gfBegin) FDragging = true;
  if (Event.Flags & TGestureEventInfo::gfEnd) {
    FDragging = false;
    // Without this, later moves would count as a mouse drag from the old press point.
    FMouseDown = false;
  }
  Event.Handled = true;
}

void TKxScrollBar::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (FPageSize <= 0 || !CurrentPainter) return;
  TCanvasScope scope(Canvas);
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  CurrentPainter->DrawScrollBar(Dpi(), Canvas, TGPRectF{0, 0, float(Width()), float(Height())}, FMin, FMax,
                                FPageSize, FPosition,
                                {.Enabled = Enabled(), .Hovered = FExpanded, .Pressed = FMouseDown});
}
