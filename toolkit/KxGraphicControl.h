// The non-windowed base of the toolkit's controls: it only knows its DPI.
#pragma once

#include "forms/Controls.h"
#include "toolkit/KxTypes.h"

class TKxGraphicControl : public TControl {
public:
  TKxGraphicControl();
  int Dpi() const { return FDpi; }
  // Stores the value only.
  virtual void SetDpi(int Value);
  int calc(int N) const { return ::calc(FDpi, N); }

private:
  int FDpi = 96;
};
