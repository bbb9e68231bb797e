// Shared helpers of the painter tests: ink search and pixel channels of a canvas.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Types.h"

inline int AlphaOf(TARGB C) { return int(C >> 24); }
inline int RedOf(TARGB C) { return int((C >> 16) & 0xFF); }
inline int GreenOf(TARGB C) { return int((C >> 8) & 0xFF); }
inline int BlueOf(TARGB C) { return int(C & 0xFF); }

// Bounding box of the pixels whose alpha exceeds MinAlpha inside Area; empty when none.
inline TRect InkBounds(const TCanvas& C, const TRect& Area, int MinAlpha = 0) {
  TRect R{Area.Right, Area.Bottom, Area.Left, Area.Top};
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X)
      if (AlphaOf(C.Pixel(X, Y)) > MinAlpha) {
        if (X < R.Left) R.Left = X;
        if (Y < R.Top) R.Top = Y;
        if (X + 1 > R.Right) R.Right = X + 1;
        if (Y + 1 > R.Bottom) R.Bottom = Y + 1;
      }
  if (R.Right <= R.Left) return {};
  return R;
}

inline TRect InkBounds(const TCanvas& C, int MinAlpha = 0) {
  return InkBounds(C, Rect(0, 0, C.Width(), C.Height()), MinAlpha);
}

inline int MaxAlpha(const TCanvas& C, const TRect& Area) {
  int M = 0;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X)
      if (AlphaOf(C.Pixel(X, Y)) > M) M = AlphaOf(C.Pixel(X, Y));
  return M;
}
