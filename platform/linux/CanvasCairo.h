// The cairo side of a canvas: the state behind TCanvas and TGPBitmap (drawing in
// platform/linux/CanvasCairo.cpp, text through Pango in platform/linux/CanvasText.cpp),
// and access to a canvas's cairo objects (forms present the surface to X).
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/FontSetup.h"
#include "platform/linux/CairoHandles.h"
#include "platform/linux/GLibHandles.h"

// The canvas keeps ownership. Resize destroys the context, so don't hold the pointer across it.
cairo_t* CanvasCairo(TCanvas& Canvas);
cairo_surface_t* CanvasSurface(TCanvas& Canvas);
// A canvas drawing into Surface (referenced, not copied; the surface stays the caller's too).
std::unique_ptr<TCanvas> CanvasOnSurface(cairo_surface_t* Surface);
cairo_surface_t* BitmapSurface(const TGPBitmap& Bitmap);

// Takes straight, not premultiplied, ARGB. For example 0x80FF0000 gives red 1.0 and alpha 128/255,
// about 0.5.
inline void SetSourceARGB(cairo_t* Cr, TARGB C) {
  cairo_set_source_rgba(Cr, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, (C & 0xFF) / 255.0,
                        (C >> 24) / 255.0);
}

inline cairo_matrix_t CairoMatrix(const TGPMatrix& M) {
  cairo_matrix_t C;
  // cairo takes the elements in the same order: x' = M11 * x + M21 * y + DX and y' = M12 * x + M22
  // * y + DY.
  cairo_matrix_init(&C, M.M11, M.M12, M.M21, M.M22, M.DX, M.DY);
  return C;
}

// How far user space shifts so that cairo's pixel centres (at +0.5) land where Mode puts
// them: 0.5 for None/Default/HighSpeed, 0 for Half/HighQuality.
inline double PixelOffsetShift(TPixelOffsetMode Mode) {
  switch (Mode) {
    case TPixelOffsetMode::Default:
    case TPixelOffsetMode::HighSpeed:
    case TPixelOffsetMode::None: return 0.5;
    case TPixelOffsetMode::HighQuality:
    case TPixelOffsetMode::Half: break;
  }
  return 0;
}

// The drawing settings that Save and Restore carry alongside cairo's own state. Changing a field
// alone does nothing to cairo: ApplyMatrix or ApplyAntialias must follow for the fields they read.
struct TCanvasModes {
  TSmoothingMode Smoothing = TSmoothingMode::Default;
  TPixelOffsetMode PixelOffset = TPixelOffsetMode::Default;
  TInterpolationMode Interpolation = TInterpolationMode::Default;
  TGPMatrix World;
};

// Ties one cairo context to its surface, its Pango layouts and the mode and viewport stacks. The
// Apply methods derive cairo's state from Modes and Viewports, while the Set and Build methods
// prepare the source, stroke settings and path for the next fill or stroke.
struct TCanvasImpl {
  TCairoSurfacePtr Surface;
  TCairoPtr Cr;
  // Whether Resize may replace the surface. Either way Surface holds one reference that it must
  // release.
  bool Owned = true;
  TGObjectPtr<PangoContext> Context;
  TGObjectPtr<PangoLayout> Layout;
  TGObjectPtr<PangoContext> RunContext;  // text runs: unhinted outlines, as vector drawings want
  // Stays null until PrepareRun first needs it.
  TGObjectPtr<PangoLayout> RunLayout;
  TCanvasModes Modes;
  // Grows and shrinks together with cairo's save stack in Save, Restore and PushViewport. Helpers
  // that call cairo_save directly must balance it themselves.
  std::vector<TCanvasModes> Saved;
  struct TViewport {
    TRect Device;  // clip in device pixels (intersected with the outer viewports)
    // The viewport's unclipped top left corner in device pixels, where its coordinates 0,0 lie.
    TPoint Origin;
  };
  std::vector<TViewport> Viewports;
  std::map<std::pair<std::string, TFontStyles>, double> CellRatio;  // em / (ascent + descent)
  // Borrowed from the cache in FontDescription, whose entries are never freed, so equal pointers
  // mean the same font. Together with the next two fields it tells PrepareLayout what Layout
  // already holds.
  PangoFontDescription* LastDesc = nullptr;
  TFontStyles LastStyle = 0;
  std::string LastText;

  explicit TCanvasImpl(cairo_surface_t* S, bool Own) : Surface(S), Owned(Own) {
    // An owned surface arrives with a reference to take over; a shared one needs a reference of
    // its own, since Done releases one in both cases.
    if (!Own) cairo_surface_reference(S);
    Init();
  }
  ~TCanvasImpl() { Done(); }

  // Needs Surface to be set already. Serves both the constructor and Resize, so it also resets
  // whatever a previous context left behind.
  void Init() {
    EnsureFontSetup();  // the process's font configuration precedes the first Pango context
    Cr.reset(cairo_create(Surface.get()));
    cairo_set_fill_rule(Cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    Context.reset(pango_cairo_create_context(Cr.get()));
    TCairoFontOptionsPtr Fo(cairo_font_options_create());
    cairo_font_options_set_antialias(Fo.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Fo.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(Fo.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(Context.get(), Fo.get());
    pango_cairo_context_set_resolution(Context.get(), 96);
    Layout.reset(pango_layout_new(Context.get()));
    pango_layout_set_wrap(Layout.get(), PANGO_WRAP_WORD);
    // The new layout has no font or text yet; a stale match here would make PrepareLayout skip
    // setting them.
    LastDesc = nullptr;
    LastText.clear();
    Modes = {};
    Saved.clear();
    Viewports.clear();
    ApplyMatrix();
    ApplyAntialias();
  }

  // The layout depends on the context, the context on the cairo context, and that on the surface.
  void Done() {
    RunLayout.reset();
    // PrepareRun builds the run objects again on demand, so Init doesn't have to.
    RunContext.reset();
    Layout.reset();
    Context.reset();
    Cr.reset();
    Surface.reset();
  }

  TPoint Origin() const { return Viewports.empty() ? TPoint{0, 0} : Viewports.back().Origin; }

  // cairo's pixel centres lie at +0.5; shift user space to put them where the mode says.
  void ApplyMatrix() {
    TPoint O = Origin();
    double H = PixelOffsetShift(Modes.PixelOffset);
    // The world transform comes first, then the origin and shift in device pixels, so scaling
    // never enlarges the half pixel. With scale 2, origin 10 and the default mode, x = 3 lands at
    // 6 + 10.5 = 16.5.
    cairo_matrix_t M = CairoMatrix(Modes.World.Then(TGPMatrix::Translate(O.X + H, O.Y + H)));
    cairo_set_matrix(Cr.get(), &M);
  }

  // For integer rectangles and laid-out text, which follow the viewport but not the world
  // transform. Callers must return to the normal matrix with ApplyMatrix or cairo_restore.
  void OriginMatrix() {
    TPoint O = Origin();
    cairo_matrix_t M;
    cairo_matrix_init_translate(&M, O.X, O.Y);
    cairo_set_matrix(Cr.get(), &M);
  }

  void ApplyAntialias() {
    // Default and the other modes draw with hard edges.
    bool Aa = Modes.Smoothing == TSmoothingMode::AntiAlias || Modes.Smoothing == TSmoothingMode::HighQuality;
    cairo_set_antialias(Cr.get(), Aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  }

  void ClipToViewport() {
    if (Viewports.empty()) return;
    const TRect& D = Viewports.back().Device;
    // A cairo path is not part of the saved state, so the device-space rectangle survives the
    // restore. The clip is part of it, so cairo_clip has to come after the restore, or it would be
    // undone.
    cairo_save(Cr.get());
    cairo_identity_matrix(Cr.get());
    cairo_rectangle(Cr.get(), D.Left, D.Top, std::max(0, D.Width()), std::max(0, D.Height()));
    cairo_restore(Cr.get());
    cairo_clip(Cr.get());
  }

  // Replaces the current path. Points are transformed as they are added, so the matrix must be
  // right before this call.
  void BuildPath(const TGPPath& Path) {
    cairo_new_path(Cr.get());
    for (const TGPPath::TOp& Op : Path.Ops()) {
      switch (Op.Kind) {
        case TGPPath::TOpKind::Move:
          cairo_move_to(Cr.get(), Op.A, Op.B);
          break;
        case TGPPath::TOpKind::Line:
          cairo_line_to(Cr.get(), Op.A, Op.B);
          break;
        case TGPPath::TOpKind::Close:
          cairo_close_path(Cr.get());
          break;
        case TGPPath::TOpKind::Bezier:
          cairo_curve_to(Cr.get(), Op.A, Op.B, Op.C, Op.D, Op.E, Op.F);
          break;
        case TGPPath::TOpKind::Arc: {
          // Without this, cairo would join the current point to the start of the arc with a line.
          if (Op.NewFigure) cairo_new_sub_path(Cr.get());
          // A and B are the top left of the ellipse's box, C and D its size, E the start angle and
          // F the sweep in degrees. A box at 10,20 of size 40 by 20 has its centre at 30,30 and
          // radii of 20 and 10.
          double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0;
          double A1 = Op.E * std::numbers::pi / 180, A2 = (Op.E + Op.F) * std::numbers::pi / 180;
          // A zero scale can't be inverted and would put the context into an error state, so a
          // flat box adds only its centre.
          if (Op.C <= 0 || Op.D <= 0) {
            cairo_line_to(Cr.get(), Cx, Cy);
            break;
          }
          cairo_save(Cr.get());
          cairo_translate(Cr.get(), Cx, Cy);
          cairo_scale(Cr.get(), Op.C / 2.0, Op.D / 2.0);
          // cairo_arc raises the end angle until it passes the start: from 90 with a sweep of -90
          // it would draw 270 degrees the wrong way round.
          if (Op.F >= 0)
            cairo_arc(Cr.get(), 0, 0, 1, A1, A2);
          else
            cairo_arc_negative(Cr.get(), 0, 0, 1, A1, A2);
          // Undoes the scale before any stroke, so that the pen is not squashed with the ellipse.
          cairo_restore(Cr.get());
          break;
        }
      }
    }
  }

  void SetFillRule(const TGPPath& Path) {
    cairo_set_fill_rule(Cr.get(), Path.GetFillMode() == TFillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                          : CAIRO_FILL_RULE_EVEN_ODD);
  }

  void SetGradient(const TGPGradient& G) {
    TGPMatrix Inverse;
    if (!G.Transform.Invert(Inverse) || G.Stops.empty()) {
      // A transform without an inverse, or a gradient without stops, paints with full transparency
      // instead of leaving the previous source in place.
      cairo_set_source_rgba(Cr.get(), 0, 0, 0, 0);
      return;
    }
    TCairoPatternPtr P(G.Radial ? cairo_pattern_create_radial(G.FX, G.FY, G.FR, G.CX, G.CY, G.R)
                                : cairo_pattern_create_linear(G.X1, G.Y1, G.X2, G.Y2));
    for (const TGradientStop& S : G.Stops) {
      TARGB C = S.Color;
      cairo_pattern_add_color_stop_rgba(P.get(), S.Offset, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0,
                                        (C & 0xFF) / 255.0, (C >> 24) / 255.0);
    }
    cairo_pattern_set_extend(P.get(), G.Spread == TGradientSpread::Reflect  ? CAIRO_EXTEND_REFLECT
                                      : G.Spread == TGradientSpread::Repeat ? CAIRO_EXTEND_REPEAT
                                                                            : CAIRO_EXTEND_PAD);
    // cairo's pattern matrix maps user space to the pattern, the reverse of G.Transform. If that
    // doubles sizes, user x = 10 must look up gradient x = 5.
    cairo_matrix_t M = CairoMatrix(Inverse);
    cairo_pattern_set_matrix(P.get(), &M);
    cairo_set_source(Cr.get(), P.get());
  }

  void SetBrush(const TGPBrush& B) {
    // A full gradient wins; next comes the two-colour kind, which runs across GradientRect, and
    // otherwise the brush is a solid colour.
    if (const TGPGradient* G = B.GetGradient()) {
      SetGradient(*G);
      return;
    }
    if (!B.IsGradient()) {
      SetSourceARGB(Cr.get(), B.GetColor());
      return;
    }
    const TGPRectF& R = B.GradientRect();
    TCairoPatternPtr P(B.Horizontal() ? cairo_pattern_create_linear(R.X, 0, R.Right(), 0)
                                      : cairo_pattern_create_linear(0, R.Y, 0, R.Bottom()));
    for (auto [Off, C] : {std::pair{0.0, B.GetColor()}, std::pair{1.0, B.GetColor2()}})
      cairo_pattern_add_color_stop_rgba(P.get(), Off, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0,
                                        (C & 0xFF) / 255.0, (C >> 24) / 255.0);
    cairo_pattern_set_extend(P.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(Cr.get(), P.get());
  }

  void SetPen(const TGPPen& P) {
    if (P.GetBrush())
      SetBrush(*P.GetBrush());
    else
      SetSourceARGB(Cr.get(), P.GetColor());
    cairo_set_line_width(Cr.get(), std::max(0.0f, P.GetWidth()));
    cairo_set_line_cap(Cr.get(), P.GetLineCap() == TLineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                 : P.GetLineCap() == TLineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                      : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(Cr.get(), P.GetLineJoin() == TLineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                  : P.GetLineJoin() == TLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                        : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(Cr.get(), std::max(1.0f, P.GetMiterLimit()));
    const std::vector<float>& D = P.GetDashPattern();
    // Dash lengths are used as they stand, in user units, not as multiples of the pen width. An
    // empty pattern gives a solid line.
    std::vector<double> Dashes(D.begin(), D.end());
    cairo_set_dash(Cr.get(), Dashes.data(), int(Dashes.size()), P.GetDashOffset());
  }

  // Text (platform/linux/CanvasText.cpp).
  // Points the layout at the font, with symbol substitution; returns the text to lay out.
  std::string PrepareLayout(const TFontSpec& Font, std::string_view Text);
  double CellToEm(const std::string& Family, TFontStyles Style);
  TGPSizeF LayoutSize();
  void ShowLayout(double X, double Y, TARGB Color);
  // Lays out one text run in RunLayout; returns its baseline and advance in user units.
  std::pair<double, double> PrepareRun(const TFontSpec& Font, int Weight, std::string_view Text);
};

