// A rounded card: filled with the theme's card colour (its children inherit it) and outlined.
#pragma once

#include "toolkit/KxControl.h"

// Paints a card and reports the matching colour to whoever asks for its background. Children that
// inherit through GetBackgroundColor therefore blend in, so the fill and that method must use the
// same two colours.
class TKxBorder : public TKxControl {
public:
  TKxBorder();

  bool RoundTLCorner() const { return FRoundTLCorner; }
  void SetRoundTLCorner(bool V) { FRoundTLCorner = V; Invalidate(); }
  bool RoundTRCorner() const { return FRoundTRCorner; }
  void SetRoundTRCorner(bool V) { FRoundTRCorner = V; Invalidate(); }
  bool RoundBLCorner() const { return FRoundBLCorner; }
  void SetRoundBLCorner(bool V) { FRoundBLCorner = V; Invalidate(); }
  bool RoundBRCorner() const { return FRoundBRCorner; }
  void SetRoundBRCorner(bool V) { FRoundBRCorner = V; Invalidate(); }
  // Pixels at 96 DPI by which the drawn card reaches beyond the edges (stored without repaint).
  int ExtendTop() const { return FExtendTop; }
  void SetExtendTop(int V) { FExtendTop = V; }
  int ExtendBottom() const { return FExtendBottom; }
  void SetExtendBottom(int V) { FExtendBottom = V; }
  int ExtendLeft() const { return FExtendLeft; }
  void SetExtendLeft(int V) { FExtendLeft = V; }
  int ExtendRight() const { return FExtendRight; }
  void SetExtendRight(int V) { FExtendRight = V; }
  int CornerSize() const { return FCornerSize; }
  void SetCornerSize(int V) { FCornerSize = V; Invalidate(); }
  bool NoFill() const { return FNoFill; }
  // Also changes what children inherit: without a fill, GetBackgroundColor passes on the colour
  // from behind the card.
  void SetNoFill(bool V) { FNoFill = V; Invalidate(); }
  TARGB LightColor() const { return FLightColor; }
  void SetLightColor(TARGB V) { FLightColor = V; Invalidate(); }
  TARGB DarkColor() const { return FDarkColor; }
  void SetDarkColor(TARGB V) { FDarkColor = V; Invalidate(); }

  // Blends the light or dark card colour, by the painter's mode, over the inherited background;
  // with no painter the inherited colour comes back as it is.
  TARGB GetBackgroundColor() override;
  void Paint(TCanvas& Canvas) override;

private:
  bool FRoundTLCorner = true, FRoundTRCorner = true, FRoundBLCorner = true, FRoundBRCorner = true;
  int FExtendTop = 0, FExtendBottom = 0, FExtendLeft = 0, FExtendRight = 0;
  // Paint hands the painter twice this value, so 4 is passed as 8.
  int FCornerSize = 4;
  bool FNoFill = false;
  // The top byte is alpha: 0x80 is 128 of 255, about half-opaque white, while the dark card's 0x0F
  // is 15 of 255, about 6 percent.
  TARGB FLightColor = 0x80FFFFFF;
  TARGB FDarkColor = 0x0FFFFFFF;
};
