/*
 * Draws shapes, images and layers with cairo into 32-bit ARGB image surfaces, and converts pixels
 * between cairo's premultiplied form and straight colours. A canvas drives one cairo context held
 * in TCanvasImpl, whose Modes decide the matrix and antialiasing that later drawing uses.
 * Rectangles, ellipses and polylines become a TGPPath first, and FillPath or DrawPath then turns
 * that into a cairo path and paints it. Viewports and Save share one stack of saved states, so
 * their pushes and pops must nest like brackets.
 */
#include "platform/linux/CanvasCairo.h"

#include <algorithm>
#include <cmath>

#include "platform/FontSetup.h"
#include "platform/Premultiply.h"

// ---------------------------------------------------------------- bitmap

struct TGPBitmapImpl {
  TCairoSurfacePtr Surface;
  // Set once by the sizing constructor; a default-built bitmap has no surface and keeps this
  // false.
  bool Ok = false;
};

TGPBitmap::TGPBitmap() : FImpl(std::make_unique<TGPBitmapImpl>()) {}

TGPBitmap::TGPBitmap(int Width, int Height) : TGPBitmap() {
  // Negative sizes become 0, which gives an empty surface rather than a cairo error.
  FImpl->Surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height)));
  FImpl->Ok = cairo_surface_status(FImpl->Surface.get()) == CAIRO_STATUS_SUCCESS;
}

// Defaulted here, where TGPBitmapImpl is a complete type, because unique_ptr needs the full type
// to delete it.
TGPBitmap::~TGPBitmap() = default;

// Pixels holds straight ARGB, Width entries to a row with no padding, and is copied. When the
// surface can't be made, the result is still a bitmap, not null, so callers test Ok.
std::unique_ptr<TGPBitmap> TGPBitmap::FromPixels(int Width, int Height, const TARGB* Pixels) {
  auto B = std::unique_ptr<TGPBitmap>(new TGPBitmap(Width, Height));
  if (!B->Ok()) return B;
  // Direct access to the pixels is bracketed by flush and mark_dirty: the first finishes pending
  // drawing, the second tells cairo that its view of the surface is stale.
  cairo_surface_flush(B->FImpl->Surface.get());
  unsigned char* Data = cairo_image_surface_get_data(B->FImpl->Surface.get());
  int Stride = cairo_image_surface_get_stride(B->FImpl->Surface.get());
  for (int Y = 0; Y < Height; ++Y) {
    // Stride counts bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    auto* Row = reinterpret_cast<std::uint32_t*>(Data + std::size_t(Y) * Stride);
    for (int X = 0; X < Width; ++X) Row[X] = Premultiply(Pixels[std::size_t(Y) * Width + X]);
  }
  cairo_surface_mark_dirty(B->FImpl->Surface.get());
  return B;
}

bool TGPBitmap::Ok() const { return FImpl->Ok && FImpl->Surface; }
int TGPBitmap::Width() const { return FImpl->Surface ? cairo_image_surface_get_width(FImpl->Surface.get()) : 0; }
int TGPBitmap::Height() const { return FImpl->Surface ? cairo_image_surface_get_height(FImpl->Surface.get()) : 0; }

TARGB TGPBitmap::Pixel(int X, int Y) const {
  // Coordinates outside the bitmap read as 0, transparent black, the same value as a fully clear
  // pixel.
  if (!FImpl->Surface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FImpl->Surface.get());
  const unsigned char* Data = cairo_image_surface_get_data(FImpl->Surface.get());
  int Stride = cairo_image_surface_get_stride(FImpl->Surface.get());
  return Unpremultiply(reinterpret_cast<const std::uint32_t*>(Data + std::size_t(Y) * Stride)[X]);
}

// Returns straight colours row by row from the top, the order FromPixels takes. Premultiplying
// rounds, so translucent pixels may not come back exactly as they went in.
std::vector<TARGB> TGPBitmap::Pixels() const {
  std::vector<TARGB> Out;
  Out.reserve(std::size_t(Width()) * Height());
  for (int Y = 0; Y < Height(); ++Y)
    for (int X = 0; X < Width(); ++X) Out.push_back(Pixel(X, Y));
  return Out;
}

cairo_surface_t* BitmapSurface(const TGPBitmap& Bitmap) { return Bitmap.Impl()->Surface.get(); }

// ---------------------------------------------------------------- canvas

TCanvas::TCanvas(int Width, int Height)
    : FImpl(std::make_unique<TCanvasImpl>(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height)), true)) {}

// Draws straight into the bitmap's own surface. The canvas takes its own reference to it and, not
// being the owner, ignores Resize.
TCanvas::TCanvas(TGPBitmap& Bitmap) : FImpl(std::make_unique<TCanvasImpl>(BitmapSurface(Bitmap), false)) {}

// Draws into the caller's memory, which must outlive its use here. Stride is in bytes, and the
// pixels are in cairo's premultiplied format.
TCanvas::TCanvas(std::uint32_t* Pixels, int Width, int Height, int Stride)
    : FImpl(std::make_unique<TCanvasImpl>(
          cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Pixels), CAIRO_FORMAT_ARGB32,
                                              std::max(0, Width), std::max(0, Height), Stride),
          true)) {}

TCanvas::TCanvas(std::unique_ptr<TCanvasImpl> Impl) : FImpl(std::move(Impl)) {}

TCanvas::~TCanvas() = default;

cairo_t* CanvasCairo(TCanvas& Canvas) { return Canvas.Impl()->Cr.get(); }
// A borrowed pointer: Resize and the canvas's destructor drop the reference behind it.
cairo_surface_t* CanvasSurface(TCanvas& Canvas) { return Canvas.Impl()->Surface.get(); }
std::unique_ptr<TCanvas> CanvasOnSurface(cairo_surface_t* Surface) {
  return std::make_unique<TCanvas>(std::make_unique<TCanvasImpl>(Surface, false));
}

int TCanvas::Width() const { return cairo_image_surface_get_width(FImpl->Surface.get()); }
int TCanvas::Height() const { return cairo_image_surface_get_height(FImpl->Surface.get()); }

// Starts afresh: the old picture, modes, saved states and viewports are all gone afterwards. The
// old context must go before its surface is replaced, and Init then builds a new one on the new
// surface.
void TCanvas::Resize(int Width, int Height) {
  if (!FImpl->Owned) return;
  FImpl->Done();
  FImpl->Surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height)));
  FImpl->Init();
}

void TCanvas::Flush() { cairo_surface_flush(FImpl->Surface.get()); }

TARGB TCanvas::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FImpl->Surface.get());
  const unsigned char* D = cairo_image_surface_get_data(FImpl->Surface.get());
  int S = cairo_image_surface_get_stride(FImpl->Surface.get());
  return Unpremultiply(reinterpret_cast<const std::uint32_t*>(D + std::size_t(Y) * S)[X]);
}

// Does not flush, so call Flush before reading; the values are premultiplied, unlike those from
// Pixel.
const std::uint8_t* TCanvas::Data() const { return cairo_image_surface_get_data(FImpl->Surface.get()); }
int TCanvas::Stride() const { return cairo_image_surface_get_stride(FImpl->Surface.get()); }

// R is relative to the current viewport and is not affected by the world transform. With an outer
// viewport of 10,10 to 60,60, an R of -5,0 to 20,20 becomes 5,10 to 30,30 in device pixels and is
// clipped to 10,10 to 30,30. The origin stays at 5,10, so cutting the clip does not move the
// contents.
void TCanvas::PushViewport(const TRect& R) {
  TPoint O = FImpl->Origin();
  TRect D{O.X + R.Left, O.Y + R.Top, O.X + R.Right, O.Y + R.Bottom};
  if (!FImpl->Viewports.empty()) {
    const TRect& P = FImpl->Viewports.back().Device;
    D = {std::max(D.Left, P.Left), std::max(D.Top, P.Top), std::min(D.Right, P.Right), std::min(D.Bottom, P.Bottom)};
  }
  // Saves the state before the new matrix and clip are applied, so that PopViewport can bring back
  // the outer ones.
  cairo_save(FImpl->Cr.get());
  FImpl->Saved.push_back(FImpl->Modes);
  FImpl->Viewports.push_back({D, {O.X + R.Left, O.Y + R.Top}});
  FImpl->ApplyMatrix();
  FImpl->ClipToViewport();
}

void TCanvas::PopViewport() {
  if (FImpl->Viewports.empty()) return;
  // Must come before Restore, whose ApplyMatrix reads the origin of the innermost viewport left. A
  // Save made inside the viewport has to be restored by now, or Restore would take that entry
  // instead.
  FImpl->Viewports.pop_back();
  Restore();
}

void TCanvas::Save() {
  cairo_save(FImpl->Cr.get());
  FImpl->Saved.push_back(FImpl->Modes);
}

void TCanvas::Restore() {
  // An unmatched cairo_restore would put the context into a lasting error state, so an extra call
  // does nothing.
  if (FImpl->Saved.empty()) return;
  cairo_restore(FImpl->Cr.get());
  FImpl->Modes = FImpl->Saved.back();
  FImpl->Saved.pop_back();
  FImpl->ApplyMatrix();
  FImpl->ApplyAntialias();
}

// Also drops any clip set by the user, but stays within the current viewport and leaves the saved
// states alone.
void TCanvas::ResetModes() {
  FImpl->Modes = {};
  FImpl->ApplyMatrix();
  FImpl->ApplyAntialias();
  ResetClip();
}

TSmoothingMode TCanvas::GetSmoothingMode() const { return FImpl->Modes.Smoothing; }
void TCanvas::SetSmoothingMode(TSmoothingMode M) {
  FImpl->Modes.Smoothing = M;
  FImpl->ApplyAntialias();
}
TPixelOffsetMode TCanvas::GetPixelOffsetMode() const { return FImpl->Modes.PixelOffset; }
void TCanvas::SetPixelOffsetMode(TPixelOffsetMode M) {
  // The mode takes effect through the matrix, so it only moves geometry added to a path after this
  // call.
  FImpl->Modes.PixelOffset = M;
  FImpl->ApplyMatrix();
}
TInterpolationMode TCanvas::GetInterpolationMode() const { return FImpl->Modes.Interpolation; }
// Needs no cairo call, since DrawImage reads the mode when it picks a filter.
void TCanvas::SetInterpolationMode(TInterpolationMode M) { FImpl->Modes.Interpolation = M; }

void TCanvas::SetClip(const TGPPath& Path) {
  ResetClip();
  FImpl->BuildPath(Path);
  cairo_clip(FImpl->Cr.get());
}

void TCanvas::IntersectClip(const TGPPath& Path) {
  FImpl->BuildPath(Path);
  FImpl->SetFillRule(Path);
  cairo_clip(FImpl->Cr.get());
  // Even-odd is the context's resting fill rule, set in Init; code that changes the rule puts it
  // back.
  cairo_set_fill_rule(FImpl->Cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
}

TGPMatrix TCanvas::GetTransform() const { return FImpl->Modes.World; }

void TCanvas::SetTransform(const TGPMatrix& M) {
  FImpl->Modes.World = M;
  FImpl->ApplyMatrix();
}

// M acts first and the existing transform second. With a world scale of 2 and M moving by 10, x =
// 1 goes to 11 and then to 22.
void TCanvas::MultiplyTransform(const TGPMatrix& M) { SetTransform(M.Then(FImpl->Modes.World)); }

// Redirects drawing to a temporary surface until the matching EndLayer. cairo saves its state here
// and restores it when the group is popped, so Save and Restore must balance in between.
void TCanvas::BeginLayer() {
  cairo_push_group(FImpl->Cr.get());
}

void TCanvas::EndLayer(float Opacity, const TLayerEffect& Effect) {
  cairo_t* Cr = FImpl->Cr.get();
  TCairoPatternPtr Group(cairo_pop_group(Cr));
  cairo_surface_t* S = nullptr;
  // The effect edits pixels in memory, so it runs only on an image surface; otherwise the layer is
  // composited without it.
  if (Effect && cairo_pattern_get_surface(Group.get(), &S) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(S) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_surface_flush(S);
    double Ox = 0, Oy = 0;
    // A group surface may cover just the clipped area. If that starts at 100,50 on the canvas, the
    // device offset is -100,-50, and adding it to the user matrix gives positions within the
    // layer's own pixels.
    cairo_surface_get_device_offset(S, &Ox, &Oy);
    cairo_matrix_t M;
    cairo_get_matrix(Cr, &M);
    TGPMatrix UserToLayer = TGPMatrix{M.xx, M.yx, M.xy, M.yy, M.x0, M.y0}.Then(TGPMatrix::Translate(Ox, Oy));
    Effect(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(S)), cairo_image_surface_get_width(S),
           cairo_image_surface_get_height(S), cairo_image_surface_get_stride(S), UserToLayer);
    cairo_surface_mark_dirty(S);
  }
  cairo_save(Cr);
  cairo_set_source(Cr, Group.get());
  // Opacity applies to the finished layer as a whole, so shapes overlapping inside it don't show
  // through one another.
  cairo_paint_with_alpha(Cr, std::clamp(Opacity, 0.0f, 1.0f));
  cairo_restore(Cr);
}

void TCanvas::SetClip(const TRect& R) {
  ResetClip();
  IntersectClip(R);
}

void TCanvas::IntersectClip(const TRect& R) {
  FImpl->OriginMatrix();
  cairo_new_path(FImpl->Cr.get());
  // A reversed rectangle is taken as empty, which clips everything away.
  cairo_rectangle(FImpl->Cr.get(), R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height()));
  cairo_clip(FImpl->Cr.get());
  FImpl->ApplyMatrix();
}

void TCanvas::ResetClip() {
  cairo_reset_clip(FImpl->Cr.get());
  // Resetting removes the viewport's limit too, so it has to be put back at once.
  FImpl->ClipToViewport();
}

void TCanvas::Clear(TARGB C) {
  cairo_t* Cr = FImpl->Cr.get();
  cairo_save(Cr);
  // The source operator replaces pixels, alpha included, so a translucent C is stored rather than
  // blended. The current clip still bounds it.
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  SetSourceARGB(Cr, C);
  cairo_paint(Cr);
  cairo_restore(Cr);
}

void TCanvas::FillRect(const TRect& R, TARGB C) {
  if (R.IsEmpty()) return;
  cairo_t* Cr = FImpl->Cr.get();
  cairo_save(Cr);
  // Ignores the world transform and the half-pixel shift, so integer edges fall exactly on pixel
  // boundaries. The final restore brings the normal matrix back.
  FImpl->OriginMatrix();
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
  SetSourceARGB(Cr, C);
  cairo_rectangle(Cr, R.Left, R.Top, R.Width(), R.Height());
  cairo_fill(Cr);
  cairo_restore(Cr);
}

void TCanvas::FillPath(const TGPBrush& Brush, const TGPPath& Path) {
  FImpl->BuildPath(Path);
  FImpl->SetBrush(Brush);
  FImpl->SetFillRule(Path);
  cairo_fill(FImpl->Cr.get());
  cairo_set_fill_rule(FImpl->Cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
}

void TCanvas::DrawPath(const TGPPen& Pen, const TGPPath& Path) {
  FImpl->BuildPath(Path);
  FImpl->SetPen(Pen);
  cairo_stroke(FImpl->Cr.get());
  // Puts cairo's default dash, cap, join and miter limit back, so that they don't leak into
  // strokes made directly on the context.
  cairo_set_dash(FImpl->Cr.get(), nullptr, 0, 0);
  cairo_set_line_cap(FImpl->Cr.get(), CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(FImpl->Cr.get(), CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(FImpl->Cr.get(), 10);
}

void TCanvas::FillRectangle(const TGPBrush& Brush, const TGPRectF& R) {
  TGPPath P;
  P.AddRectangle(R);
  FillPath(Brush, P);
}

void TCanvas::DrawRectangle(const TGPPen& Pen, const TGPRectF& R) {
  TGPPath P;
  P.AddRectangle(R);
  DrawPath(Pen, P);
}

void TCanvas::FillEllipse(const TGPBrush& Brush, const TGPRectF& R) {
  TGPPath P;
  P.AddEllipse(R);
  FillPath(Brush, P);
}

void TCanvas::DrawEllipse(const TGPPen& Pen, const TGPRectF& R) {
  TGPPath P;
  P.AddEllipse(R);
  DrawPath(Pen, P);
}

void TCanvas::DrawLine(const TGPPen& Pen, float X1, float Y1, float X2, float Y2) {
  cairo_t* Cr = FImpl->Cr.get();
  cairo_new_path(Cr);
  cairo_move_to(Cr, X1, Y1);
  cairo_line_to(Cr, X2, Y2);
  FImpl->SetPen(Pen);
  cairo_stroke(Cr);
}

void TCanvas::DrawLines(const TGPPen& Pen, const std::vector<TGPPointF>& Points) {
  if (Points.size() < 2) return;
  TGPPath P;
  P.AddLines(Points);
  DrawPath(Pen, P);
}

void TCanvas::DrawImage(const TGPBitmap& Bitmap, const TGPRectF& Dest) {
  if (!Bitmap.Ok() || Bitmap.Width() <= 0 || Bitmap.Height() <= 0 || Dest.Width <= 0 || Dest.Height <= 0) return;
  cairo_t* Cr = FImpl->Cr.get();
  cairo_save(Cr);
  cairo_translate(Cr, Dest.X, Dest.Y);
  // Makes one bitmap pixel one unit: a 16 by 16 bitmap drawn to 32 by 8 gets scales of 2 and 0.5,
  // and the fill below then covers 16 by 16 units.
  cairo_scale(Cr, Dest.Width / Bitmap.Width(), Dest.Height / Bitmap.Height());
  cairo_set_source_surface(Cr, BitmapSurface(Bitmap), 0, 0);
  cairo_filter_t F = CAIRO_FILTER_GOOD;
  switch (FImpl->Modes.Interpolation) {
    case TInterpolationMode::NearestNeighbor: F = CAIRO_FILTER_NEAREST; break;
    case TInterpolationMode::HighQualityBicubic:
    case TInterpolationMode::HighQualityBilinear:
    case TInterpolationMode::Bicubic: F = CAIRO_FILTER_BEST; break;
    default: F = CAIRO_FILTER_GOOD; break;
  }
  // Filter and extend belong to the pattern made by cairo_set_source_surface, so they have to be
  // set after it.
  cairo_pattern_set_filter(cairo_get_source(Cr), F);
  // Filtering at the border samples beyond the bitmap; padding repeats the edge pixels there
  // instead of fading them into transparency.
  cairo_pattern_set_extend(cairo_get_source(Cr), CAIRO_EXTEND_PAD);
  cairo_new_path(Cr);
  cairo_rectangle(Cr, 0, 0, Bitmap.Width(), Bitmap.Height());
  cairo_fill(Cr);
  cairo_restore(Cr);
}
