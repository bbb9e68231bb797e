// The colour table of 1-, 4- and 8-bit images: opaque ARGB colours.
#pragma once

#include <vector>

#include "imaging/ArgbBitmap.h"

using TColorArray = std::vector<TARGB>;

class TKxPalette {
public:
  int Count() const { return int(FPalette.size()); }
  // No range check: callers stay within Count.
  TARGB operator[](int Index) const { return FPalette[std::size_t(Index)]; }
  TARGB& operator[](int Index) { return FPalette[std::size_t(Index)]; }
  const TColorArray& Colors() const { return FPalette; }

  // 1: 2 entries, 4: 16, 8: 256 (new entries 0); 24, 32: empty; other depths: unchanged.
  void Resize(int DataType);
  void Copy(const TKxPalette& Pal) { FPalette = Pal.FPalette; }
  bool IsEqual(const TKxPalette& Pal) const { return FPalette == Pal.FPalette; }
  int GetPaletteIndex(TARGB Col) const;
  // Smallest sum of |dR| + |dG| + |dB|; the first entry wins a tie. 0 for an empty palette.
  TARGB GetClosestColor(TARGB Col) const;
  void ChangeColor(int Idx, TARGB Col, TArgbBitmap& Img);
  void GetPaletteFromImage(const TArgbBitmap& Bitmap);

  void FillWin2();
  void FillMac2();
  void FillWin16();
  void FillMac16();
  void FillWin256();
  void FillMac256();

private:
  // Copies Colors to the start of the palette unless it has fewer entries.
  void Fill(const TColorArray& Colors);
  TColorArray FPalette;
};
