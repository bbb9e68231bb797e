/*
 * Keeps the current painter and paints the text, breadcrumb, separator, border and calendar parts
 * of the Windows 11 look. The painter is made on first use or put in place by SetCurrentPainter,
 * and both ways go through one function-local slot. Apart from the plain text block, the drawing
 * methods build a TTheme from the painter and the DPI, take scaled sizes and light or dark colours
 * from it, and paint from back to front. They share the inherited Pen and Brush, which are set up
 * again before use.
 */
#include "toolkit/Win11Painter.h"

#include <algorithm>
#include <cmath>

#include "monitors/KxColorUtils.h"
#include "toolkit/Win11PainterTheme.h"

using namespace win11painter;

const TCurrentPainter CurrentPainter;

namespace {

struct TPainterSlot {
  std::unique_ptr<TPainter> Painter;
  bool Assigned = false;  // made or set once; a later null stays null
};

// A function-local static is built on the first call, so the slot is ready even when another
// static initialiser asks for the painter.
TPainterSlot& Slot() {
  static TPainterSlot S;
  return S;
}

}  // namespace

int TextStyleSize(TKxTextStyle S) {
  switch (S) {
    case tsCaption: return 12;
    case tsBody: return 15;
    case tsSubtitle: return 19;
    case tsTitle: return 23;
    case tsTitleLarge: return 32;
  }
  // Reached only by a value outside the listed styles, which then gets the body size.
  return 15;
}

// The slot keeps ownership and the caller borrows the pointer. It is null once SetCurrentPainter
// has been given null.
TPainter* TCurrentPainter::Get() const {
  TPainterSlot& S = Slot();
  if (!S.Assigned) {
    S.Assigned = true;
    S.Painter = std::make_unique<TWin11Painter>();
  }
  return S.Painter.get();
}

// Destroys the previous painter, so a pointer taken earlier from Get must not be used after this
// call.
void SetCurrentPainter(std::unique_ptr<TPainter> P) {
  TPainterSlot& S = Slot();
  S.Assigned = true;
  S.Painter = std::move(P);
}

void TWin11Painter::DrawTextBlock(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                  std::uint8_t Opacity, bool Enabled, TFontStyles Style, TKxTextStyle TextStyle,
                                  TKxAlignment HorizAlignment, TKxAlignment VertAlignment) {
  TGraphics G(Canvas);
  TARGB C = ChangeOpacity(Opacity, Enabled ? FTextColor : FDisabledTextColor);
  DrawColoredText(Dpi, Canvas, R, Caption, C, Style, TextStyleSize(TextStyle), HorizAlignment, VertAlignment);
}

void TWin11Painter::DrawBreadcrumbsBar(int Dpi, TCanvas& Canvas, const TRect& R,
                                       const std::vector<std::string>& Items, int ItemIndex,
                                       const std::vector<TRect>& ItemRects, TKxDrawState State,
                                       TKxTextStyle TextStyle) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int Size = TextStyleSize(TextStyle);
  // The shorter list sets the count, so an item without a rectangle is skipped instead of being
  // read out of bounds.
  const int Count = int(std::min(Items.size(), ItemRects.size()));
  for (int I = 0; I < Count; ++I) {
    TARGB C = FTextColor;
    if (!State.Enabled)
      C = FDisabledTextColor;
    else if (I == ItemIndex && I != Count - 1 && (State.Hovered || State.Pressed))
      C = ChangeOpacity(State.Pressed ? 100 : 150, FTextColor);
    const TRect& IR = ItemRects[size_t(I)];
    DrawColoredText(Dpi, Canvas, IR, Items[size_t(I)], C, 0, Size, TKxAlignment::Left, TKxAlignment::Center);
    if (I < Count - 1) {
      // The mark sits right of the item in a box as wide as the text size, so ItemRects must leave
      // that gap. It is drawn at about two thirds of the text: 15 gives 15 - 5 = 10.
      int Box = T.c(Size);
      DrawSymbol2(Dpi, Canvas, Rect(IR.Right, IR.Top, IR.Right + Box, IR.Bottom), "\xEE\x80\x8F", FTextColor,
                  Size - Size / 3);
    }
  }
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, R.Width() - 1, R.Height() - 1));
}

namespace {

// Runs along the middle of R, with a vertical line kept 5 scaled pixels off both ends. The far end
// is R.Width or R.Height itself, which presumes that R starts at the canvas origin.
void DrawSeparatorLine(TPainter& P, int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation,
                       TARGB Color) {
  gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  P.Pen.SetWidth(calc(Dpi, 1));
  P.Pen.SetColor(Color);
  if (Orientation == TKxOrientation::Horizontal)
    gr.DrawLine(P.Pen, R.X, R.Height / 2, R.Width, R.Height / 2);
  else
    gr.DrawLine(P.Pen, R.Width / 2, R.Y + calc(Dpi, 5), R.Width / 2, R.Height - calc(Dpi, 5));
}

}  // namespace

void TWin11Painter::DrawSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation,
                                  bool /*Enabled*/) {
  TTheme T{*this, Dpi};
  DrawSeparatorLine(*this, Dpi, gr, R, Orientation, T.LD(T.grey(133, 50), 0x5A000000u));
}

void TWin11Painter::DrawAppBarSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation,
                                        bool /*Enabled*/) {
  TTheme T{*this, Dpi};
  DrawSeparatorLine(*this, Dpi, gr, R, Orientation, T.LD(T.grey(210), T.grey(50)));
}

void TWin11Painter::DrawBorder(int Dpi, TCanvas& gr, const TGPRectF& R, TARGB LightColor, TARGB DarkColor,
                               TKxCorners Rounded, int ExpandL, int ExpandR, int ExpandT, int ExpandB, int BorderSize,
                               bool NoFill, TKxDrawState /*State*/) {
  TTheme T{*this, Dpi};
  const float pw = T.pw();
  gr.SetPixelOffsetMode(TPixelOffsetMode::Half);
  // Half a pen width of inset keeps the stroke inside the expanded box. With pw 1, width 100,
  // ExpandL 2 and ExpandR 3 at 96 DPI, X is -1.5 and the width 104, so the ink spans -2 to 103.
  TGPRectF Box = RectF(-T.c(ExpandL) + pw / 2, -T.c(ExpandT) + pw / 2, R.Width + T.c(ExpandL + ExpandR) - pw,
                       R.Height + T.c(ExpandT + ExpandB) - pw);
  // BorderSize is the arc size of the rounded corners; the stroke stays pw wide whatever it is.
  const float Arc = T.c(BorderSize);
  TGPPath Path = GetRoundRectPath(Box, Rounded.TopLeft ? Arc : 1, Rounded.TopRight ? Arc : 1,
                                  Rounded.BottomRight ? Arc : 1, Rounded.BottomLeft ? Arc : 1);
  if (!NoFill) {
    Brush.SetColor(T.Dark() ? DarkColor : LightColor);
    gr.FillPath(Brush, Path);
  }
  Pen.SetWidth(pw);
  Pen.SetColor(T.LD(T.grey(133, 40), 0x46000000u));
  gr.DrawPath(Pen, Path);
}

void TWin11Painter::DrawCalendarItem(int Dpi, TCanvas& gr, const TRect& R, const std::string& Text, bool IsStrong,
                                     bool IsToday, bool IsMarked, TKxDrawState State) {
  TTheme T{*this, Dpi};
  const TGPRectF Cell = MakeRectF(R);
  const int A = State.Enabled ? 255 : 128;
  TARGB C = IsStrong ? FTextColor : FDisabledTextColor;
  if (State.Hovered) {
    Brush.SetColor(T.text(State.Pressed ? 5 : 10));
    gr.FillEllipse(Brush, Cell);
    if (State.Pressed) C = FDisabledTextColor;
  }
  if (State.Selected) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(FActiveColor);
    gr.DrawEllipse(Pen, Cell);
    C = FActiveColor;
  }
  if (IsToday) {
    TGPRectF E = Cell;
    // Shrinks the disc so that the selection ring painted before it stays visible: a 40 pixel cell
    // gets a 36 pixel disc at 96 DPI.
    if (State.Selected) E = RectF(Cell.X + T.c(2), Cell.Y + T.c(2), Cell.Width - 2 * T.c(2), Cell.Height - 2 * T.c(2));
    Brush.SetColor(T.accent(A));
    gr.FillEllipse(Brush, E);
    C = ColorToArgb(FBGCol);
  }
  if (IsMarked) {
    // The dot is a fifth of the shorter side and sits below the centre: in a 40 by 40 cell D is 8
    // and the dot spans 28 to 36 downwards. On today's disc it takes the background colour, as the
    // accent would vanish there.
    const float D = std::min(Cell.Width, Cell.Height) / 5;
    Brush.SetColor(IsToday ? C : T.accent(A));
    gr.FillEllipse(Brush, RectF(Cell.X + (Cell.Width - D) / 2, Cell.Y + (Cell.Height - D) / 2 + 1.5f * D, D, D));
  }
  // Comes last so that it fades whichever colour the steps above chose.
  if (!State.Enabled) C = ChangeOpacity(128, C);
  DrawColoredText(Dpi, gr, R, Text, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
}
