#include "resources/Resources.h"

#include <gtest/gtest.h>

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
    int opaque = 0;
    for (std::size_t i = 3; i < png.Rgba.size(); i += 4) opaque += png.Rgba[i] == 255;
    EXPECT_GT(opaque, 48 * 48 / 10) << name;
    EXPECT_EQ(png.Rgba[3], 0) << name << ": top-left corner";
    EXPECT_TRUE(FindResource(name, "RCDATA").empty()) << name << ": found under another type";
  }
}

}  // namespace
