/*
 * Paints one image onto another through an affine transform, with cairo doing the resampling. The
 * callers' buffers hold straight-alpha pixels, four bytes each in rows without padding, so both
 * are first copied into premultiplied cairo surfaces. The source is drawn over the destination
 * copy, which is then converted back into the caller's buffer. Nothing is kept between calls.
 */
#include "platform/ImageScale.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Premultiply.h"
#include "platform/linux/CairoHandles.h"

namespace {

using TSurface = TCairoSurfacePtr;

// Straight-alpha pixels into a premultiplied cairo image surface.
TSurface ToSurface(const std::uint8_t* Pixels, int Width, int Height) {
  TSurface S(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height));
  // On failure cairo hands back an error surface, not null, so the status has to be asked.
  if (cairo_surface_status(S.get()) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  cairo_surface_flush(S.get());
  unsigned char* Data = cairo_image_surface_get_data(S.get());
  const int Stride = cairo_image_surface_get_stride(S.get());
  for (int Y = 0; Y < Height; ++Y) {
    // Widened before multiplying, so a large image does not overflow int; cairo's own rows step by
    // Stride instead.
    const std::uint8_t* In = Pixels + std::size_t(Y) * Width * 4;
    auto* Out = reinterpret_cast<std::uint32_t*>(Data + std::size_t(Y) * Stride);
    // Byte 3 is alpha and goes on top: bytes 10 20 30 80 (hex) give 0x80302010 before
    // premultiplying.
    for (int X = 0; X < Width; ++X, In += 4)
      Out[X] = Premultiply(std::uint32_t(In[3]) << 24 | std::uint32_t(In[2]) << 16 | std::uint32_t(In[1]) << 8 | In[0]);
  }
  // Cairo must be told that its pixels were written directly.
  cairo_surface_mark_dirty(S.get());
  return S;
}

void FromSurface(cairo_surface_t* S, std::uint8_t* Pixels, int Width, int Height) {
  // Finishes pending drawing before the memory is read.
  cairo_surface_flush(S);
  const unsigned char* Data = cairo_image_surface_get_data(S);
  const int Stride = cairo_image_surface_get_stride(S);
  for (int Y = 0; Y < Height; ++Y) {
    const auto* In = reinterpret_cast<const std::uint32_t*>(Data + std::size_t(Y) * Stride);
    std::uint8_t* Out = Pixels + std::size_t(Y) * Width * 4;
    for (int X = 0; X < Width; ++X, Out += 4) {
      const std::uint32_t P = Unpremultiply(In[X]);
      Out[0] = std::uint8_t(P);
      Out[1] = std::uint8_t(P >> 8);
      Out[2] = std::uint8_t(P >> 16);
      Out[3] = std::uint8_t(P >> 24);
    }
  }
}

}  // namespace

void DrawImageTransformed(const std::uint8_t* Src, int SrcWidth, int SrcHeight, std::uint8_t* Dst, int DstWidth,
                          int DstHeight, const TAffine& M) {
  if (SrcWidth <= 0 || SrcHeight <= 0 || DstWidth <= 0 || DstHeight <= 0)
    return;
  TSurface Source = ToSurface(Src, SrcWidth, SrcHeight);
  TSurface Dest = ToSurface(Dst, DstWidth, DstHeight);
  if (!Source || !Dest)
    return;  // a size cairo cannot hold
  TCairoPtr Cr(cairo_create(Dest.get()));
  cairo_matrix_t Matrix;
  cairo_matrix_init(&Matrix, M.xx, M.yx, M.xy, M.yy, M.x0, M.y0);
  cairo_transform(Cr.get(), &Matrix);
  TCairoPatternPtr Pattern(cairo_pattern_create_for_surface(Source.get()));
  // Near the edges the filter samples beyond the image; mirrored pixels keep the border from
  // fading into transparency.
  cairo_pattern_set_extend(Pattern.get(), CAIRO_EXTEND_REFLECT);
  cairo_pattern_set_filter(Pattern.get(), CAIRO_FILTER_BEST);
  cairo_set_source(Cr.get(), Pattern.get());
  // The rectangle is in source coordinates, so the transform shapes it too and the mirrored copies
  // outside it are not painted.
  cairo_rectangle(Cr.get(), 0, 0, SrcWidth, SrcHeight);
  cairo_fill(Cr.get());
  Cr.reset();
  FromSurface(Dest.get(), Dst, DstWidth, DstHeight);
}
