// A grid entry showing a colour swatch.
#pragma once

#include "toolkit/KxItemBase.h"

class TKxItemColor : public TKxItemBase {
public:
  TKxItemColor(TARGB Color, const std::string& Caption, int Margin = 0, TObject* Data = nullptr);
  void Paint(TCanvas& Gr, const TRect& R) override;

  TARGB Color() const { return FColor; }
  // The item requests no repaint itself; the new colour shows when the view next paints.
  void SetColor(TARGB Value) { FColor = Value; }

private:
  // Alpha is kept, so a translucent colour lets the background show through.
  TARGB FColor;
};
