// Turning the composer's output into the pictures a tray icon shows.
#pragma once

#include <vector>

#include "imaging/ArgbBitmap.h"
#include "platform/Classes.h"
#include "platform/TrayPixmap.h"

// Every entry of an ICO stream, read from its start (the icon the composer made).
std::vector<TTrayPixmap> PixmapsFromIcoStream(TStream& Stream);

TTrayPixmap PixmapFromBitmap(const TArgbBitmap& Bitmap);

// The application's own icon, drawn at Size pixels.
TTrayPixmap ApplicationIconPixmap(int Size);
