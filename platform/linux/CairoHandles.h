// Owners of cairo's reference-counted objects.
#pragma once

#include <cairo.h>

#include <memory>

// Each overload gives up one reference, so the object lives on while cairo or other code holds
// another, as a context does for its target surface. unique_ptr skips the call for null.
struct TCairoDestroy {
  void operator()(cairo_t* P) const { cairo_destroy(P); }
  void operator()(cairo_surface_t* P) const { cairo_surface_destroy(P); }
  void operator()(cairo_pattern_t* P) const { cairo_pattern_destroy(P); }
  void operator()(cairo_font_options_t* P) const { cairo_font_options_destroy(P); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TCairoDestroy>;
using TCairoSurfacePtr = std::unique_ptr<cairo_surface_t, TCairoDestroy>;
using TCairoPatternPtr = std::unique_ptr<cairo_pattern_t, TCairoDestroy>;
using TCairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, TCairoDestroy>;
