// The toolkit's hint window: framed in the painter's border colour, filled with its
// background colour, text in its text colour, so tooltips follow the light or dark theme.
// Install it with SetHintWindowClass<TKxHint>(); ShowHintAt and HideHint
// (forms/HintWindow.h) then show any text at a screen point.
#pragma once

#include "forms/HintWindow.h"

class TKxHint : public THintWindow {
protected:
  void NCPaint(TCanvas& Canvas) override;
  void ClientPaint(TCanvas& Canvas) override;
};
