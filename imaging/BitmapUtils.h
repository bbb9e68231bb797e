// Pixel helpers of the image library: placement rectangles, block copies, colour
// replacement, comparison, rotation, bit strings, and PNG <-> bitmap.
#pragma once

#include <string>

#include "imaging/ArgbBitmap.h"
#include "platform/PngCodec.h"

// The source size centred in the destination, offsets not below 0; no scaling.
TRect CenterRect(TSize Dest, TSize Source);
// The source scaled to fit the destination keeping its proportions, centred.
TRect FitRect(TSize Dest, TSize Source);
// R moved and cut so that it lies inside a Bounds-sized area starting at (0, 0).
TRect ClipRect(TSize Bounds, TRect R);

void BitmapTo24(const TArgbBitmap& Src, TBitmap24& Dest);
// Copies the block (X, Y, W, H), clipped to Dest, from Src to the same place in Dest.
void CopyBlock(const TArgbBitmap& Src, TArgbBitmap& Dest, int X, int Y, int W, int H);
// Replaces Bitmap by the part inside R when R's size differs; R must lie inside Bitmap.
void CropBitmap(TArgbBitmap& Bitmap, const TRect& R);
void ReplaceColor(TArgbBitmap& Bitmap, TARGB Key, TARGB Value);
bool CompareBitmaps(const TArgbBitmap& A, const TArgbBitmap& B);
// Turns the picture by Angle degrees about (X, Y) onto a same-size canvas cleared to
// transparent white; counter-clockwise when Left. Bicubic interpolation.
void RotateBitmap(TArgbBitmap& Bitmap, double Angle, double X, double Y, bool Left);

// "0"/"1" characters, most significant bit first.
std::string ByteToBits(std::uint8_t Value);
// The first 8 characters read as digits weighted 128 .. 1, summed modulo 256.
std::uint8_t BitsToByte(const std::string& Text);

// Fills Png (8-bit RGBA) from the bitmap; a PNG of another colour type is left alone.
void BitmapToPng(const TArgbBitmap& Bitmap, TPngImage& Png);
// The PNG's pixels with its transparency rules; Bitmap takes the PNG's size.
void PngToBitmap(const TPngImage& Png, TArgbBitmap& Bitmap);
