#include "imaging/IcoIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "imaging/KxIcon.h"

namespace {

unsigned U16(const std::vector<std::uint8_t>& B, std::size_t At) { return B[At] | B[At + 1] << 8; }
std::uint32_t U32(const std::vector<std::uint8_t>& B, std::size_t At) { return U16(B, At) | U16(B, At + 2) << 16; }

// A picture whose pixels all differ, with transparent, partial and opaque alpha.
void Paint(TArgbBitmap& Bmp) {
  for (int Y = 0; Y < Bmp.Height(); ++Y)
    for (int X = 0; X < Bmp.Width(); ++X)
      Bmp.SetPixel(X, Y, MakeARGB(std::uint8_t((X * 37 + Y * 11) % 3 == 0 ? 0 : 40 + (X * 7 + Y) % 216),
                                  std::uint8_t(X * 9), std::uint8_t(Y * 13), std::uint8_t(X ^ Y)));
}

std::vector<std::uint8_t> Save(TKxIcon& Ico) {
  TMemoryStream S;
  EXPECT_TRUE(TIcoIO(false).SaveToStream(Ico, S));
  return S.Bytes();
}

}  // namespace

TEST(IcoWriter, TrayIcon16x16x32HasTheExactLayout) {
  TKxIcon Ico;
  ASSERT_EQ(Ico.InsertNewImage(16, 16, 32), 0);
  TArgbBitmap& Bmp = Ico.Images(0)->Bitmap();
  Paint(Bmp);
  const auto B = Save(Ico);
  ASSERT_EQ(B.size(), 1150u);
  // Header and directory entry.
  EXPECT_EQ(U16(B, 0), 0u);
  EXPECT_EQ(U16(B, 2), 1u);
  EXPECT_EQ(U16(B, 4), 1u);
  EXPECT_EQ(B[6], 16);
  EXPECT_EQ(B[7], 16);
  EXPECT_EQ(B[8], 0);
  EXPECT_EQ(B[9], 0);
  EXPECT_EQ(U16(B, 10), 1u);
  EXPECT_EQ(U16(B, 12), 32u);
  EXPECT_EQ(U32(B, 14), 1128u);
  EXPECT_EQ(U32(B, 18), 22u);
  // Bitmap header: 40, 16, 32, 1, 32, 0, 1088, 0, 0, 0, 0.
  const std::uint32_t Expected[] = {40, 16, 32, 1088, 0, 0, 0, 0};
  EXPECT_EQ(U32(B, 22), Expected[0]);
  EXPECT_EQ(U32(B, 26), Expected[1]);
  EXPECT_EQ(U32(B, 30), Expected[2]);
  EXPECT_EQ(U16(B, 34), 1u);
  EXPECT_EQ(U16(B, 36), 32u);
  EXPECT_EQ(U32(B, 38), 0u);
  for (int i = 3; i < 8; ++i)
    EXPECT_EQ(U32(B, 42 + 4 * (i - 3)), Expected[i]) << i;
  // Colour rows bottom-up, straight alpha; mask bit set where alpha is 0.
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      const std::size_t At = 62 + std::size_t(15 - Y) * 64 + std::size_t(X) * 4;
      const TRGBQuad Q = Bmp.Scanline(Y)[X];
      ASSERT_EQ((TRGBQuad{B[At], B[At + 1], B[At + 2], B[At + 3]}), Q) << X << "," << Y;
      const std::size_t MaskAt = 62 + 1024 + std::size_t(15 - Y) * 4 + std::size_t(X) / 8;
      ASSERT_EQ(bool(B[MaskAt] & (0x80 >> (X % 8))), Q.rgbReserved == 0) << X << "," << Y;
    }
  for (int Y = 0; Y < 16; ++Y)
    EXPECT_EQ(B[62 + 1024 + Y * 4 + 2] | B[62 + 1024 + Y * 4 + 3], 0) << "mask padding";
}
