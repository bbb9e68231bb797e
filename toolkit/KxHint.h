// The toolkit's hint window: rounded corners, framed in the painter's border colour,
// filled with its background colour, text in its text colour, so tooltips follow the
// light or dark theme. Install it with SetHintWindowClass<TKxHint>(); ShowHintAt and
// HideHint (forms/HintWindow.h) then show any text at a screen point.
#pragma once

#include "forms/HintWindow.h"

class TKxHint : public THintWindow {
public:
  TKxHint();
  // The corner radius in pixels at the screen's DPI.
  int Radius() const;
  void ActivateHint(const TRect& Rect, const std::string& Hint) override;

protected:
  void NCPaint(TCanvas& Canvas) override;
  void ClientPaint(TCanvas& Canvas) override;
};
