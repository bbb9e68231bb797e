/*
 * Turns PNG bytes into 8-bit RGBA pixels and back through libspng. Decoding applies the size
 * limits before it reads the header, then checks the header, asks for the output size and decodes.
 * The caller's image is filled in only after all of that has succeeded. Encoding checks the pixel
 * count, then appends the finished PNG to the caller's vector.
 */
#include "platform/PngCodec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace {

struct TSpngFree {
  void operator()(spng_ctx* Ctx) const { spng_ctx_free(Ctx); }
};
using TSpngCtx = std::unique_ptr<spng_ctx, TSpngFree>;

// Bounds on what a file can make the decoder buffer for one chunk and for all kept
// chunks (the size limit may not exceed the cache limit).
constexpr std::size_t ChunkSizeLimit = 16u << 20;
constexpr std::size_t ChunkCacheLimit = 16u << 20;

}  // namespace

bool DecodePng(const std::uint8_t* Data, std::size_t Size, int MaxSide, TPngImage& Png) {
  TSpngCtx Ctx(spng_ctx_new(0));
  if (!Ctx || MaxSide <= 0)
    return false;
  // These limits must be in place before the header is read, since they bound the buffer allocated
  // further down: with MaxSide 1024 it is at most 1024 * 1024 * 4 bytes, 4 MiB.
  if (spng_set_png_buffer(Ctx.get(), Data, Size) || spng_set_image_limits(Ctx.get(), MaxSide, MaxSide) ||
      spng_set_chunk_limits(Ctx.get(), ChunkSizeLimit, ChunkCacheLimit))
    return false;
  spng_ihdr Ihdr{};
  if (spng_get_ihdr(Ctx.get(), &Ihdr))
    return false;
  if (Ihdr.width == 0 || Ihdr.height == 0 || Ihdr.width > std::uint32_t(MaxSide) || Ihdr.height > std::uint32_t(MaxSide))
    return false;
  std::size_t OutSize = 0;
  if (spng_decoded_image_size(Ctx.get(), SPNG_FMT_RGBA8, &OutSize))
    return false;
  std::vector<std::uint8_t> Rgba(OutSize);
  if (spng_decode_image(Ctx.get(), Rgba.data(), Rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return false;
  spng_trns Trns{};
  Png.Width = int(Ihdr.width);
  Png.Height = int(Ihdr.height);
  Png.ColorType = TPngColorType(Ihdr.color_type);
  Png.BitDepth = Ihdr.bit_depth;
  // True only when the file has a tRNS chunk; an alpha channel alone does not set it.
  Png.HasTransparency = spng_get_trns(Ctx.get(), &Trns) == 0;
  Png.Rgba = std::move(Rgba);
  return true;
}

bool EncodePng(const TPngImage& Png, std::vector<std::uint8_t>& Out) {
  // Four bytes per pixel: a 2 x 3 image must hold exactly 24.
  if (Png.Width <= 0 || Png.Height <= 0 || Png.Rgba.size() != std::size_t(Png.Width) * Png.Height * 4)
    return false;
  TSpngCtx Ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!Ctx || spng_set_option(Ctx.get(), SPNG_ENCODE_TO_BUFFER, 1))
    return false;
  spng_ihdr Ihdr{};
  Ihdr.width = std::uint32_t(Png.Width);
  Ihdr.height = std::uint32_t(Png.Height);
  Ihdr.bit_depth = 8;
  Ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(Ctx.get(), &Ihdr) ||
      spng_encode_image(Ctx.get(), Png.Rgba.data(), Png.Rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
    return false;
  std::size_t Len = 0;
  int Err = 0;
  // spng hands over a malloc'ed buffer that the context no longer frees.
  const std::unique_ptr<void, decltype(&std::free)> Buffer(spng_get_png_buffer(Ctx.get(), &Len, &Err), &std::free);
  const bool Ok = Buffer && !Err;
  if (Ok) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Buffer.get());
    Out.insert(Out.end(), Bytes, Bytes + Len);
  }
  return Ok;
}
