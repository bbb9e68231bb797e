#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/PngCodec.h"

namespace {

TEST(Resources, SettingsWindowPicturesAreEmbeddedPngsDrawnFromTheArtwork) {
  for (const char* name : {"GENERAL", "BATTERY", "TOGGLEKEYS", "ABOUT", "LOGO"}) {
    const std::string_view data = FindResource(name, "PNGDATA");
    ASSERT_FALSE(data.empty()) << name;
    TPngImage png;
    ASSERT_TRUE(DecodePng(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), 1024, png)) << name;
    EXPECT_EQ(png.Width, 48) << name;
    EXPECT_EQ(png.Height, 48) << name;
    // A drawing, not an empty or a filled square: opaque ink and transparent corners.
    int opaque = 0, right = 0, bottom = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (png.Rgba[(std::size_t(y) * 48 + x) * 4 + 3] == 255) {
          ++opaque;
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    EXPECT_GT(opaque, 48 * 48 / 10) << name;
    EXPECT_EQ(png.Rgba[3], 0) << name << ": top-left corner";
    // The whole drawing fills the square, whatever size the artwork declares, and is not
    // cut off at its right or bottom edge.
    EXPECT_GE(std::max(right, bottom), 38) << name;
    EXPECT_LT(right, 47) << name;
    EXPECT_LT(bottom, 47) << name;
    EXPECT_TRUE(FindResource(name, "RCDATA").empty()) << name << ": found under another type";
  }
}

}  // namespace
