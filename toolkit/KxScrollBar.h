// The overlay scroll bar: a thin thumb that widens 300 ms after the pointer rests on it
// and narrows 300 ms after it left; dragging the thumb moves Position proportionally.
#pragma once

#include <memory>

#include "platform/Timer.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxPanGesture.h"

class TKxScrollBar : public TKxControl {
public:
  TKxScrollBar();
  ~TKxScrollBar() override;

  // Plain stores: no repaint, no event.
  int Max() const { return FMax; }
  void SetMax(int Value) { FMax = Value; }
  int Min() const { return FMin; }
  void SetMin(int Value) { FMin = Value; }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value) { FPageSize = Value; }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { FPosition = Value; }
  bool Expanded() const { return FExpanded; }
  bool Dragging() const { return FDragging; }
  TTimer& Timer() const { return *FTimer; }
  // The timer's tick: flips between the narrow and the wide look.
  void TimerTick();
  void DoGesture(TGestureEventInfo& Event);

  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DoMouseLeave() override;
  void PointerMessage(const TPointerMessage& Message) override;

  // Raised when a pointer drag changes Position.
  TNotifyEvent OnChange;

  // The touch pan (tests drive its clock and glide).
  TKxPanGesture& Pan() { return FPan; }

private:
  int FMax = 100;
  int FMin = 0;
  int FPageSize = 20;
  int FPosition = 0;
  int FDownY = 0;
  int FDownPosition = 0;
  bool FExpanded = false;
  std::unique_ptr<TTimer> FTimer;
  bool FDragging = false;
  TKxPanGesture FPan;
};
