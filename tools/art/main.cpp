// glowdock-art SVG SIZE PNG: draws SVG at SIZE x SIZE pixels into the PNG file.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PngCodec.h"
#include "platform/SvgDocument.h"

// Exit codes tell the outcomes apart: 2 for a wrong argument count or size, 1 for a failure to
// read, render or write, 0 for success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("Usage: glowdock-art SVG SIZE PNG\n", stderr);
    return 2;
  }
  // Text that is not a number gives 0 here, so the range check below rejects it too.
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "glowdock-art: bad size %s\n", argv[2]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The iterators read the stream's buffer without touching its state, so what shows up here is a
  // file that failed to open.
  if (!in && !in.eof()) {
    std::fprintf(stderr, "glowdock-art: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint32_t> pixels(std::size_t(size) * size);
  try {
    TSVGRootVCL doc;
    doc.Parse(text);
    // The root's own width and height would otherwise decide how much of SIZE it covers.
    if (ISVG root = doc.Root()) {
      root.SetWidth({100, dimPerc});
      root.SetHeight({100, dimPerc});
    }
    // The last argument is the row stride in bytes, four per pixel. A refusal is thrown so that it
    // shares the message and exit code of the parse errors.
    if (!doc.Render(pixels.data(), size, size, size * 4)) throw std::runtime_error("the renderer refused it");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glowdock-art: %s: %s\n", argv[1], e.what());
    return 1;
  }
  TPngImage png;
  png.Width = png.Height = size;
  png.Rgba.reserve(pixels.size() * 4);
  for (std::uint32_t p : pixels) {
    // Premultiplied ARGB to straight RGBA.
    const unsigned a = p >> 24;
    // Divides the alpha back out, rounding to nearest: v = 64 at a = 128 gives (16320 + 64) / 128
    // = 128. A fully transparent pixel gives 0, which also avoids dividing by zero.
    auto c = [&](int Shift) {
      const unsigned v = (p >> Shift) & 0xFF;
      return std::uint8_t(a ? (v * 255 + a / 2) / a : 0);
    };
    png.Rgba.insert(png.Rgba.end(), {c(16), c(8), c(0), std::uint8_t(a)});
  }
  std::vector<std::uint8_t> bytes;
  std::ofstream out(argv[3], std::ios::binary);
  if (!EncodePng(png, bytes) || !out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
    std::fprintf(stderr, "glowdock-art: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
