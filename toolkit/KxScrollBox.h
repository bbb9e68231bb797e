// A panel that scrolls a stack of page panels vertically: an inner scroll box (no
// native bar) and the toolkit's overlay scroll bar beside it, kept in step.
#pragma once

#include <memory>

#include "toolkit/KxPanel.h"
#include "toolkit/KxScrollBar.h"

// The inner box: its children move up by the scroll position. Range and page come from
// the children's extent and the visible height.
class TScrollBox : public TWinControl {
public:
  int VertPosition() const { return FPosition; }
  // Clamped to 0..MaxPosition; moves the children and raises OnScrollVert.
  void SetVertPosition(int Value);
  // The content height: the lowest child bottom, measured unscrolled.
  int ContentHeight() const;
  int MaxPosition() const;
  bool DrawOnGlass() const { return FDrawOnGlass; }
  void SetDrawOnGlass(bool Value);

  void Paint(TCanvas& Canvas) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Scrolls the least that shows Control whole (its top when it is taller than the box).
  void ScrollInView(TControl* Control) override;

  TNotifyEvent OnScrollVert;

protected:
  void Resize() override;

private:
  int FPosition = 0;
  bool FDrawOnGlass = false;
};

class TKxScrollBox : public TKxPanel {
public:
  TKxScrollBox();
  ~TKxScrollBox() override;

  // Null until the scroll box first has a parent.
  TScrollBox* ScrollBox() const { return FScrollBox; }
  TKxScrollBar* ScrollBar() const { return FScrollBar; }
  // Puts Panel (not owned) at the top of the inner box, fits its height to its content.
  void AddPanel(TKxPanel* Panel);
  // Copies range, page and position of the inner box into the bar.
  void RefreshScrollBar();

  void SetParent(TWinControl* AParent) override;
  void SetDpi(int Value) override;

private:
  void Wheel(int WheelDelta, bool& Handled);

  TKxScrollBar* FScrollBar = nullptr;
  TScrollBox* FScrollBox = nullptr;
};
