// Feeds arbitrary bytes to the PNG decoder and the PNG-to-bitmap rules; a picture that
// decodes must encode and decode back to the same pixels.
#include <cstddef>
#include <cstdint>

#include "imaging/BitmapUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TPngImage Png;
  if (!DecodePng(Data, Size, 1024, Png))
    return 0;
  TArgbBitmap Bitmap;
  PngToBitmap(Png, Bitmap);
  if (Bitmap.Width() != Png.Width || Bitmap.Height() != Png.Height)
    __builtin_trap();
  TPngImage Again;
  BitmapToPng(Bitmap, Again);
  std::vector<std::uint8_t> Bytes;
  if (!EncodePng(Again, Bytes))
    __builtin_trap();
  TPngImage Back;
  TArgbBitmap Round;
  if (!DecodePng(Bytes.data(), Bytes.size(), 1024, Back))
    __builtin_trap();
  PngToBitmap(Back, Round);
  if (!CompareBitmaps(Bitmap, Round))
    __builtin_trap();
  return 0;
}
