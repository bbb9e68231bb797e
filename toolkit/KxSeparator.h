// A thin horizontal or vertical separator line.
#pragma once

#include "toolkit/KxGraphicControl.h"

// Keeps just the orientation, horizontal at first; changing it requests a repaint, and the drawing
// is the painter's.
class TKxSeparator : public TKxGraphicControl {
public:
  TKxOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TKxOrientation V) { FOrientation = V; Invalidate(); }
  void Paint(TCanvas& Canvas) override;

private:
  TKxOrientation FOrientation = TKxOrientation::Horizontal;
};
