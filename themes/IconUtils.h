// The tray icon composer: writes the battery percentage or the lock-key states into
// a theme document, renders it and packs the picture into an ICO stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "imaging/ArgbBitmap.h"
#include "platform/Classes.h"
#include "platform/SvgDocument.h"

class TKxIcon;

// Pixels per inch of the primary monitor as the platform reports it.
using TDpiQuery = std::function<int()>;

class TIconCreator : public TObject {
public:
  TIconCreator() = default;

  // One ICO file with one S x S 32-bit entry, S = PixelsPerInch x 16 div 96. The
  // stream is positioned at its end; the caller owns it.
  std::unique_ptr<TMemoryStream> GetIconStream(const ISVGRoot& SvgImage, int Percent);
  std::unique_ptr<TMemoryStream> GetIconStream(const ISVGRoot& SvgImage, bool Caps, bool Num, bool Scroll);
  // The straight-alpha rendering of size Dpi x 16 div 96 (PixelsPerInch when Dpi is 0);
  // null when the document has no root.
  std::unique_ptr<TArgbBitmap> GetIconPreview(const ISVGRoot& SvgImage, int Percent, int Dpi = 0);
  std::unique_ptr<TArgbBitmap> GetIconPreview(const ISVGRoot& SvgImage, bool Caps, bool Num, bool Scroll,
                                              int Dpi = 0);

  // Renders the state at an explicit size into a straight-alpha bitmap (also for tray
  // hosts that want other sizes); null when the document has no root.
  static std::unique_ptr<TArgbBitmap> RenderBatteryBitmap(const ISVGRoot& SvgImage, int Width, int Height,
                                                          int Percent);
  static std::unique_ptr<TArgbBitmap> RenderToggleBitmap(const ISVGRoot& SvgImage, int Width, int Height, bool Caps,
                                                         bool Num, bool Scroll);
  // Premultiplied 32-bit pixels (native-endian ARGB words) to straight alpha.
  static void BitmapToGPBitmap(const std::uint32_t* Pixels, int Stride, TArgbBitmap& Bitmap);
  // Adds Bitmap as a new entry of that depth; nothing when the icon already has one
  // of that size and depth.
  static void AddBitmapToIcon(TKxIcon& Icon, const TArgbBitmap& Bitmap, int BitCount);

  // Pixels per inch of the primary monitor: a value set here (tests, the theme tool)
  // wins, else DpiQuery (the platform's figure: Xft.dpi, else 96; a query that answers
  // 0 or less also means 96).
  int PixelsPerInch() const;
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  // The icon side S for a DPI.
  static int IconSizeFor(int Dpi) { return Dpi * 16 / 96; }
  static TDpiQuery DpiQuery;

private:
  std::unique_ptr<TMemoryStream> MakeIconStream(std::unique_ptr<TArgbBitmap> Bitmap, int Size);
  int FPixelsPerInch = 0;
};
