// One caption button of the toolkit's title bar: minimize, maximize or close.
#pragma once

#include <string>

#include "toolkit/KxControl.h"

class TKxSystemButton : public TKxControl {
public:
  TKxSystemButton();

  // The glyph character (UTF-8).
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // False draws the inactive-window look.
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  TKxSystemButtonType ButtonType() const { return FButtonType; }
  void SetButtonType(TKxSystemButtonType Value) { FButtonType = Value; }

  // Raises OnClicked.
  virtual void Click();

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnClicked;

private:
  std::string FCaption;
  bool FActive = true;
  TKxSystemButtonType FButtonType = sbOther;
};
