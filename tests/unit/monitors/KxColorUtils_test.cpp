/*
 * Checks the colour helpers: blending, conversion between word layouts and HLS, and the accent,
 * wallpaper and backdrop colours derived from desktop settings. Pure functions are tested with
 * tables of inputs and results. The desktop tests install a fake source that the helpers query,
 * change its fields and call again, so a result must follow the current settings. Two word layouts
 * occur side by side, one with red in the low byte and one with red in bits 16 to 23, and mixing
 * them swaps red and blue.
 */
#include <gtest/gtest.h>

#include <memory>

#include "monitors/KxColorUtils.h"
#include "platform/Appearance.h"

namespace {

// Red is in the low byte and the top byte is 0: the layout the accent and backdrop functions
// return.
constexpr std::uint32_t Rgb(int R, int G, int B) { return std::uint32_t(R) | std::uint32_t(G) << 8 | std::uint32_t(B) << 16; }
// Red is in bits 16 to 23 and alpha is 255: the layout for desktop settings, pictures and the
// Adjust functions' input.
constexpr std::uint32_t Argb(int R, int G, int B) { return 0xFF000000u | std::uint32_t(R) << 16 | std::uint32_t(G) << 8 | std::uint32_t(B); }

struct TFakeAppearance : IAppearanceSource {
  std::optional<std::uint32_t> Accent;
  bool Auto = false;
  std::optional<TDesktopBackground> Background;
  TArgbPixels Picture;
  bool PictureReadable = true;
  int PictureLoads = 0;

  TColorScheme SystemColorScheme() override { return TColorScheme::csNoPreference; }
  TColorScheme AppsColorScheme() override { return TColorScheme::csNoPreference; }
  bool SetColorScheme(TColorScheme) override { return false; }
  bool TransparencyEnabled() override { return false; }
  std::optional<std::uint32_t> AccentColor() override { return Accent; }
  bool AutoColorization() override { return Auto; }
  std::optional<TDesktopBackground> DesktopBackground() override { return Background; }
  // The load is counted before it can fail, so a count of 0 proves that no attempt was made.
  // Background must be set when this is called, since its file name is compared with the one asked
  // for.
  bool LoadPicture(const std::string& FileName, TArgbPixels& Image) override {
    ++PictureLoads;
    if (!PictureReadable || Background->PictureFile != FileName) return false;
    Image = Picture;
    return true;
  }
};

// Installs a fake desktop for one test.
class KxColorUtilsDesktop : public ::testing::Test {
protected:
  // The raw pointer is taken before the move, because the test goes on changing the fake after the
  // source is handed over. The earlier source is kept so that TearDown can put it back for other
  // tests.
  void SetUp() override {
    auto fake = std::make_unique<TFakeAppearance>();
    Desktop = fake.get();
    FPrevious = Appearance::SetSource(std::move(fake));
  }
  void TearDown() override { Appearance::SetSource(std::move(FPrevious)); }

  static TArgbPixels Filled(int W, int H, std::uint32_t C) {
    return {W, H, std::vector<std::uint32_t>(std::size_t(W) * H, C)};
  }
  // The background colour differs from the pictures used here, so a result taken from the wrong
  // setting would show.
  void ShowPicture(TArgbPixels Image) {
    Desktop->Background = TDesktopBackground{"/wallpaper.jpg", Argb(1, 2, 3)};
    Desktop->Picture = std::move(Image);
  }

  TFakeAppearance* Desktop = nullptr;

private:
  std::unique_ptr<IAppearanceSource> FPrevious;
};

}  // namespace

TEST(KxColorUtils, BlendColors) {
  struct Case {
    std::uint32_t Back, Fore, Want;
  } cases[] = {
      {0x00000000, 0xFF123456, 0xFF123456},  // opaque over transparent: Fore
      {0x00ABCDEF, 0xFF123456, 0xFF123456},
      {0xFF123456, 0x00ABCDEF, 0xFF123456},  // transparent over opaque: Back
      {0x00123456, 0x00ABCDEF, 0x00000000},  // both transparent: 0
      {0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},  // half black over white, truncated
      {0x80FF0000, 0x800000FF, 0xC05500AA},  // Db = 64: (255*64)/192 = 85, (255*128)/192 = 170
  };
  // In the last case the back keeps a weight of 64 beside the fore's 128, so the resulting alpha
  // is 192, or 0xC0. Dividing by that sum keeps the colour from being darkened by the missing
  // alpha.
  for (const auto& c : cases) EXPECT_EQ(BlendColors(c.Back, c.Fore), c.Want) << std::hex << c.Back << " " << c.Fore;
}

TEST(KxColorUtils, WordLayoutsAndHex) {
  EXPECT_EQ(ARGBToRGB(0x80112233), 0x00332211u);
  EXPECT_EQ(RGBToARGB(0x00332211), 0xFF112233u);
  // The round trip restores the channel order but not the alpha: 0 comes back as 255.
  EXPECT_EQ(RGBToARGB(ARGBToRGB(0x00ABCDEF)), 0xFFABCDEFu);
  EXPECT_EQ(ColorToHex("#", 0xFF00FF00), "#00ff00");
  EXPECT_EQ(ColorToHex("", 0x12ABCDEF), "abcdef");  // alpha ignored, lower case
}

TEST(KxColorUtils, HLSConversions) {
  struct Case {
    TRGBValues Rgb;
    THLS Hls;
    TRGBValues Back;  // HLSToRGB(Hls): hue goes in as 359ths and back as 360ths
  } cases[] = {
      {{255, 0, 0}, {0, 128, 255}, {255, 1, 1}},
      {{0, 255, 0}, {120, 128, 255}, {1, 255, 1}},
      {{0, 0, 255}, {239, 128, 255}, {1, 5, 255}},
      {{58, 58, 58}, {0, 58, 0}, {58, 58, 58}},
      {{5, 0, 0}, {0, 2, 255}, {4, 0, 0}},  // lightness 2.5 rounds to even
      {{41, 131, 204}, {206, 122, 170}, {41, 133, 203}},
  };
  // The way back is not exact. Pure red has lightness 127.5, which rounds to the even 128, and
  // 2*128 - 255 = 1 is what green and blue return as. Blue's hue of 240 degrees is stored as 239,
  // which lifts green to 5.
  for (const auto& c : cases) {
    EXPECT_EQ(RGBToHLS(c.Rgb.R, c.Rgb.G, c.Rgb.B), c.Hls) << c.Rgb.R << "," << c.Rgb.G << "," << c.Rgb.B;
    EXPECT_EQ(HLSToRGB(c.Hls.H, c.Hls.L, c.Hls.S), c.Back) << c.Hls.H;
  }
  EXPECT_EQ(HLSToRGB(0, 255, 255), (TRGBValues{255, 255, 255}));
  EXPECT_EQ(HLSToRGB(0, 0, 255), (TRGBValues{0, 0, 0}));
}

TEST_F(KxColorUtilsDesktop, AccentColours) {
  struct Case {
    std::optional<std::uint32_t> Accent;
    bool Auto;
    std::uint32_t Dark, Light, TextDark, TextLight;
  } cases[] = {
      // No accent from the desktop: red 41, green 131, blue 204.
      {std::nullopt, false, Rgb(67, 152, 217), Rgb(36, 117, 178), Rgb(92, 166, 222), Rgb(24, 78, 120)},
      {Argb(41, 131, 204), false, Rgb(67, 152, 217), Rgb(36, 117, 178), Rgb(92, 166, 222), Rgb(24, 78, 120)},
      {std::nullopt, true, Rgb(109, 192, 255), Rgb(0, 79, 140), Rgb(129, 200, 255), Rgb(0, 69, 122)},
      // The grey 58 stands for 0, 90, 158.
      {Argb(58, 58, 58), false, Rgb(0, 115, 198), AdjustAccentColor(false, Argb(0, 90, 158)),
       AdjustAccentTextColor(true, Argb(0, 90, 158)), AdjustAccentTextColor(false, Argb(0, 90, 158))},
      // Lightness 250 + 20 is clamped to white.
      {Argb(255, 245, 245), false, Rgb(255, 255, 255), AdjustAccentColor(false, Argb(255, 245, 245)),
       Rgb(255, 255, 255), AdjustAccentTextColor(false, Argb(255, 245, 245))},
  };
  for (const auto& c : cases) {
    // The fake is changed between rows without being installed again, so the helpers must read the
    // settings on each call.
    Desktop->Accent = c.Accent;
    Desktop->Auto = c.Auto;
    SCOPED_TRACE(std::to_string(c.Accent.value_or(0)) + (c.Auto ? " auto" : ""));
    EXPECT_EQ(GetAccentColor(true), c.Dark);
    EXPECT_EQ(GetAccentColor(false), c.Light);
    EXPECT_EQ(GetAccentTextColor(true), c.TextDark);
    EXPECT_EQ(GetAccentTextColor(false), c.TextLight);
  }
  // The Adjust functions take an ARGB word (red in bits 16..23) and ignore colourisation.
  Desktop->Accent.reset();
  Desktop->Auto = false;
  // 0x002983CC is 41, 131, 204, the colour used when the desktop gives no accent. Its alpha is 0
  // here and 255 in the next check, so alpha must not matter.
  EXPECT_EQ(AdjustAccentColor(true, 0x002983CC), GetAccentColor(true));
  EXPECT_EQ(AdjustAccentTextColor(false, 0xFF2983CC), GetAccentTextColor(false));
  // The replacement of grey 58 also applies to a colour passed in directly, not just to one read
  // from the desktop.
  EXPECT_EQ(AdjustAccentColor(false, Argb(58, 58, 58)), AdjustAccentColor(false, Argb(0, 90, 158)));
}

TEST_F(KxColorUtilsDesktop, DesktopSolidColor) {
  // The start value shows that a refused call leaves the caller's variable alone.
  std::uint32_t c = 0x12345678;
  Desktop->Background.reset();  // a desktop without background settings tells nothing
  EXPECT_FALSE(GetDesktopSolidColor(c));
  EXPECT_EQ(c, 0x12345678u);
  Desktop->Background = TDesktopBackground{"/pic.png", Argb(1, 2, 3)};
  // A picture is set, so the call refuses although a colour is present too.
  EXPECT_FALSE(GetDesktopSolidColor(c));
  Desktop->Background = TDesktopBackground{"", Argb(1, 2, 3)};
  EXPECT_TRUE(GetDesktopSolidColor(c));
  EXPECT_EQ(c, Argb(1, 2, 3));
  Desktop->Background = TDesktopBackground{"", std::nullopt};  // no readable colour: 45 125 154
  EXPECT_TRUE(GetDesktopSolidColor(c));
  EXPECT_EQ(c, Argb(45, 125, 154));
}

TEST_F(KxColorUtilsDesktop, WallpaperColorNeedsAReadablePicture) {
  std::uint32_t c = 7;
  Desktop->Background = TDesktopBackground{"", Argb(1, 2, 3)};
  EXPECT_FALSE(GetWallpaperColor(c));
  // Without a picture the call must give up before it tries to load one.
  EXPECT_EQ(Desktop->PictureLoads, 0);
  ShowPicture(Filled(2, 2, Argb(100, 150, 200)));
  Desktop->PictureReadable = false;
  EXPECT_FALSE(GetWallpaperColor(c));
  EXPECT_EQ(c, 7u);
  Desktop->PictureReadable = true;
  EXPECT_TRUE(GetWallpaperColor(c));
  EXPECT_EQ(c, Argb(100, 150, 200));
}

TEST(KxColorUtils, WallpaperAverage) {
  // Only the first two pixels of the first picture count, giving (100 + 110) / 2 = 105 for red. In
  // the second, (10 + 245) / 2 = 127.5 is cut to 127.
  const std::uint32_t black = Argb(0, 0, 0), white = Argb(255, 255, 255);
  // Near-black (Y < 10) and near-white (Y > 245) pixels do not count.
  EXPECT_EQ(WallpaperAverageColor({3, 2, {Argb(100, 150, 200), Argb(110, 160, 210), black, white, Argb(9, 9, 9),
                                          Argb(246, 246, 246)}}),
            Argb(105, 155, 205));
  // Luminance bounds are inclusive: 10 and 245 count.
  EXPECT_EQ(WallpaperAverageColor({2, 1, {Argb(10, 10, 10), Argb(245, 245, 245)}}), Argb(127, 127, 127));
  // One counted pixel among excluded ones.
  EXPECT_EQ(WallpaperAverageColor({2, 1, {Argb(90, 60, 30), black}}), Argb(90, 60, 30));

  // Nothing counted: the centre of a 3 x 3 scaling, saturation doubled.
  EXPECT_EQ(WallpaperAverageColor({3, 3, std::vector<std::uint32_t>(9, black)}), black);
  EXPECT_EQ(WallpaperAverageColor({3, 3, std::vector<std::uint32_t>(9, white)}), white);
  // All these pixels are too dark to count, so the fallback is used. The red block fills the
  // middle third both ways and becomes the centre of the 3 x 3 scaling; blue in the result would
  // mean that the surround was sampled.
  TArgbPixels dark{9, 9, std::vector<std::uint32_t>(81, Argb(0, 0, 8))};
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) dark.Pixels[y * 9 + x] = Argb(8, 0, 0);
  // red 8 * (2 - 0.3086) = 13.5; green and blue 8 * -0.3086, clamped to 0
  EXPECT_EQ(WallpaperAverageColor(dark), Argb(14, 0, 0));
  // Pictures smaller than 3 x 3 still have a centre.
  EXPECT_EQ(WallpaperAverageColor({1, 1, {Argb(8, 0, 0)}}), Argb(14, 0, 0));
  // Sizes that do not match the pixels are not read past.
  EXPECT_EQ(WallpaperAverageColor({5, 5, {Argb(8, 0, 0)}}), black);
  EXPECT_EQ(WallpaperAverageColor({0, 0, {}}), black);
}

TEST_F(KxColorUtilsDesktop, BackdropColor) {
  const std::uint32_t colorA = Argb(32, 32, 32), colorB = Argb(243, 243, 243);
  // Solid desktop colour, blended with the base at 240/255.
  Desktop->Background = TDesktopBackground{"", Argb(45, 125, 154)};
  // Red is 243*240/255 + 45*15/255, about 228.7 + 2.6, so 231: the base covers the desktop colour
  // and lets only 15/255 of it through.
  EXPECT_EQ(GetBackdropColor(false, false, colorA, colorB), Rgb(231, 236, 238));
  EXPECT_EQ(GetBackdropColor(true, true, colorA, colorB), Rgb(22, 30, 33));  // opacity 230, base 20

  // Wallpaper: untinted as it is; tinted recoloured (saturation 255, lightness 192 / 76).
  ShowPicture(Filled(4, 4, Argb(100, 150, 200)));
  // At lightness 192 and full saturation the blue channel reaches 255. Its share is 255*25/255 =
  // 25, and the base adds 20*230/255, about 18, which gives 43.
  EXPECT_EQ(GetBackdropColor(true, true, colorA, colorB), Rgb(31, 37, 43));
  EXPECT_EQ(GetBackdropColor(false, true, colorA, colorB), Rgb(240, 245, 249));
  // A black wallpaper is not recoloured.
  ShowPicture(Filled(4, 4, Argb(0, 0, 0)));
  // Black contributes nothing, so just the base remains: 20*230/255 is about 18.
  EXPECT_EQ(GetBackdropColor(true, true, colorA, colorB), Rgb(18, 18, 18));

  // Neither: ColorB when dark, ColorA when light.
  Desktop->PictureReadable = false;
  // The fallback is the opposite shade, blended like a desktop colour: 32*240/255 + 243*15/255 is
  // about 30.1 + 14.3, so 44.
  EXPECT_EQ(GetBackdropColor(true, false, colorA, colorB), Rgb(44, 44, 44));
  Desktop->Background.reset();
  // No background settings at all lead to the same fallback as an unreadable picture: 243*240/255
  // + 32*15/255 is about 230.6, rounded to 231.
  EXPECT_EQ(GetBackdropColor(false, false, colorA, colorB), Rgb(231, 231, 231));
}
