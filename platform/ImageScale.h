// High-quality drawing of one straight-alpha 32-bit picture onto another (scaling,
// placing, turning), done by cairo with its best (cubic) filter.
#pragma once

#include <cstdint>

// Maps source coordinates to destination coordinates:
// x' = xx * x + xy * y + x0, y' = yx * x + yy * y + y0.
struct TAffine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// Pixels are 4 bytes each (blue, green, red, alpha; alpha not premultiplied), rows
// packed. The source rectangle, mapped by M, is drawn source-over onto Dst with bicubic
// filtering; beyond its edges the source is mirrored (so edge pixels are not darkened).
// Nothing is drawn when either picture is larger than cairo can hold (32767 pixels a side).
void DrawImageTransformed(const std::uint8_t* Src, int SrcWidth, int SrcHeight, std::uint8_t* Dst, int DstWidth,
                          int DstHeight, const TAffine& M);
