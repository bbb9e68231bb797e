// Colour reduction of 24-bit pictures: an octree quantiser that picks at most N
// colours, and Floyd-Steinberg error diffusion onto a fixed palette.
#pragma once

#include <vector>

#include "imaging/ArgbBitmap.h"

// At most MaxColors opaque colours that represent Img well. A picture of at most
// MaxColors distinct colours gets exactly those (in order of first appearance);
// otherwise an octree of ColorBits levels is built and its least used branches at the
// deepest level are merged until few enough leaves remain; each leaf gives the average
// of its colours.
std::vector<TARGB> OctreeQuantize(const TBitmap24& Img, int MaxColors, int ColorBits = 6);

// Maps every pixel of Img to the nearest palette colour (squared RGB distance), passing
// the error on to the neighbours (7/16 right, 3/16 below left, 5/16 below, 1/16 below
// right). Returns one palette index per pixel, rows top first. Palette must not be empty.
std::vector<int> FloydSteinbergReduce(const TBitmap24& Img, const std::vector<TARGB>& Palette);
