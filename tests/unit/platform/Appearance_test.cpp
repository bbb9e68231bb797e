/*
 * Decodes small reference pictures from the test data folder, compares sizes and 0xAARRGGBB pixels
 * exactly, and checks that a missing file and a text file both fail and leave the output empty.
 */
#include <gtest/gtest.h>

#include "platform/Appearance.h"

TEST(IAppearanceSource, LoadImageFile) {
  TArgbPixels png;
  ASSERT_TRUE(IAppearanceSource::LoadImageFile(GLOWDOCK_TEST_DATA "/Appearance_2x1.png", png));
  EXPECT_EQ(png.Width, 2);
  EXPECT_EQ(png.Height, 1);
  // Blue stays at 0xFF under alpha 0x7F; premultiplied storage would give 0x7F00007F.
  EXPECT_EQ(png.Pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0x7F0000FF}));  // straight alpha

  TArgbPixels jpeg;  // no alpha channel: opaque
  ASSERT_TRUE(IAppearanceSource::LoadImageFile(GLOWDOCK_TEST_DATA "/Appearance_3x2.jpg", jpeg));
  EXPECT_EQ(jpeg.Pixels, std::vector<std::uint32_t>(6, 0xFF336799));

  TArgbPixels none;
  EXPECT_FALSE(IAppearanceSource::LoadImageFile(GLOWDOCK_TEST_DATA "/missing.png", none));
  EXPECT_FALSE(IAppearanceSource::LoadImageFile(std::string(GLOWDOCK_SOURCE_DIR) + "/CMakeLists.txt", none));  // not a picture
  EXPECT_TRUE(none.Pixels.empty());
}
