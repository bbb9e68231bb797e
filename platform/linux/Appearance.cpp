/*
 * Decodes a picture file with gdk-pixbuf and repacks its bytes into one ARGB word per pixel, alpha
 * in the top byte. On failure Image is left as the caller passed it.
 */
#include "platform/Appearance.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include "platform/linux/GLibHandles.h"

bool IAppearanceSource::LoadImageFile(const std::string& FileName, TArgbPixels& Image) {
  GError* error = nullptr;
  const TGObjectPtr<GdkPixbuf> owner(gdk_pixbuf_new_from_file(FileName.c_str(), &error));
  GdkPixbuf* pixbuf = owner.get();
  if (!pixbuf) {
    // The caller answers "not a picture"; say why for whoever looks.
    LogGError(TLogLevel::llDebug, error, "Loading the picture %s", FileName.c_str());
    return false;
  }
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // The copy loop reads one byte per channel in R, G, B order, so other layouts are turned down
  // before Image is touched.
  const bool ok = gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
                  gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && (channels == 3 || channels == 4);
  if (ok) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* data = gdk_pixbuf_read_pixels(pixbuf);
    Image.Width = w;
    Image.Height = h;
    Image.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint32_t* out = Image.Pixels.data();
    for (int y = 0; y < h; ++y) {
      // Rows may be padded, so each starts at a multiple of the stride, not of w * channels.
      const guint8* p = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
      for (int x = 0; x < w; ++x, p += channels) {
        const std::uint32_t a = channels == 4 ? p[3] : 255u;
        *out++ = a << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
      }
    }
  }
  return ok;
}
