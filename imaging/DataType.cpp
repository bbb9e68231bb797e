/*
 * Brings an image to a bit depth by changing its pixels in place. Soft alpha is flattened first,
 * then a palette is filled or computed, and finally the pixels are dithered onto it. The two
 * functions that prepare an image for saving skip the palette work when the pixels already match.
 */
#include "imaging/DataType.h"

#include "imaging/BitmapUtils.h"
#include "imaging/BlendModes.h"
#include "imaging/ColorQuantizer.h"

void TDataType::RemovePartialTransparency(TArgbBitmap& Bitmap) {
  for (std::size_t i = 0; i < Bitmap.PixelCount(); ++i) {
    TRGBQuad& P = Bitmap.Bits()[i];
    if (P.rgbReserved >= 128) {
      TRGBQuad White{255, 255, 255, 255};
      // Black at alpha 128 leaves white a weight of 127 and becomes an opaque grey of 127.
      BlendNormal().Blend(&White, &P, 100);
      P = White;
    } else {
      P = TRGBQuad{};
    }
  }
}

void TDataType::Change(Icon::TKxImage& Img, int BitCount, int PaletteChoice) {
  if (BitCount != 32)
    RemovePartialTransparency(Img.Bitmap());
  Img.SetDataType(BitCount);
  if (!Img.HasPalette())
    return;
  TKxPalette& Pal = Img.Palette();
  switch (BitCount) {
    case 1: PaletteChoice == 2 ? Pal.FillMac2() : Pal.FillWin2(); break;
    case 4: PaletteChoice == 2 ? Pal.FillMac16() : Pal.FillWin16(); break;
    default: PaletteChoice == 2 ? Pal.FillMac256() : Pal.FillWin256(); break;
  }
  if (PaletteChoice == 0) {
    TBitmap24 Copy;
    BitmapTo24(Img.Bitmap(), Copy);
    // One entry is held back for black: a palette of 16 receives at most 15 picture colours.
    // Entries beyond those keep the standard colours filled in above.
    const std::vector<TARGB> Colors = OctreeQuantize(Copy, Pal.Count() - 1, 6);
    int K = 0;
    for (; K < int(Colors.size()) && K < Pal.Count(); ++K)
      Pal[K] = Colors[std::size_t(K)] | 0xFF000000;
    if (Pal.GetPaletteIndex(0xFF000000) < 0 && K < Pal.Count())
      Pal[K] = 0xFF000000;
  }
  NewPalette(Img);
}

void TDataType::NewPalette(Icon::TKxImage& Img) {
  if (Img.Palette().Count() == 0)
    return;
  TBitmap24 Copy;
  BitmapTo24(Img.Bitmap(), Copy);
  const std::vector<int> Indices = FloydSteinbergReduce(Copy, Img.Palette().Colors());
  TArgbBitmap& Bmp = Img.Bitmap();
  for (std::size_t i = 0; i < Bmp.PixelCount(); ++i)
    if (Bmp.Bits()[i].rgbReserved != 0)
      Bmp.Bits()[i] = QuadFromARGB(Img.Palette()[Indices[i]] | 0xFF000000);
}

bool TDataType::FitsPalette(const Icon::TKxImage& Img) {
  const TArgbBitmap& Bmp = Img.Bitmap();
  for (std::size_t i = 0; i < Bmp.PixelCount(); ++i) {
    const TARGB C = ARGBFromQuad(Bmp.Bits()[i]);
    // The comparison holds for any alpha above 0; fully transparent pixels need no palette entry.
    if (C > 0x00FFFFFF && Img.Palette().GetPaletteIndex(C) < 0)
      return false;
  }
  return true;
}

// The common start of both: True when the image is already done.
bool TDataType::Prepare(Icon::TKxImage& Img, bool& Result) {
  Result = false;
  if (Img.DataType() != 32) {
    // Flattening comes before the palette test, which looks up the pixel with its alpha and would
    // miss half-transparent ones.
    RemovePartialTransparency(Img.Bitmap());
    Result = true;
  }
  return !Img.HasPalette() || FitsPalette(Img);
}

bool TDataType::ProcessImageWithoutAsk(Icon::TKxImage& Img) {
  bool Result;
  if (Prepare(Img, Result))
    return Result;
  // At 1 bit the existing two colours are kept and the picture is dithered onto them; other depths
  // get a new palette computed from the picture.
  if (Img.DataType() == 1)
    NewPalette(Img);
  else
    Change(Img, Img.DataType(), 0);
  return true;
}

bool TDataType::ProcessImage(Icon::TKxImage& Img) {
  bool Result;
  if (Prepare(Img, Result))
    return Result;
  Change(Img, Img.DataType(), 0);
  return true;
}
