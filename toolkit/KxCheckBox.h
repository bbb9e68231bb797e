// The check box. Writing Checked raises nothing; a pointer release or Space flips it and
// raises OnClicked.
#pragma once

#include <string>

#include "toolkit/KxControl.h"

class TKxCheckBox : public TKxControl {
public:
  TKxCheckBox();

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; Invalidate(); }
  bool Checked() const { return FChecked; }
  void SetChecked(bool V) { FChecked = V; Invalidate(); }

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnClicked;

private:
  void Toggle();
  std::string FCaption = "CheckBox";
  bool FChecked = false;
};
