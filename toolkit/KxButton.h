// The push button; Active selects the accent (primary) look.
#pragma once

#include <string>

#include "toolkit/KxControl.h"

// Holds the caption and look, repainting on each change. It keeps no pressed or chosen state of
// its own, so a click has no effect beyond OnClicked.
class TKxButton : public TKxControl {
public:
  TKxButton();

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; Invalidate(); }
  bool Active() const { return FActive; }
  // Changes the look only; Enter and Space act on the focused button either way.
  void SetActive(bool V) { FActive = V; Invalidate(); }
  // Raises OnClicked.
  void Click();

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnClicked;

private:
  std::string FCaption = "Button";
  bool FActive = false;
};
