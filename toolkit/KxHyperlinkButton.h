// The link button: opens its Url (http, https or mailto) with the default handler, says
// so in a notification when it cannot, and raises OnClicked.
#pragma once

#include <string>

#include "toolkit/KxControl.h"

class TKxHyperlinkButton : public TKxControl {
public:
  TKxHyperlinkButton();

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; Invalidate(); }
  const std::string& Url() const { return FUrl; }
  void SetUrl(const std::string& V) { FUrl = V; }
  TKxAlignment HorizAlignment() const { return FHorizAlignment; }
  void SetHorizAlignment(TKxAlignment V) { FHorizAlignment = V; Invalidate(); }

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnClicked;

private:
  void Activate();
  std::string FCaption = "URL";
  std::string FUrl;
  TKxAlignment FHorizAlignment = TKxAlignment::Left;
};
