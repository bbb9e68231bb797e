#include "platform/Canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/CanvasCairo.h"
#include "platform/FontSetup.h"
#include "platform/Fonts.h"
#include "platform/PngCodec.h"
#include "platform/Premultiply.h"
#include "platform/TextEncoding.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int MaxBitmapSide = 16384;

void SetSourceARGB(cairo_t* Cr, TARGB C) {
  cairo_set_source_rgba(Cr, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, (C & 0xFF) / 255.0,
                        (C >> 24) / 255.0);
}

// Replaces Windows symbol code points by their substitutes; unmapped ones vanish.
std::string SubstituteText(std::string_view Text) {
  std::string Out;
  const gchar* P = Text.data();
  const gchar* End = P + Text.size();
  while (P < End) {
    gunichar C = g_utf8_get_char_validated(P, End - P);
    if (C == gunichar(-1) || C == gunichar(-2)) break;
    TSymbolSubstitute S = SubstituteSymbol(char32_t(C));
    if (S.Found) AppendUtf8(Out, S.CodePoint);
    P = g_utf8_next_char(P);
  }
  return Out;
}

struct TFontKey {
  std::string Family;
  int Size64;
  TFontStyles Style;
  bool operator<(const TFontKey& O) const {
    return std::tie(Family, Size64, Style) < std::tie(O.Family, O.Size64, O.Style);
  }
};

// Font descriptions are shared by all canvases and live for the process.
PangoFontDescription* FontDescription(const std::string& Family, double EmPixels, TFontStyles Style) {
  static std::map<TFontKey, PangoFontDescription*> Cache;
  TFontKey Key{Family, int(std::lround(EmPixels * 64)), Style & 3u};
  auto It = Cache.find(Key);
  if (It != Cache.end()) return It->second;
  PangoFontDescription* D = pango_font_description_new();
  pango_font_description_set_family(D, Family.c_str());
  pango_font_description_set_absolute_size(D, std::max(1.0, EmPixels) * PANGO_SCALE);
  pango_font_description_set_weight(D, (Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(D, (Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  Cache.emplace(Key, D);
  return D;
}

}  // namespace

// ---------------------------------------------------------------- path

void TGPPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle) {
  TOp Op{TOpKind::Arc, X, Y, Width, Height, StartAngle, SweepAngle};
  Op.NewFigure = !FOpen;
  FOps.push_back(Op);
  FOpen = true;
}

void TGPPath::AddLine(float X1, float Y1, float X2, float Y2) {
  FOps.push_back({FOpen ? TOpKind::Line : TOpKind::Move, X1, Y1, 0, 0, 0, 0});
  FOps.push_back({TOpKind::Line, X2, Y2, 0, 0, 0, 0});
  FOpen = true;
}

void TGPPath::AddLines(const std::vector<TGPPointF>& Points) {
  for (const TGPPointF& P : Points) {
    FOps.push_back({FOpen ? TOpKind::Line : TOpKind::Move, P.X, P.Y, 0, 0, 0, 0});
    FOpen = true;
  }
}

void TGPPath::AddRectangle(const TGPRectF& R) {
  FOpen = false;
  AddLines({{R.X, R.Y}, {R.Right(), R.Y}, {R.Right(), R.Bottom()}, {R.X, R.Bottom()}});
  CloseFigure();
}

void TGPPath::AddEllipse(const TGPRectF& R) {
  FOpen = false;
  AddArc(R, 0, 360);
  CloseFigure();
}

void TGPPath::CloseFigure() {
  if (FOpen) FOps.push_back({TOpKind::Close, 0, 0, 0, 0, 0, 0});
  FOpen = false;
}

TGPRectF TGPPath::GetBounds() const {
  float X0 = 1e30f, Y0 = 1e30f, X1 = -1e30f, Y1 = -1e30f;
  auto Add = [&](double X, double Y) {
    X0 = std::min(X0, float(X));
    Y0 = std::min(Y0, float(Y));
    X1 = std::max(X1, float(X));
    Y1 = std::max(Y1, float(Y));
  };
  for (const TOp& Op : FOps) {
    if (Op.Kind == TOpKind::Move || Op.Kind == TOpKind::Line) {
      Add(Op.A, Op.B);
    } else if (Op.Kind == TOpKind::Arc) {
      double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0, Rx = Op.C / 2.0, Ry = Op.D / 2.0;
      double S = std::min(Op.E, Op.E + Op.F), E = std::max(Op.E, Op.E + Op.F);
      auto At = [&](double Deg) { Add(Cx + Rx * std::cos(Deg * Pi / 180), Cy + Ry * std::sin(Deg * Pi / 180)); };
      At(S);
      At(E);
      for (double K = std::ceil(S / 90) * 90; K < E; K += 90) At(K);
    }
  }
  if (X1 < X0) return {};
  return {X0, Y0, X1 - X0, Y1 - Y0};
}

TGPBrush TGPBrush::LinearGradient(const TGPRectF& R, TARGB Color1, TARGB Color2, bool Horizontal) {
  TGPBrush B(Color1);
  B.FColor2 = Color2;
  B.FGradient = true;
  B.FHorizontal = Horizontal;
  B.FRect = R;
  return B;
}

// ---------------------------------------------------------------- bitmap

struct TGPBitmapImpl {
  cairo_surface_t* Surface = nullptr;
  bool Ok = false;
  ~TGPBitmapImpl() {
    if (Surface) cairo_surface_destroy(Surface);
  }
};

TGPBitmap::TGPBitmap() : FImpl(std::make_unique<TGPBitmapImpl>()) {}

TGPBitmap::TGPBitmap(int Width, int Height) : TGPBitmap() {
  FImpl->Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height));
  FImpl->Ok = cairo_surface_status(FImpl->Surface) == CAIRO_STATUS_SUCCESS;
}

TGPBitmap::~TGPBitmap() = default;

std::unique_ptr<TGPBitmap> TGPBitmap::FromPixels(int Width, int Height, const TARGB* Pixels) {
  auto B = std::unique_ptr<TGPBitmap>(new TGPBitmap(Width, Height));
  if (!B->Ok()) return B;
  cairo_surface_flush(B->FImpl->Surface);
  unsigned char* Data = cairo_image_surface_get_data(B->FImpl->Surface);
  int Stride = cairo_image_surface_get_stride(B->FImpl->Surface);
  for (int Y = 0; Y < Height; ++Y) {
    auto* Row = reinterpret_cast<std::uint32_t*>(Data + std::size_t(Y) * Stride);
    for (int X = 0; X < Width; ++X) Row[X] = Premultiply(Pixels[std::size_t(Y) * Width + X]);
  }
  cairo_surface_mark_dirty(B->FImpl->Surface);
  return B;
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromPng(const std::uint8_t* Data, std::size_t Size) {
  TPngImage Png;
  if (!Data || !DecodePng(Data, Size, MaxBitmapSide, Png)) return std::unique_ptr<TGPBitmap>(new TGPBitmap());
  std::vector<TARGB> Px(std::size_t(Png.Width) * Png.Height);
  for (std::size_t I = 0; I < Px.size(); ++I) {
    const std::uint8_t* S = &Png.Rgba[I * 4];
    Px[I] = (TARGB(S[3]) << 24) | (TARGB(S[0]) << 16) | (TARGB(S[1]) << 8) | S[2];
  }
  return FromPixels(Png.Width, Png.Height, Px.data());
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromFile(const std::string& FileName) {
  std::ifstream F(FileName, std::ios::binary);
  if (!F) return std::unique_ptr<TGPBitmap>(new TGPBitmap());
  std::vector<std::uint8_t> Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  return FromPng(Bytes.data(), Bytes.size());
}

bool TGPBitmap::Ok() const { return FImpl->Ok && FImpl->Surface; }
int TGPBitmap::Width() const { return FImpl->Surface ? cairo_image_surface_get_width(FImpl->Surface) : 0; }
int TGPBitmap::Height() const { return FImpl->Surface ? cairo_image_surface_get_height(FImpl->Surface) : 0; }

TARGB TGPBitmap::Pixel(int X, int Y) const {
  if (!FImpl->Surface || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FImpl->Surface);
  const unsigned char* Data = cairo_image_surface_get_data(FImpl->Surface);
  int Stride = cairo_image_surface_get_stride(FImpl->Surface);
  return Unpremultiply(reinterpret_cast<const std::uint32_t*>(Data + std::size_t(Y) * Stride)[X]);
}

std::vector<TARGB> TGPBitmap::Pixels() const {
  std::vector<TARGB> Out;
  Out.reserve(std::size_t(Width()) * Height());
  for (int Y = 0; Y < Height(); ++Y)
    for (int X = 0; X < Width(); ++X) Out.push_back(Pixel(X, Y));
  return Out;
}

cairo_surface_t* BitmapSurface(const TGPBitmap& Bitmap) { return Bitmap.Impl()->Surface; }

// ---------------------------------------------------------------- canvas

struct TCanvasModes {
  TSmoothingMode Smoothing = TSmoothingMode::Default;
  TPixelOffsetMode PixelOffset = TPixelOffsetMode::Default;
  TInterpolationMode Interpolation = TInterpolationMode::Default;
};

struct TCanvasImpl {
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  bool Owned = true;
  PangoContext* Context = nullptr;
  PangoLayout* Layout = nullptr;
  TCanvasModes Modes;
  std::vector<TCanvasModes> Saved;
  struct TViewport {
    TRect Device;  // clip in device pixels (intersected with the outer viewports)
    TPoint Origin;
  };
  std::vector<TViewport> Viewports;
  std::map<std::pair<std::string, TFontStyles>, double> CellRatio;  // em / (ascent + descent)
  PangoFontDescription* LastDesc = nullptr;
  TFontStyles LastStyle = 0;
  std::string LastText;

  explicit TCanvasImpl(cairo_surface_t* S, bool Own) : Surface(S), Owned(Own) {
    if (!Own) cairo_surface_reference(S);
    Init();
  }
  ~TCanvasImpl() { Done(); }

  void Init() {
    EnsureFontSetup();  // the process's font configuration precedes the first Pango context
    Cr = cairo_create(Surface);
    cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
    Context = pango_cairo_create_context(Cr);
    cairo_font_options_t* Fo = cairo_font_options_create();
    cairo_font_options_set_antialias(Fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(Fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(Context, Fo);
    cairo_font_options_destroy(Fo);
    pango_cairo_context_set_resolution(Context, 96);
    Layout = pango_layout_new(Context);
    pango_layout_set_wrap(Layout, PANGO_WRAP_WORD);
    LastDesc = nullptr;
    LastText.clear();
    Modes = {};
    Saved.clear();
    Viewports.clear();
    ApplyMatrix();
    ApplyAntialias();
  }

  void Done() {
    if (Layout) g_object_unref(Layout);
    if (Context) g_object_unref(Context);
    if (Cr) cairo_destroy(Cr);
    if (Surface) cairo_surface_destroy(Surface);
    Layout = nullptr;
    Context = nullptr;
    Cr = nullptr;
    Surface = nullptr;
  }

  TPoint Origin() const { return Viewports.empty() ? TPoint{0, 0} : Viewports.back().Origin; }

  bool OffsetHalf() const {
    return Modes.PixelOffset == TPixelOffsetMode::Default || Modes.PixelOffset == TPixelOffsetMode::HighSpeed ||
           Modes.PixelOffset == TPixelOffsetMode::None;
  }

  // Pixel centres of "none" lie on integer coordinates: shift user space by half a pixel.
  void ApplyMatrix() {
    TPoint O = Origin();
    double H = OffsetHalf() ? 0.5 : 0.0;
    cairo_matrix_t M;
    cairo_matrix_init_translate(&M, O.X + H, O.Y + H);
    cairo_set_matrix(Cr, &M);
  }

  void OriginMatrix() {
    TPoint O = Origin();
    cairo_matrix_t M;
    cairo_matrix_init_translate(&M, O.X, O.Y);
    cairo_set_matrix(Cr, &M);
  }

  void ApplyAntialias() {
    bool Aa = Modes.Smoothing == TSmoothingMode::AntiAlias || Modes.Smoothing == TSmoothingMode::HighQuality;
    cairo_set_antialias(Cr, Aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  }

  void ClipToViewport() {
    if (Viewports.empty()) return;
    const TRect& D = Viewports.back().Device;
    cairo_save(Cr);
    cairo_identity_matrix(Cr);
    cairo_rectangle(Cr, D.Left, D.Top, std::max(0, D.Width()), std::max(0, D.Height()));
    cairo_restore(Cr);
    cairo_clip(Cr);
  }

  void BuildPath(const TGPPath& Path) {
    cairo_new_path(Cr);
    for (const TGPPath::TOp& Op : Path.Ops()) {
      switch (Op.Kind) {
        case TGPPath::TOpKind::Move:
          cairo_move_to(Cr, Op.A, Op.B);
          break;
        case TGPPath::TOpKind::Line:
          cairo_line_to(Cr, Op.A, Op.B);
          break;
        case TGPPath::TOpKind::Close:
          cairo_close_path(Cr);
          break;
        case TGPPath::TOpKind::Arc: {
          if (Op.NewFigure) cairo_new_sub_path(Cr);
          double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0;
          double A1 = Op.E * Pi / 180, A2 = (Op.E + Op.F) * Pi / 180;
          if (Op.C <= 0 || Op.D <= 0) {
            cairo_line_to(Cr, Cx, Cy);
            break;
          }
          cairo_save(Cr);
          cairo_translate(Cr, Cx, Cy);
          cairo_scale(Cr, Op.C / 2.0, Op.D / 2.0);
          if (Op.F >= 0)
            cairo_arc(Cr, 0, 0, 1, A1, A2);
          else
            cairo_arc_negative(Cr, 0, 0, 1, A1, A2);
          cairo_restore(Cr);
          break;
        }
      }
    }
  }

  void SetBrush(const TGPBrush& B) {
    if (!B.IsGradient()) {
      SetSourceARGB(Cr, B.GetColor());
      return;
    }
    const TGPRectF& R = B.GradientRect();
    cairo_pattern_t* P = B.Horizontal() ? cairo_pattern_create_linear(R.X, 0, R.Right(), 0)
                                        : cairo_pattern_create_linear(0, R.Y, 0, R.Bottom());
    for (auto [Off, C] : {std::pair{0.0, B.GetColor()}, std::pair{1.0, B.GetColor2()}})
      cairo_pattern_add_color_stop_rgba(P, Off, ((C >> 16) & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0,
                                        (C & 0xFF) / 255.0, (C >> 24) / 255.0);
    cairo_pattern_set_extend(P, CAIRO_EXTEND_PAD);
    cairo_set_source(Cr, P);
    cairo_pattern_destroy(P);
  }

  void SetPen(const TGPPen& P) {
    SetSourceARGB(Cr, P.GetColor());
    cairo_set_line_width(Cr, std::max(0.0f, P.GetWidth()));
  }

  // Points the layout at the font, with symbol substitution; returns the text to lay out.
  std::string PrepareLayout(const TFontSpec& Font, std::string_view Text) {
    std::string Family = Font.Family;
    std::string Str(Text);
    if (SymbolFontNeedsSubstitute(Family)) {
      Family = SubstituteSymbolFamily;
      Str = SubstituteText(Text);
    } else if (!IsSymbolFontFamily(Family)) {
      Family = ResolveFontFamily(Family);
    }
    double Em = Font.Size;
    if (Font.CellHeight) Em = Font.Size * CellToEm(Family, Font.Style);
    PangoFontDescription* Desc = FontDescription(Family, Em, Font.Style);
    pango_layout_set_width(Layout, -1);
    pango_layout_set_ellipsize(Layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_single_paragraph_mode(Layout, FALSE);
    // Measuring and then drawing the same text lays it out once.
    if (Desc == LastDesc && Font.Style == LastStyle && Str == LastText) return Str;
    LastDesc = Desc;
    LastStyle = Font.Style;
    LastText = Str;
    pango_layout_set_font_description(Layout, Desc);
    PangoAttrList* Attrs = nullptr;
    if (Font.Style & (fsUnderline | fsStrikeOut)) {
      Attrs = pango_attr_list_new();
      if (Font.Style & fsUnderline) pango_attr_list_insert(Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (Font.Style & fsStrikeOut) pango_attr_list_insert(Attrs, pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(Layout, Attrs);
    if (Attrs) pango_attr_list_unref(Attrs);
    pango_layout_set_text(Layout, Str.data(), int(Str.size()));
    return Str;
  }

  double CellToEm(const std::string& Family, TFontStyles Style) {
    auto Key = std::make_pair(Family, Style & 3u);
    auto It = CellRatio.find(Key);
    if (It != CellRatio.end()) return It->second;
    PangoFontMetrics* M = pango_context_get_metrics(Context, FontDescription(Family, 100, Style), nullptr);
    double Cell = double(pango_font_metrics_get_ascent(M) + pango_font_metrics_get_descent(M)) / PANGO_SCALE;
    pango_font_metrics_unref(M);
    double Ratio = Cell > 0 ? 100.0 / Cell : 1.0;
    CellRatio.emplace(Key, Ratio);
    return Ratio;
  }

  TGPSizeF LayoutSize() {
    PangoRectangle Logical;
    pango_layout_get_extents(Layout, nullptr, &Logical);
    return {float(Logical.width) / PANGO_SCALE, float(Logical.height) / PANGO_SCALE};
  }

  void ShowLayout(double X, double Y, TARGB Color) {
    OriginMatrix();
    pango_cairo_update_layout(Cr, Layout);
    SetSourceARGB(Cr, Color);
    cairo_move_to(Cr, X, Y);
    pango_cairo_show_layout(Cr, Layout);
    cairo_new_path(Cr);
    ApplyMatrix();
  }
};

TCanvas::TCanvas(int Width, int Height)
    : FImpl(std::make_unique<TCanvasImpl>(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height)), true)) {}

TCanvas::TCanvas(TGPBitmap& Bitmap) : FImpl(std::make_unique<TCanvasImpl>(BitmapSurface(Bitmap), false)) {}

TCanvas::TCanvas(std::unique_ptr<TCanvasImpl> Impl) : FImpl(std::move(Impl)) {}

TCanvas::~TCanvas() = default;

cairo_t* CanvasCairo(TCanvas& Canvas) { return Canvas.Impl()->Cr; }
cairo_surface_t* CanvasSurface(TCanvas& Canvas) { return Canvas.Impl()->Surface; }
std::unique_ptr<TCanvas> CanvasOnSurface(cairo_surface_t* Surface) {
  return std::make_unique<TCanvas>(std::make_unique<TCanvasImpl>(Surface, false));
}

int TCanvas::Width() const { return cairo_image_surface_get_width(FImpl->Surface); }
int TCanvas::Height() const { return cairo_image_surface_get_height(FImpl->Surface); }

void TCanvas::Resize(int Width, int Height) {
  if (!FImpl->Owned) return;
  FImpl->Done();
  FImpl->Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, Width), std::max(0, Height));
  FImpl->Init();
}

void TCanvas::Flush() { cairo_surface_flush(FImpl->Surface); }

TARGB TCanvas::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  cairo_surface_flush(FImpl->Surface);
  const unsigned char* D = cairo_image_surface_get_data(FImpl->Surface);
  int S = cairo_image_surface_get_stride(FImpl->Surface);
  return Unpremultiply(reinterpret_cast<const std::uint32_t*>(D + std::size_t(Y) * S)[X]);
}

const std::uint8_t* TCanvas::Data() const { return cairo_image_surface_get_data(FImpl->Surface); }
int TCanvas::Stride() const { return cairo_image_surface_get_stride(FImpl->Surface); }

void TCanvas::PushViewport(const TRect& R) {
  TPoint O = FImpl->Origin();
  TRect D{O.X + R.Left, O.Y + R.Top, O.X + R.Right, O.Y + R.Bottom};
  if (!FImpl->Viewports.empty()) {
    const TRect& P = FImpl->Viewports.back().Device;
    D = {std::max(D.Left, P.Left), std::max(D.Top, P.Top), std::min(D.Right, P.Right), std::min(D.Bottom, P.Bottom)};
  }
  cairo_save(FImpl->Cr);
  FImpl->Saved.push_back(FImpl->Modes);
  FImpl->Viewports.push_back({D, {O.X + R.Left, O.Y + R.Top}});
  FImpl->ApplyMatrix();
  FImpl->ClipToViewport();
}

void TCanvas::PopViewport() {
  if (FImpl->Viewports.empty()) return;
  FImpl->Viewports.pop_back();
  Restore();
}

void TCanvas::Save() {
  cairo_save(FImpl->Cr);
  FImpl->Saved.push_back(FImpl->Modes);
}

void TCanvas::Restore() {
  if (FImpl->Saved.empty()) return;
  cairo_restore(FImpl->Cr);
  FImpl->Modes = FImpl->Saved.back();
  FImpl->Saved.pop_back();
  FImpl->ApplyMatrix();
  FImpl->ApplyAntialias();
}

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
  FImpl->Modes.PixelOffset = M;
  FImpl->ApplyMatrix();
}
TInterpolationMode TCanvas::GetInterpolationMode() const { return FImpl->Modes.Interpolation; }
void TCanvas::SetInterpolationMode(TInterpolationMode M) { FImpl->Modes.Interpolation = M; }

void TCanvas::SetClip(const TGPPath& Path) {
  ResetClip();
  FImpl->BuildPath(Path);
  cairo_clip(FImpl->Cr);
}

void TCanvas::SetClip(const TRect& R) {
  ResetClip();
  IntersectClip(R);
}

void TCanvas::IntersectClip(const TRect& R) {
  FImpl->OriginMatrix();
  cairo_new_path(FImpl->Cr);
  cairo_rectangle(FImpl->Cr, R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height()));
  cairo_clip(FImpl->Cr);
  FImpl->ApplyMatrix();
}

void TCanvas::ResetClip() {
  cairo_reset_clip(FImpl->Cr);
  FImpl->ClipToViewport();
}

void TCanvas::Clear(TARGB C) {
  cairo_t* Cr = FImpl->Cr;
  cairo_save(Cr);
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  SetSourceARGB(Cr, C);
  cairo_paint(Cr);
  cairo_restore(Cr);
}

void TCanvas::FillRect(const TRect& R, TARGB C) {
  if (R.IsEmpty()) return;
  cairo_t* Cr = FImpl->Cr;
  cairo_save(Cr);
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
  cairo_fill(FImpl->Cr);
}

void TCanvas::DrawPath(const TGPPen& Pen, const TGPPath& Path) {
  FImpl->BuildPath(Path);
  FImpl->SetPen(Pen);
  cairo_stroke(FImpl->Cr);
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
  cairo_t* Cr = FImpl->Cr;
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
  cairo_t* Cr = FImpl->Cr;
  cairo_save(Cr);
  cairo_translate(Cr, Dest.X, Dest.Y);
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
  cairo_pattern_set_filter(cairo_get_source(Cr), F);
  cairo_pattern_set_extend(cairo_get_source(Cr), CAIRO_EXTEND_PAD);
  cairo_new_path(Cr);
  cairo_rectangle(Cr, 0, 0, Bitmap.Width(), Bitmap.Height());
  cairo_fill(Cr);
  cairo_restore(Cr);
}

TGPSizeF TCanvas::MeasureString(const TFontSpec& Font, std::string_view Text) {
  if (Text.empty()) return {0, 0};
  FImpl->PrepareLayout(Font, Text);
  return FImpl->LayoutSize();
}

void TCanvas::DrawString(const TFontSpec& Font, std::string_view Text, float X, float Y, TARGB Color) {
  if (Text.empty()) return;
  FImpl->PrepareLayout(Font, Text);
  FImpl->ShowLayout(X, Y, Color);
}

TGPSizeF TCanvas::MeasureText(const TFontSpec& Font, std::string_view Text, int Width, const TTextFormat& Format) {
  if (Text.empty()) return {0, 0};
  FImpl->PrepareLayout(Font, Text);
  if (Format.WordBreak && Width > 0) pango_layout_set_width(FImpl->Layout, Width * PANGO_SCALE);
  if (Format.SingleLine) pango_layout_set_single_paragraph_mode(FImpl->Layout, TRUE);
  return FImpl->LayoutSize();
}

void TCanvas::DrawText(const TFontSpec& Font, std::string_view Text, const TRect& R, TARGB Color,
                       const TTextFormat& Format) {
  if (Text.empty() || R.IsEmpty()) return;
  PangoLayout* L = FImpl->Layout;
  FImpl->PrepareLayout(Font, Text);
  if (Format.SingleLine) {
    pango_layout_set_single_paragraph_mode(L, TRUE);
    if (Format.EndEllipsis) {
      pango_layout_set_width(L, R.Width() * PANGO_SCALE);
      pango_layout_set_ellipsize(L, PANGO_ELLIPSIZE_END);
    }
  } else if (Format.WordBreak) {
    pango_layout_set_width(L, R.Width() * PANGO_SCALE);
  }
  TGPSizeF S = FImpl->LayoutSize();
  double X = R.Left, Y = R.Top;
  if (Format.HAlign == TTextHAlign::Center) X = R.Left + std::floor((R.Width() - S.Width) / 2);
  if (Format.HAlign == TTextHAlign::Right) X = R.Right - std::ceil(S.Width);
  if (Format.VAlign == TTextVAlign::Center) Y = R.Top + std::floor((R.Height() - S.Height) / 2);
  if (Format.VAlign == TTextVAlign::Bottom) Y = R.Bottom - std::ceil(S.Height);
  // A lone substituted symbol that must be turned goes the glyph's way.
  gunichar First = g_utf8_get_char_validated(Text.data(), gssize(Text.size()));
  if (SymbolFontNeedsSubstitute(Font.Family) && First < 0x110000 &&
      g_utf8_next_char(Text.data()) == Text.data() + Text.size() && SubstituteSymbol(First).QuarterTurns) {
    Save();
    IntersectClip(R);
    DrawGlyph(Font, First, MakeRectF(float(X), float(Y), S.Width, S.Height), Color);
    Restore();
    return;
  }
  cairo_t* Cr = FImpl->Cr;
  cairo_save(Cr);
  FImpl->OriginMatrix();
  cairo_new_path(Cr);
  cairo_rectangle(Cr, R.Left, R.Top, R.Width(), R.Height());
  cairo_clip(Cr);
  FImpl->ShowLayout(X, Y, Color);
  cairo_restore(Cr);
  FImpl->ApplyMatrix();
}

void TCanvas::DrawGlyph(const TFontSpec& Font, char32_t CodePoint, const TGPRectF& Box, TARGB Color) {
  int Turns = 0;
  std::string Text;
  TFontSpec F = Font;
  if (SymbolFontNeedsSubstitute(Font.Family)) {
    TSymbolSubstitute S = SubstituteSymbol(CodePoint);
    if (!S.Found) return;
    AppendUtf8(Text, S.CodePoint);
    F.Family = SubstituteSymbolFamily;
    Turns = S.QuarterTurns;
  } else {
    AppendUtf8(Text, CodePoint);
  }
  FImpl->PrepareLayout(F, Text);
  TGPSizeF S = FImpl->LayoutSize();
  double X = std::nearbyint(Box.X + (Box.Width - S.Width) / 2);
  double Y = std::nearbyint(Box.Y + (Box.Height - S.Height) / 2);
  if (Turns == 0) {
    FImpl->ShowLayout(X, Y, Color);
    return;
  }
  cairo_t* Cr = FImpl->Cr;
  FImpl->OriginMatrix();
  cairo_save(Cr);
  double Cx = X + S.Width / 2, Cy = Y + S.Height / 2;
  cairo_translate(Cr, Cx, Cy);
  cairo_rotate(Cr, Turns * Pi / 2);
  cairo_translate(Cr, -S.Width / 2, -S.Height / 2);
  pango_cairo_update_layout(Cr, FImpl->Layout);
  SetSourceARGB(Cr, Color);
  cairo_move_to(Cr, 0, 0);
  pango_cairo_show_layout(Cr, FImpl->Layout);
  cairo_new_path(Cr);
  cairo_restore(Cr);
  pango_cairo_update_layout(Cr, FImpl->Layout);
  FImpl->ApplyMatrix();
}
