// The on/off switch. Writing IsOn raises nothing; a pointer release or Space toggles
// and raises OnToggled after the state changed.
#pragma once

#include <string>

#include "toolkit/KxControl.h"

class TKxToggleSwitch : public TKxControl {
public:
  TKxToggleSwitch();

  bool IsOn() const { return FIsOn; }
  void SetIsOn(bool V) { FIsOn = V; Invalidate(); }

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnToggled;

private:
  void Toggle();
  bool FIsOn = false;
  std::string FOnText;
  std::string FOffText;
};
