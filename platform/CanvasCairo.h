// Platform-side access to a canvas's cairo objects (forms present the surface to X).
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/Canvas.h"

cairo_t* CanvasCairo(TCanvas& Canvas);
cairo_surface_t* CanvasSurface(TCanvas& Canvas);
// A canvas drawing into Surface (referenced, not copied; the surface stays the caller's too).
std::unique_ptr<TCanvas> CanvasOnSurface(cairo_surface_t* Surface);
cairo_surface_t* BitmapSurface(const TGPBitmap& Bitmap);
