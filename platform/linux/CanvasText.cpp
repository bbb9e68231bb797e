/*
 * Measures and draws text with Pango on a canvas's cairo context, along two paths. Strings, boxed
 * text and glyphs go through PrepareLayout and the shared Layout, then ShowLayout, placed from the
 * viewport origin without the world transform. Text runs go through PrepareRun and RunLayout and
 * are filled as outlines with a brush, following the world transform. Layout keeps its font and
 * text between calls, so width, ellipsis and paragraph mode have to be set after PrepareLayout,
 * which resets them.
 */
#include "platform/linux/CanvasCairo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "platform/Fonts.h"
#include "platform/TextEncoding.h"

namespace {

// One deleter for both Pango types, chosen by overload; each call drops one reference.
struct TPangoUnref {
  void operator()(PangoFontMetrics* P) const { pango_font_metrics_unref(P); }
  void operator()(PangoAttrList* P) const { pango_attr_list_unref(P); }
};
using TPangoFontMetricsPtr = std::unique_ptr<PangoFontMetrics, TPangoUnref>;
using TPangoAttrListPtr = std::unique_ptr<PangoAttrList, TPangoUnref>;

// Replaces Windows symbol code points by their substitutes; unmapped ones vanish.
std::string SubstituteText(std::string_view Text) {
  std::string Out;
  const gchar* P = Text.data();
  const gchar* End = P + Text.size();
  while (P < End) {
    gunichar C = g_utf8_get_char_validated(P, End - P);
    // These two values mark invalid and incomplete UTF-8. Conversion stops there, keeping what
    // came before and dropping the rest.
    if (C == gunichar(-1) || C == gunichar(-2)) break;
    TSymbolSubstitute S = SubstituteSymbol(char32_t(C));
    if (S.Found) AppendUtf8(Out, S.CodePoint);
    P = g_utf8_next_char(P);
  }
  return Out;
}

// The key for both font caches. Each cache sets its own scale for Size64 and its own packing of
// Style, so keys mustn't be mixed between them.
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
  // Sizes are rounded to 1/64 pixel: 12.005 gives 768, the same as 12, and shares its description.
  // Underline and strikeout play no part in the description, as PrepareLayout adds them as
  // attributes.
  TFontKey Key{Family, int(std::lround(EmPixels * 64)), Style & 3u};
  auto It = Cache.find(Key);
  if (It != Cache.end()) return It->second;
  PangoFontDescription* D = pango_font_description_new();
  pango_font_description_set_family(D, Family.c_str());
  // An absolute size is in device units, so the context's resolution does not scale it. Sizes
  // below one pixel are raised to one.
  pango_font_description_set_absolute_size(D, std::max(1.0, EmPixels) * PANGO_SCALE);
  pango_font_description_set_weight(D, (Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(D, (Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  Cache.emplace(Key, D);
  return D;
}

}  // namespace

// Loads Layout with a font and text for the callers to measure or show. The returned text can
// differ from Text when symbols were substituted.
std::string TCanvasImpl::PrepareLayout(const TFontSpec& Font, std::string_view Text) {
  std::string Family = Font.Family;
  std::string Str(Text);
  // A symbol font that needs a substitute changes both family and text, another symbol font keeps
  // its name, and an ordinary family goes through ResolveFontFamily.
  if (SymbolFontNeedsSubstitute(Family)) {
    Family = SubstituteSymbolFamily;
    Str = SubstituteText(Text);
  } else if (!IsSymbolFontFamily(Family)) {
    Family = ResolveFontFamily(Family);
  }
  double Em = Font.Size;
  // Size is then the height of the whole line cell, ascent plus descent, and has to be turned into
  // an em size.
  if (Font.CellHeight) Em = Font.Size * CellToEm(Family, Font.Style);
  PangoFontDescription* Desc = FontDescription(Family, Em, Font.Style);
  // Undoes what MeasureText or DrawText set for the previous text. This must come before the early
  // return, because a matching font and text says nothing about the old width.
  pango_layout_set_width(Layout.get(), -1);
  pango_layout_set_ellipsize(Layout.get(), PANGO_ELLIPSIZE_NONE);
  pango_layout_set_single_paragraph_mode(Layout.get(), FALSE);
  // Measuring and then drawing the same text lays it out once.
  if (Desc == LastDesc && Font.Style == LastStyle && Str == LastText) return Str;
  LastDesc = Desc;
  LastStyle = Font.Style;
  LastText = Str;
  pango_layout_set_font_description(Layout.get(), Desc);
  TPangoAttrListPtr Attrs;
  if (Font.Style & (fsUnderline | fsStrikeOut)) {
    Attrs.reset(pango_attr_list_new());
    if (Font.Style & fsUnderline)
      pango_attr_list_insert(Attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (Font.Style & fsStrikeOut) pango_attr_list_insert(Attrs.get(), pango_attr_strikethrough_new(TRUE));
  }
  // A null list clears the attributes of the previous text, so underlining doesn't carry over.
  pango_layout_set_attributes(Layout.get(), Attrs.get());
  pango_layout_set_text(Layout.get(), Str.data(), int(Str.size()));
  return Str;
}

// Measures the font once at 100 pixels and caches the ratio for this canvas. If ascent plus
// descent come to 125, the ratio is 0.8, and a cell height of 20 means an em of 16.
double TCanvasImpl::CellToEm(const std::string& Family, TFontStyles Style) {
  auto Key = std::make_pair(Family, Style & 3u);
  auto It = CellRatio.find(Key);
  if (It != CellRatio.end()) return It->second;
  TPangoFontMetricsPtr M(pango_context_get_metrics(Context.get(), FontDescription(Family, 100, Style), nullptr));
  double Cell = double(pango_font_metrics_get_ascent(M.get()) + pango_font_metrics_get_descent(M.get())) / PANGO_SCALE;
  // A font reporting no height gets a ratio of 1, which avoids dividing by zero.
  double Ratio = Cell > 0 ? 100.0 / Cell : 1.0;
  CellRatio.emplace(Key, Ratio);
  return Ratio;
}

TGPSizeF TCanvasImpl::LayoutSize() {
  PangoRectangle Logical;
  // The logical extents give advances and line heights, not the inked area, so the size suits
  // placing text rather than finding its painted bounds.
  pango_layout_get_extents(Layout.get(), nullptr, &Logical);
  return {float(Logical.width) / PANGO_SCALE, float(Logical.height) / PANGO_SCALE};
}

// Shows what PrepareLayout loaded, with X and Y as the top left corner relative to the viewport.
void TCanvasImpl::ShowLayout(double X, double Y, TARGB Color) {
  OriginMatrix();
  // Pango's context keeps its own copy of the matrix, so the layout must be updated after the
  // change and before it is shown.
  pango_cairo_update_layout(Cr.get(), Layout.get());
  SetSourceARGB(Cr.get(), Color);
  cairo_move_to(Cr.get(), X, Y);
  pango_cairo_show_layout(Cr.get(), Layout.get());
  // Drops the current point, so that the next path doesn't start from the text.
  cairo_new_path(Cr.get());
  ApplyMatrix();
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
  // A width of 0 or less leaves the text unwrapped.
  if (Format.WordBreak && Width > 0) pango_layout_set_width(FImpl->Layout.get(), Width * PANGO_SCALE);
  if (Format.SingleLine) pango_layout_set_single_paragraph_mode(FImpl->Layout.get(), TRUE);
  return FImpl->LayoutSize();
}

void TCanvas::DrawText(const TFontSpec& Font, std::string_view Text, const TRect& R, TARGB Color,
                       const TTextFormat& Format) {
  if (Text.empty() || R.IsEmpty()) return;
  PangoLayout* L = FImpl->Layout.get();
  FImpl->PrepareLayout(Font, Text);
  if (Format.SingleLine) {
    pango_layout_set_single_paragraph_mode(L, TRUE);
    if (Format.EndEllipsis) {
      // Ellipsizing needs a width limit, since the layout otherwise grows to fit the text.
      pango_layout_set_width(L, R.Width() * PANGO_SCALE);
      pango_layout_set_ellipsize(L, PANGO_ELLIPSIZE_END);
    }
  } else if (Format.WordBreak) {
    pango_layout_set_width(L, R.Width() * PANGO_SCALE);
  }
  // Measured after wrapping and ellipsis are settled, because the alignment below depends on the
  // final size.
  TGPSizeF S = FImpl->LayoutSize();
  double X = R.Left, Y = R.Top;
  // Rounded down to a whole pixel: text 33.4 wide in a box of 100 starts 33 in, not 33.3. Text
  // wider than the box gets a negative offset and is clipped on both sides.
  if (Format.HAlign == TTextHAlign::Center) X = R.Left + std::floor((R.Width() - S.Width) / 2);
  if (Format.HAlign == TTextHAlign::Right) X = R.Right - std::ceil(S.Width);
  if (Format.VAlign == TTextVAlign::Center) Y = R.Top + std::floor((R.Height() - S.Height) / 2);
  if (Format.VAlign == TTextVAlign::Bottom) Y = R.Bottom - std::ceil(S.Height);
  // A lone substituted symbol that must be turned goes the glyph's way.
  gunichar First = g_utf8_get_char_validated(Text.data(), gssize(Text.size()));
  // The bound on First rules out both decoding errors, and the pointer comparison makes sure that
  // Text is exactly one character.
  if (SymbolFontNeedsSubstitute(Font.Family) && First < 0x110000 &&
      g_utf8_next_char(Text.data()) == Text.data() + Text.size() && SubstituteSymbol(First).QuarterTurns) {
    Save();
    // DrawGlyph doesn't clip by itself, so the box is clipped here and Restore lifts the clip
    // again.
    IntersectClip(R);
    DrawGlyph(Font, First, MakeRectF(float(X), float(Y), S.Width, S.Height), Color);
    Restore();
    return;
  }
  cairo_t* Cr = FImpl->Cr.get();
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
    // A symbol without a substitute draws nothing.
    if (!S.Found) return;
    AppendUtf8(Text, S.CodePoint);
    F.Family = SubstituteSymbolFamily;
    Turns = S.QuarterTurns;
  } else {
    AppendUtf8(Text, CodePoint);
  }
  FImpl->PrepareLayout(F, Text);
  TGPSizeF S = FImpl->LayoutSize();
  // Centres the glyph and rounds to a whole pixel: a box at 10 of width 16 with a glyph 9.5 wide
  // gives 13.25, so 13.
  double X = std::nearbyint(Box.X + (Box.Width - S.Width) / 2);
  double Y = std::nearbyint(Box.Y + (Box.Height - S.Height) / 2);
  if (Turns == 0) {
    FImpl->ShowLayout(X, Y, Color);
    return;
  }
  cairo_t* Cr = FImpl->Cr.get();
  // Set before the save, so that the restore returns to this unrotated matrix for the second
  // layout update.
  FImpl->OriginMatrix();
  cairo_save(Cr);
  double Cx = X + S.Width / 2, Cy = Y + S.Height / 2;
  // Turns about the glyph's centre: move there, rotate, then step back by half the size so that
  // 0,0 is its top left corner. With y pointing down, one positive turn is 90 degrees clockwise.
  cairo_translate(Cr, Cx, Cy);
  cairo_rotate(Cr, Turns * std::numbers::pi / 2);
  cairo_translate(Cr, -S.Width / 2, -S.Height / 2);
  pango_cairo_update_layout(Cr, FImpl->Layout.get());
  SetSourceARGB(Cr, Color);
  cairo_move_to(Cr, 0, 0);
  pango_cairo_show_layout(Cr, FImpl->Layout.get());
  cairo_new_path(Cr);
  cairo_restore(Cr);
  // Layout may be reused for the same text, so it has to forget the rotation.
  pango_cairo_update_layout(Cr, FImpl->Layout.get());
  FImpl->ApplyMatrix();
}

// Loads RunLayout on every call, without the reuse check of PrepareLayout. The baseline is
// measured down from the layout's top.
std::pair<double, double> TCanvasImpl::PrepareRun(const TFontSpec& Font, int Weight, std::string_view Text) {
  if (!RunLayout) {
    RunContext.reset(pango_cairo_create_context(Cr.get()));
    TCairoFontOptionsPtr Fo(cairo_font_options_create());
    cairo_font_options_set_antialias(Fo.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Fo.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(Fo.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(RunContext.get(), Fo.get());
    pango_cairo_context_set_resolution(RunContext.get(), 96);
    // Keeps glyph positions fractional, so that spacing stays even when the run is scaled.
    pango_context_set_round_glyph_positions(RunContext.get(), FALSE);
    RunLayout.reset(pango_layout_new(RunContext.get()));
  }
  // Runs name families as documents do (a list, generic names); the font map resolves them.
  TFontKey Key{Font.Family, int(std::lround(std::max(0.0f, Font.Size) * 1024)),
               TFontStyles((Font.Style & fsItalic) | (unsigned(std::clamp(Weight, 1, 1000)) << 4))};
  // Shared by all canvases. Its keys hold the size times 1024 and combine the weight with the
  // italic bit, so each weight gets its own entry.
  static std::map<TFontKey, PangoFontDescription*> Cache;
  auto It = Cache.find(Key);
  if (It == Cache.end()) {
    if (Cache.size() > 256) Cache.clear();  // documents pick sizes freely; keep the cache small
    PangoFontDescription* D = pango_font_description_from_string("");
    pango_font_description_set_family(D, Font.Family.c_str());
    pango_font_description_set_absolute_size(D, std::max(0.0f, Font.Size) * PANGO_SCALE);
    pango_font_description_set_weight(D, PangoWeight(std::clamp(Weight, 100, 1000)));
    pango_font_description_set_style(D, (Font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    It = Cache.emplace(Key, D).first;
  }
  pango_layout_set_font_description(RunLayout.get(), It->second);
  TPangoAttrListPtr Attrs;
  if (Font.LetterSpacing != 0) {
    Attrs.reset(pango_attr_list_new());
    pango_attr_list_insert(Attrs.get(), pango_attr_letter_spacing_new(int(std::lround(Font.LetterSpacing * PANGO_SCALE))));
  }
  pango_layout_set_attributes(RunLayout.get(), Attrs.get());
  pango_layout_set_text(RunLayout.get(), Text.data(), int(Text.size()));
  PangoRectangle Logical;
  pango_layout_get_extents(RunLayout.get(), nullptr, &Logical);
  return {double(pango_layout_get_baseline(RunLayout.get())) / PANGO_SCALE, double(Logical.width) / PANGO_SCALE};
}

float TCanvas::MeasureTextRun(const TFontSpec& Font, int Weight, std::string_view Text) {
  // Written as a negation so that a NaN size is refused as well as zero and negative ones.
  if (Text.empty() || !(Font.Size > 0)) return 0;
  return float(FImpl->PrepareRun(Font, Weight, Text).second);
}

// Y is the baseline, and X is the left, centre or right of the run as Anchor says. Returns the
// advance, which callers can add to place what follows.
float TCanvas::DrawTextRun(const TFontSpec& Font, int Weight, std::string_view Text, float X, float Y,
                           TTextHAlign Anchor, const TGPBrush& Brush) {
  if (Text.empty() || !(Font.Size > 0)) return 0;
  auto [Baseline, Advance] = FImpl->PrepareRun(Font, Weight, Text);
  // With X = 100 and an advance of 40, the run starts at 100, 80 or 60 for left, centre and right.
  double Left = X - (Anchor == TTextHAlign::Right ? Advance : Anchor == TTextHAlign::Center ? Advance / 2 : 0);
  cairo_t* Cr = FImpl->Cr.get();
  FImpl->SetBrush(Brush);
  // As outlines, not glyph images: glyph images land on whole pixels.
  cairo_new_path(Cr);
  // Pango places a layout by its top left corner, so the baseline is subtracted to bring it onto
  // Y.
  cairo_move_to(Cr, Left, Y - Baseline);
  pango_cairo_layout_path(Cr, FImpl->RunLayout.get());
  // Overlapping contours within a glyph must add up; under the resting even-odd rule the overlaps
  // would become holes.
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(Cr);
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
  return float(Advance);
}
