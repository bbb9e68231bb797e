/*
 * Holds the theme colours and the text, symbol and path helpers that concrete painters build on.
 * The setters store a choice and then run UpdateColors, which derives the colour words, pens and
 * brushes again, so drawing code just reads finished values. The text helpers scale a 96 DPI size,
 * align the text in a rectangle and draw it, and report text that is too wide through the shared
 * OnTextCut hook. Measuring uses a private 1 x 1 canvas, so layout can run without a target to
 * paint on.
 */
#include "toolkit/PainterBase.h"

#include "monitors/KxColorUtils.h"
#include "platform/Fonts.h"
#include "platform/TextEncoding.h"

namespace {

TTextHAlign HAlignOf(TKxAlignment A) {
  return A == TKxAlignment::Left ? TTextHAlign::Left
         : A == TKxAlignment::Center ? TTextHAlign::Center : TTextHAlign::Right;
}

TTextVAlign VAlignOf(TKxAlignment A) {
  return A == TKxAlignment::Left ? TTextVAlign::Top
         : A == TKxAlignment::Center ? TTextVAlign::Center : TTextVAlign::Bottom;
}

// Offset of a box of size Inner aligned in a span of size Outer.
int AlignOffset(TKxAlignment A, int Outer, float Inner) {
  // Center and Right go negative when the content is larger than the span: Outer 40 and Inner 60
  // give -10 for Center and -20 for Right. The start then lies outside the box, so the caller has
  // to clip.
  switch (A) {
    case TKxAlignment::Left: return 0;
    case TKxAlignment::Center: return RoundHalfEven((Outer - Inner) / 2.0);
    case TKxAlignment::Right: return Outer - RoundHalfEven(Inner);
  }
  return 0;
}

}  // namespace

TPainter::TPainter() {
  FMeagureGr = std::make_unique<TCanvas>(1, 1);
  FFontFamily = "Segoe UI";
  FFontFamilySymbol = SymbolFontName();
  // The derived colour fields start at 0, so they must be filled here before anything is drawn.
  UpdateColors();
}

TPainter::~TPainter() = default;

void TPainter::SetDarkMode(bool Value) {
  FDarkMode = Value;
  UpdateColors();
}

void TPainter::SetSystemAccentColor(bool Value) {
  FSystemAccentColor = Value;
  UpdateColors();
}

void TPainter::SetCustomAccentColor(TARGB Value) {
  FCustomAccentColor = Value;
  UpdateColors();
}

// Must run again after a direct write to a source field such as FBGLightCol or FDarkTextCol, since
// the values derived from it are not refreshed otherwise. It changes stored state only and
// repaints nothing.
void TPainter::UpdateColors() {
  const bool D = FDarkMode;
  if (FSystemAccentColor) {
    FActiveCol = GetAccentColor(D);
    FActiveTextCol = GetAccentTextColor(D);
  } else {
    FActiveCol = AdjustAccentColor(D, FCustomAccentColor);
    FActiveTextCol = AdjustAccentTextColor(D, FCustomAccentColor);
  }
  FActiveColor = RGBToARGB(FActiveCol);
  FActiveTextColor = RGBToARGB(FActiveTextCol);
  ActiveBrush.SetColor(FActiveColor);
  FBGCol = D ? FBGDarkCol : FBGLightCol;
  FTextCol = D ? FDarkTextCol : FLightTextCol;
  FBorderCol = D ? 0x1A1A1A : 0xDCDCDC;
  FTextColor = RGBToARGB(FTextCol);
  FDisabledTextColor = ChangeOpacity(D ? 120 : 128, FTextColor);
  // A TColor has no alpha, so the translucent disabled colour is blended with the background set
  // above. FBGCol and FDisabledTextColor must both be current by this point.
  FDisabledTextCol = ARGBToRGB(BlendColors(RGBToARGB(FBGCol), FDisabledTextColor));
  FPopupBGColor = D ? FPopupBGDarkCol : FPopupBGLightCol;
  FocusPen.SetColor(D ? 0xFFFFFFFF : 0xFF1A1A1A);
  TextBrush.SetColor(FTextColor);
  DisabledTextBrush.SetColor(FDisabledTextColor);
}

TARGB TPainter::ColorToArgb(TColor Color) { return RGBToARGB(Color); }

// Replaces the alpha and does not scale it: opacity 128 on 0xFF1A1A1A gives 0x801A1A1A, and an
// already translucent colour loses its old alpha.
TARGB TPainter::ChangeOpacity(std::uint8_t Opacity, TARGB Color) {
  return (Color & 0x00FFFFFFu) | (TARGB(Opacity) << 24);
}

TARGB TPainter::MakeGray(std::uint8_t R) { return MakeGray(255, R); }

TARGB TPainter::MakeGray(std::uint8_t A, std::uint8_t R) {
  return (TARGB(A) << 24) | (TARGB(R) << 16) | (TARGB(R) << 8) | R;
}

TGPPath TPainter::GetRectPath(const TGPRectF& R) {
  TGPPath P;
  P.AddRectangle(R);
  return P;
}

// The rad values are the width and height of each arc's box, so they act as diameters: 16 rounds a
// corner with a radius of 8. The arcs run clockwise from the top left, and the path joins them
// with straight edges.
TGPPath TPainter::GetRoundRectPath(const TGPRectF& R, float radTL, float radTR, float radBR, float radBL) {
  TGPPath P;
  P.AddArc(R.X, R.Y, radTL, radTL, 180, 90);
  P.AddArc(R.X + R.Width - radTR, R.Y, radTR, radTR, 270, 90);
  P.AddArc(R.X + R.Width - radBR, R.Y + R.Height - radBR, radBR, radBR, 0, 90);
  P.AddArc(R.X, R.Y + R.Height - radBL, radBL, radBL, 90, 90);
  P.CloseFigure();
  return P;
}

// Two half circles as wide as the height, joined by straight edges. R should be at least as wide
// as it is high: 40 x 20 puts the right arc's box at X + 20, while a narrower R makes the two arcs
// overlap.
TGPPath TPainter::GetPillPath(const TGPRectF& R) {
  TGPPath P;
  float D = R.Height;
  P.AddArc(R.X, R.Y, D, D, 90, 180);
  P.AddArc(R.X + R.Width - D, R.Y, D, D, 270, 180);
  P.CloseFigure();
  return P;
}

TGPPath TPainter::GetVertPillPath(const TGPRectF& R) {
  TGPPath P;
  float D = R.Width;
  P.AddArc(R.X, R.Y, D, D, 180, 180);
  P.AddArc(R.X, R.Y + R.Height - D, D, D, 0, 180);
  P.CloseFigure();
  return P;
}

// Size is in 96 DPI units: 14 at 144 DPI becomes 21 pixels. Only the low four bits of Style reach
// the font.
TFontSpec TPainter::UIFont(int Dpi, int Size, TFontStyles Style) const {
  return {FFontFamily, float(calc(Dpi, Size)), Style & 15u, false};
}

TFontSpec TPainter::SymbolFont(int Dpi, int Size) const {
  return {FFontFamilySymbol, float(calc(Dpi, Size)), 0, false};
}

void TPainter::DrawFocusRect(int /*Dpi*/, TCanvas& gr, const TGPRectF& R) {
  TGPPath Path = GetRoundRectPath(R, 16, 16, 16, 16);
  gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  // The caller's pixel offset mode is put back after the outline is drawn; the smoothing mode
  // stays at AntiAlias.
  TPixelOffsetMode Old = gr.GetPixelOffsetMode();
  gr.SetPixelOffsetMode(TPixelOffsetMode::None);
  gr.DrawPath(FocusPen, Path);
  gr.SetPixelOffsetMode(Old);
}

TGPSizeF TPainter::MeasureText(int Dpi, std::string_view Text, int Size) {
  return FMeagureGr->MeasureString(UIFont(Dpi, Size), Text);
}

TGPSizeF TPainter::MeasureCaption(int Dpi, std::string_view Text, int Size, TFontStyles Style, int Width) {
  // Without a positive width there is nothing to wrap at, so the text is measured as it stands.
  if (Width <= 0) return FMeagureGr->MeasureString(UIFont(Dpi, Size, Style), Text);
  TTextFormat Fmt;
  Fmt.SingleLine = false;
  Fmt.WordBreak = true;
  return FMeagureGr->MeasureText(UIFont(Dpi, Size, Style), Text, Width, Fmt);
}

void TPainter::DrawText(int Dpi, TCanvas& Canvas, const TRect& R, std::string_view Text, TColor Color, int Size,
                        TKxAlignment HAlign, TKxAlignment VAlign) {
  TFontSpec F{FFontFamily, float(calc(Dpi, Size)), 0, true};
  TTextFormat Fmt;
  Fmt.HAlign = HAlignOf(HAlign);
  Fmt.VAlign = VAlignOf(VAlign);
  Fmt.SingleLine = true;
  Fmt.EndEllipsis = true;
  // The extra measuring is done only when a listener is set. Text exactly as wide as R counts as
  // fitting.
  if (OnTextCut && !Text.empty())
    if (const float W = Canvas.MeasureString(F, Text).Width; W > float(R.Width())) OnTextCut(Text, W, R.Width());
  Canvas.DrawText(F, Text, R, ColorToArgb(Color), Fmt);
}

void TPainter::DrawText2(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, bool Enabled,
                         TFontStyles Style, int Size, TKxAlignment HAlign, TKxAlignment VAlign) {
  // Only the colour comes from the current painter; font and drawing stay with this object. With
  // no current painter set, this object's own brushes are used.
  TPainter* Cur = CurrentPainter;
  TPainter* P = Cur ? Cur : this;
  DrawColoredText(Dpi, gr, R, Text, Enabled ? P->TextBrush.GetColor() : P->DisabledTextBrush.GetColor(), Style,
                  Size, HAlign, VAlign);
}

void TPainter::DrawColoredText(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, TARGB Color,
                               TFontStyles Style, int Size, TKxAlignment HAlign, TKxAlignment VAlign) {
  gr.SetPixelOffsetMode(TPixelOffsetMode::Default);
  if (Text.empty()) {
    // Each way out of this method resets the clip, even with nothing drawn, so a caller that
    // relies on its own clip must set it again.
    gr.ResetClip();
    return;
  }
  TFontSpec F = UIFont(Dpi, Size, Style);
  TGPSizeF S = gr.MeasureString(F, Text);
  // A long translation in a text block that may wrap: as many lines as the box holds.
  if (WrapLongText && S.Width > float(R.Width()) && S.Height > 0 && float(R.Height()) >= 2 * S.Height) {
    // With a line height of 20, a box 40 high gets here, while one 39 high falls through to the
    // single clipped line.
    TTextFormat Fmt;
    Fmt.HAlign = HAlignOf(HAlign);
    Fmt.VAlign = VAlignOf(VAlign);
    Fmt.SingleLine = false;
    Fmt.WordBreak = true;
    const TGPSizeF Wrapped = gr.MeasureText(F, Text, R.Width(), Fmt);
    // Wrapping can still fail in two ways: one word wider than the box, or more lines than its
    // height holds.
    if (OnTextCut && (Wrapped.Width > float(R.Width()) || Wrapped.Height > float(R.Height())))
      OnTextCut(Text, Wrapped.Width, R.Width());
    gr.DrawText(F, Text, R, Color, Fmt);
    gr.ResetClip();
    return;
  }
  if (OnTextCut && S.Width > float(R.Width())) OnTextCut(Text, S.Width, R.Width());
  // This branch adds no ellipsis, so the clip is what cuts long text. Centred text that is too
  // wide loses both ends, because its offset is negative.
  gr.SetClip(R);
  int X = R.Left + AlignOffset(HAlign, R.Width(), S.Width);
  int Y = R.Top + AlignOffset(VAlign, R.Height(), S.Height);
  Brush.SetColor(Color);
  gr.DrawString(F, Text, float(X), float(Y), Color);
  gr.ResetClip();
}

void TPainter::DrawSymbol(int Dpi, TCanvas& Canvas, const TRect& R, std::string_view Text, TColor Color, int Size,
                          TKxAlignment HAlign, TKxAlignment VAlign) {
  // Always the MDL2 family; a system with only the newer symbol font draws from that.
  std::string Family = FontFamilyInstalled("Segoe MDL2 Assets") ? "Segoe MDL2 Assets" : FFontFamilySymbol;
  TFontSpec F{Family, float(calc(Dpi, Size)), 0, true};
  TTextFormat Fmt;
  Fmt.HAlign = HAlignOf(HAlign);
  Fmt.VAlign = VAlignOf(VAlign);
  Fmt.SingleLine = true;
  Fmt.EndEllipsis = true;
  Canvas.DrawText(F, Text, R, ColorToArgb(Color), Fmt);
}

void TPainter::DrawSymbol2(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, TARGB Color, int Size) {
  gr.SetPixelOffsetMode(TPixelOffsetMode::Default);
  // Leaves before the first character is read, as an empty string has none.
  if (Text.empty()) return;
  // Size 16 at 120 DPI gives an em box of 20, which starts 14 pixels in when R is 48 wide.
  int E = calc(Dpi, Size);
  // The glyph's em box, centred; the canvas centres the font's own box within it.
  TGPRectF Box{float(R.Left + RoundHalfEven((R.Width() - E) / 2.0)),
               float(R.Top + RoundHalfEven((R.Height() - E) / 2.0)), float(E), float(E)};
  TPainter* Cur = CurrentPainter;
  TPainter* P = Cur ? Cur : this;
  P->Brush.SetColor(Color);
  // One glyph: the first character of Text.
  std::size_t First = 0;
  gr.DrawGlyph(SymbolFont(Dpi, Size), NextCodePoint(Text, First), Box, Color);
}
