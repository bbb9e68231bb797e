/*
 * Keeps the colour table of an image with 1, 4 or 8 bits. Resize sets the number of slots from the
 * depth, and the fills then write a standard Windows or Mac table into them, so Resize has to run
 * first. Other methods look up colours, collect them from a bitmap, or change one in both the
 * table and the pixels. Fills and lookups leave pixels alone.
 */
#include "imaging/KxPalette.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/BitmapUtils.h"

namespace {

// The casts keep only the low eight bits, so each channel must already be within 0 to 255.
TARGB Opaque(int R, int G, int B) { return MakeARGB(255, std::uint8_t(R), std::uint8_t(G), std::uint8_t(B)); }

// Full-intensity hue of each ramp of the Windows 256-colour palette.
constexpr int Win256Hues[16][3] = {
    {240, 44, 0},  {240, 136, 0}, {240, 225, 0}, {166, 240, 0}, {74, 240, 0},   {0, 240, 14},
    {0, 240, 103}, {0, 240, 194}, {0, 195, 240}, {0, 105, 240}, {0, 14, 240},   {73, 0, 240},
    {164, 0, 240}, {240, 0, 225}, {240, 0, 136}, {240, 0, 44}};

// The ramps follow the first one: a channel's value along a ramp is taken from the
// first ramp's columns for 0, 44 and 240 (blue, green, red there) and interpolated
// between them for the other channel values of the hues, so index 7 is the hue itself.
constexpr int Col0[16] = {0, 0, 0, 0, 0, 0, 0, 0, 17, 49, 81, 113, 145, 177, 209, 255};
constexpr int Col44[16] = {0, 8, 14, 20, 26, 32, 38, 44, 61, 87, 113, 139, 165, 191, 218, 255};
constexpr int Col240[16] = {0, 47, 80, 112, 144, 176, 207, 240, 255, 255, 255, 255, 255, 255, 255, 255};

// Channel value at step J (0 to 15) for a hue channel V of 0 to 240. Adding half the divisor, 22
// or 98, rounds to nearest; this works because no column falls from Col0 to Col44 to Col240, so
// the numerator is never negative. For J = 7 and V = 136: 44 + (196 * 92 + 98) / 196 = 44 + 92 =
// 136.
int RampChannel(int J, int V) {
  if (V <= 44)
    return Col0[J] + ((Col44[J] - Col0[J]) * V + 22) / 44;
  return Col44[J] + ((Col240[J] - Col44[J]) * (V - 44) + 98) / 196;
}

// Out must have room for 16 colours. Step 0 is black and step 15 white for every hue, so both
// occur once in each ramp of the full table.
void Win256Ramp(const int Hue[3], TARGB* Out) {
  for (int J = 0; J < 16; ++J)
    Out[J] = Opaque(RampChannel(J, Hue[0]), RampChannel(J, Hue[1]), RampChannel(J, Hue[2]));
}

}  // namespace

void TKxPalette::Resize(int DataType) {
  switch (DataType) {
    // Existing colours keep their index when the table grows or shrinks, and added slots are 0,
    // transparent black. An unknown depth leaves the table unchanged.
    case 1: FPalette.resize(2, 0); break;
    case 4: FPalette.resize(16, 0); break;
    case 8: FPalette.resize(256, 0); break;
    case 24:
    case 32: FPalette.clear(); break;
    default: break;
  }
}

// Alpha has to match as well. Of several equal entries the lowest index is returned.
int TKxPalette::GetPaletteIndex(TARGB Col) const {
  const auto It = std::find(FPalette.begin(), FPalette.end(), Col);
  return It == FPalette.end() ? -1 : int(It - FPalette.begin());
}

TARGB TKxPalette::GetClosestColor(TARGB Col) const {
  // Sum of the channel differences, without alpha. The channels are made int before subtracting,
  // since an unsigned difference would wrap. Against black and white, (100, 100, 100) is 300 and
  // 465 away, so black is chosen.
  auto Distance = [Col](TARGB E) {
    return std::abs(int((E >> 16) & 255) - int((Col >> 16) & 255)) +
           std::abs(int((E >> 8) & 255) - int((Col >> 8) & 255)) + std::abs(int(E & 255) - int(Col & 255));
  };
  if (FPalette.empty())
    return 0;  // nothing to choose from: transparent black rather than a read past the end
  std::size_t Best = 0;
  int BestDist = Distance(FPalette[0]);
  for (std::size_t i = 1; i < FPalette.size() && BestDist > 0; ++i) {
    const int D = Distance(FPalette[i]);
    // Strictly less, so on a tie the lower index wins.
    if (D < BestDist) {
      Best = i;
      BestDist = D;
    }
  }
  return FPalette[Best];
}

void TKxPalette::ChangeColor(int Idx, TARGB Col, TArgbBitmap& Img) {
  if (Idx < 0 || Idx >= Count())
    return;
  const TARGB Old = FPalette[std::size_t(Idx)];
  FPalette[std::size_t(Idx)] = Col;
  // Pixels hold colours, not indices, so they are recoloured only when no other slot still has the
  // old colour. In the Windows 256-colour table black is at 0 and 16 among others; changing slot 0
  // leaves the black pixels as they are.
  if (GetPaletteIndex(Old) < 0)
    ReplaceColor(Img, Old, Col);
}

// Takes distinct colours row by row until the table is full. With three colours in a 16-slot
// table, slots 0 to 2 are replaced and 3 to 15 keep what they had.
void TKxPalette::GetPaletteFromImage(const TArgbBitmap& Bitmap) {
  std::size_t Taken = 0;
  for (int Y = 0; Y < Bitmap.Height() && Taken < FPalette.size(); ++Y) {
    const TRGBQuad* Row = Bitmap.Scanline(Y);
    for (int X = 0; X < Bitmap.Width() && Taken < FPalette.size(); ++X) {
      // Fully transparent pixels show no colour and must not use up a slot. Partly transparent
      // ones count as their opaque colour.
      if (Row[X].rgbReserved == 0)
        continue;
      const TARGB C = Opaque(Row[X].rgbRed, Row[X].rgbGreen, Row[X].rgbBlue);
      // Only the colours taken so far count: an old entry that happens to match must
      // not stop a colour from being taken, or it would be overwritten and lost.
      bool Known = false;
      for (std::size_t i = 0; i < Taken && !Known; ++i)
        Known = (FPalette[i] & 0xFFFFFF) == (C & 0xFFFFFF);
      if (!Known)
        FPalette[Taken++] = C;
    }
  }
}

// All or nothing: a table with too few slots stays untouched, while a larger one keeps its
// remaining entries.
void TKxPalette::Fill(const TColorArray& Colors) {
  if (FPalette.size() < Colors.size())
    return;
  std::copy(Colors.begin(), Colors.end(), FPalette.begin());
}

void TKxPalette::FillWin2() { Fill({Opaque(0, 0, 0), Opaque(255, 255, 255)}); }

// The reverse of FillWin2: white is index 0 here.
void TKxPalette::FillMac2() { Fill({Opaque(255, 255, 255), Opaque(0, 0, 0)}); }

void TKxPalette::FillWin16() {
  Fill({Opaque(0, 0, 0), Opaque(128, 0, 0), Opaque(0, 128, 0), Opaque(128, 128, 0), Opaque(0, 0, 128),
        Opaque(128, 0, 128), Opaque(0, 128, 128), Opaque(128, 128, 128), Opaque(192, 192, 192), Opaque(255, 0, 0),
        Opaque(0, 255, 0), Opaque(255, 255, 0), Opaque(0, 0, 255), Opaque(255, 0, 255), Opaque(0, 255, 255),
        Opaque(255, 255, 255)});
}

void TKxPalette::FillMac16() {
  Fill({Opaque(255, 255, 255), Opaque(252, 243, 5), Opaque(255, 100, 2), Opaque(221, 8, 6), Opaque(242, 8, 132),
        Opaque(70, 0, 165), Opaque(0, 0, 212), Opaque(2, 171, 234), Opaque(31, 183, 20), Opaque(0, 100, 17),
        Opaque(86, 44, 5), Opaque(144, 113, 58), Opaque(192, 192, 192), Opaque(128, 128, 128), Opaque(64, 64, 64),
        Opaque(0, 0, 0)});
}

void TKxPalette::FillWin256() {
  TColorArray Colors(256);
  // Ramp r fills slots 16 * r to 16 * r + 15; ramp 3, for example, starts at 48.
  for (int Ramp = 0; Ramp < 16; ++Ramp)
    Win256Ramp(Win256Hues[Ramp], &Colors[std::size_t(Ramp) * 16]);
  Fill(Colors);
}

void TKxPalette::FillMac256() {
  static constexpr int Cube[6] = {255, 204, 153, 102, 51, 0};
  static constexpr int Ramp[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
  TColorArray Colors;
  Colors.reserve(256);
  for (int R : Cube)
    for (int G : Cube)
      for (int B : Cube)
        if (R || G || B) Colors.push_back(Opaque(R, G, B));
  // The ramp values skip the cube's levels, so no colour occurs twice. Red starts at index 215,
  // green at 225, blue at 235 and grey at 245.
  for (int V : Ramp) Colors.push_back(Opaque(V, 0, 0));
  for (int V : Ramp) Colors.push_back(Opaque(0, V, 0));
  for (int V : Ramp) Colors.push_back(Opaque(0, 0, V));
  for (int V : Ramp) Colors.push_back(Opaque(V, V, V));
  Colors.push_back(Opaque(0, 0, 0));
  Fill(Colors);
}
