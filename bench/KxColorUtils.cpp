// The cost of the backdrop's wallpaper colour: decoding a 4K picture and averaging it.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <string>

#include "monitors/KxColorUtils.h"
#include "platform/Appearance.h"

namespace {

constexpr int W = 3840, H = 2160;

TArgbPixels Picture(std::uint32_t First, std::uint32_t Second) {
  TArgbPixels image{W, H, std::vector<std::uint32_t>(std::size_t(W) * H, First)};
  // Every third pixel gets the second colour. The width is a multiple of 3, so these pixels form
  // vertical stripes at columns 0, 3, 6 and so on.
  for (std::size_t i = 0; i < image.Pixels.size(); i += 3) image.Pixels[i] = Second;
  return image;
}

void BM_WallpaperAverage(benchmark::State& State) {
  // Made before the timed loop, so that filling 8,294,400 pixels does not count.
  const TArgbPixels image = Picture(0xFF336699, 0xFF000000);
  for (auto _ : State) benchmark::DoNotOptimize(WallpaperAverageColor(image));
  State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_WallpaperAverage)->Unit(benchmark::kMillisecond);

// Nothing counts: the 3 x 3 path on top of the full scan.
void BM_WallpaperAverageDark(benchmark::State& State) {
  const TArgbPixels image = Picture(0xFF000000, 0xFF020202);
  for (auto _ : State) benchmark::DoNotOptimize(WallpaperAverageColor(image));
  State.SetItemsProcessed(State.iterations() * W * H);
}
BENCHMARK(BM_WallpaperAverageDark)->Unit(benchmark::kMillisecond);

void BM_LoadJpeg4K(benchmark::State& State) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, W, H);
  // The fill colour is RGBA here, with the opaque alpha last, unlike the ARGB values above.
  gdk_pixbuf_fill(pixbuf, 0x336699FF);
  gchar* file = nullptr;
  const int fd = g_file_open_tmp("wallpaper-XXXXXX.jpg", &file, nullptr);
  // Only the name is needed from here on; the save opens the file again by itself.
  if (fd >= 0) close(fd);
  // The test of fd comes first because file is still null when no temporary file could be made.
  const bool saved = fd >= 0 && gdk_pixbuf_save(pixbuf, file, "jpeg", nullptr, "quality", "90", nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    State.SkipWithError("cannot write the test picture");
  } else {
    TArgbPixels image;
    // The same image object takes each decode, so its storage can be reused between rounds.
    for (auto _ : State) benchmark::DoNotOptimize(IAppearanceSource::LoadImageFile(file, image));
    State.SetItemsProcessed(State.iterations() * W * H);
  }
  // Runs after a failed save as well, since the temporary file exists by then.
  if (file) g_unlink(file);
  g_free(file);
}
BENCHMARK(BM_LoadJpeg4K)->Unit(benchmark::kMillisecond);

}  // namespace
