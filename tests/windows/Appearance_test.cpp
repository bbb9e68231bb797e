#include "platform/Appearance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& B, unsigned V) {
  B.push_back(std::uint8_t(V));
  B.push_back(std::uint8_t(V >> 8));
}
void Put32(std::vector<std::uint8_t>& B, std::uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

// A 2 x 2 24-bit BMP, rows bottom-up as the format has them, without a file name
// extension (like Windows' transcoded wallpaper).
std::string WriteBmp() {
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, 14 + 40 + 16);
  Put32(b, 0);
  Put32(b, 14 + 40);
  Put32(b, 40);
  Put32(b, 2);
  Put32(b, 2);
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // Bottom row: blue, white; top row: red, green. Each row padded to 4 bytes.
  for (std::uint8_t v : {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}) b.push_back(v);
  for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0}) b.push_back(v);
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string name = std::string(tmp) + "glowdock-picture-" + std::to_string(GetCurrentProcessId());
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return name;
}

TEST(Appearance, PicturesDecodeToArgbRowsTopDown) {
  const std::string name = WriteBmp();
  TArgbPixels image;
  ASSERT_TRUE(IAppearanceSource::LoadImageFile(name, image));
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
  std::remove(name.c_str());

  EXPECT_FALSE(IAppearanceSource::LoadImageFile(name, image));  // gone
  std::ofstream(name) << "not a picture";
  EXPECT_FALSE(IAppearanceSource::LoadImageFile(name, image));
  std::remove(name.c_str());
}

}  // namespace
