// The picture conversions the tray hosts depend on.
#include <gtest/gtest.h>

#include "platform/TrayPixmap.h"

namespace {

TTrayPixmap Make(int W, int H, std::vector<std::uint32_t> Pixels) { return TTrayPixmap{W, H, std::move(Pixels)}; }

TEST(TrayPixmap, BestPixmapIsTheSmallestAtLeastTheSizeElseTheLargest) {
  std::vector<TTrayPixmap> images = {Make(32, 32, std::vector<std::uint32_t>(32 * 32)),
                                     Make(16, 16, std::vector<std::uint32_t>(16 * 16)),
                                     Make(24, 24, std::vector<std::uint32_t>(24 * 24)),
                                     Make(64, 64, {})};  // malformed: never chosen
  EXPECT_EQ(BestPixmap(images, 16)->Width, 16);
  EXPECT_EQ(BestPixmap(images, 22)->Width, 24);
  EXPECT_EQ(BestPixmap(images, 48)->Width, 32);
  EXPECT_EQ(BestPixmap({}, 16), nullptr);
}

TEST(TrayPixmap, ShrinkingAveragesWithoutLettingTransparencyBleedColour) {
  // Opaque red beside fully transparent "white": the average keeps pure red at half alpha.
  TTrayPixmap p = ScalePixmap(Make(2, 1, {0xFFFF0000u, 0x00FFFFFFu}), 1, 1);
  ASSERT_EQ(p.Pixels.size(), 1u);
  EXPECT_EQ(p.Pixels[0], 0x80FF0000u);
  // Fractional coverage: 3 -> 2 weighs the middle pixel half into each side.
  TTrayPixmap q = ScalePixmap(Make(3, 1, {0xFF000000u, 0xFF0000FFu, 0xFF0000FFu}), 2, 1);
  EXPECT_EQ(q.Pixels[0], 0xFF000055u);
  EXPECT_EQ(q.Pixels[1], 0xFF0000FFu);
  // Enlarging repeats pixels: edges stay hard.
  TTrayPixmap r = ScalePixmap(Make(2, 1, {0xFF000000u, 0xFFFFFFFFu}), 4, 1);
  EXPECT_EQ(r.Pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST(TrayPixmap, AtSizeTakesAnExactImageThenTheRendererThenScalesAnImage) {
  std::vector<TTrayPixmap> images = {Make(1, 1, {0xFF00FF00u}), Make(2, 2, std::vector<std::uint32_t>(4, 0xFF0000FFu))};
  int renders = 0;
  auto render = [&renders](int Size) {
    ++renders;
    return Make(Size, Size, std::vector<std::uint32_t>(Size * Size, 0xFFFF0000u));
  };
  EXPECT_EQ(PixmapAtSize(images, render, 22).Pixels[0], 0xFFFF0000u);
  EXPECT_EQ(renders, 1);
  // A picture already made at the size asked for is not drawn again.
  EXPECT_EQ(PixmapAtSize(images, render, 2).Pixels[0], 0xFF0000FFu);
  EXPECT_EQ(renders, 1);
  auto refuse = [](int) { return TTrayPixmap{}; };
  TTrayPixmap p = PixmapAtSize(images, refuse, 22);
  EXPECT_EQ(p.Width, 22);
  EXPECT_EQ(p.Pixels[0], 0xFF0000FFu);  // the largest image, scaled
  EXPECT_TRUE(PixmapAtSize({}, {}, 22).IsEmpty());
}

TEST(TrayPixmap, NetworkOrderAndSizesByDpi) {
  EXPECT_EQ(PixmapToNetworkArgb(Make(1, 1, {0x11223344u})), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(SniIconSizes(96), (std::vector<int>{16, 22}));
  EXPECT_EQ(SniIconSizes(144), (std::vector<int>{24, 33}));
  EXPECT_EQ(SniIconSizes(0), (std::vector<int>{16, 22}));
}

}  // namespace
