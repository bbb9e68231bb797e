// Feeds arbitrary bytes to the PNG decoder and the PNG-to-bitmap rules; a picture that
// decodes must encode and decode back to the same pixels.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/BitmapUtils.h"

namespace {

// Mutations almost always break a chunk's CRC, and the decoder stops at the first bad
// one: give every whole chunk after the signature its right CRC, so that the mutated
// bytes reach the decoder proper.
std::vector<std::uint8_t> WithValidCrcs(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::uint8_t> Png(Data, Data + Size);
  std::size_t At = 8;
  while (At + 12 <= Png.size()) {
    const std::uint32_t Length = std::uint32_t(Png[At]) << 24 | std::uint32_t(Png[At + 1]) << 16 |
                                 std::uint32_t(Png[At + 2]) << 8 | Png[At + 3];
    if (Length > Png.size() - At - 12) break;
    const std::uint8_t* Typed = Png.data() + At + 4;
    const uLong Crc = crc32(crc32(0, nullptr, 0), Typed, static_cast<uInt>(Length + 4));
    std::uint8_t* Out = Png.data() + At + 8 + Length;
    for (int I = 0; I < 4; ++I) Out[I] = static_cast<std::uint8_t>(Crc >> (24 - 8 * I));
    At += 12 + Length;
  }
  return Png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::vector<std::uint8_t> Input = WithValidCrcs(Data, Size);
  TPngImage Png;
  if (!DecodePng(Input.data(), Input.size(), 1024, Png))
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
