#include "toolkit/Win11Painter.h"

#include <algorithm>
#include <cmath>

#include "monitors/KxColorUtils.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxItemBase.h"

const TCurrentPainter CurrentPainter;

namespace {

struct TPainterSlot {
  std::unique_ptr<TPainter> Painter;
  bool Assigned = false;  // made or set once; a later null stays null
};

TPainterSlot& Slot() {
  static TPainterSlot S;
  return S;
}

int TextStyleSize(TKxTextStyle S) {
  switch (S) {
    case tsCaption: return 12;
    case tsBody: return 15;
    case tsSubtitle: return 19;
    case tsTitle: return 23;
    case tsTitleLarge: return 32;
  }
  return 15;
}

TGPRectF RectF(float X, float Y, float W, float H) { return {X, Y, W, H}; }

// A graphics object made on a canvas: fresh modes, anti-aliased, restored afterwards.
class TGraphics {
public:
  explicit TGraphics(TCanvas& C) : FScope(C) { C.SetSmoothingMode(TSmoothingMode::AntiAlias); }

private:
  TCanvasScope FScope;
};

}  // namespace

TPainter* TCurrentPainter::Get() const {
  TPainterSlot& S = Slot();
  if (!S.Assigned) {
    S.Assigned = true;
    S.Painter = std::make_unique<TWin11Painter>();
  }
  return S.Painter.get();
}

void SetCurrentPainter(std::unique_ptr<TPainter> P) {
  TPainterSlot& S = Slot();
  S.Assigned = true;
  S.Painter = std::move(P);
}

namespace {

// Shorthands over the painter's theme.
struct TTheme {
  const TPainter& P;
  int Dpi;
  int c(int N) const { return calc(Dpi, N); }
  bool Dark() const { return P.FDarkMode; }
  template <class T>
  T LD(T Light, T Dark) const { return P.FDarkMode ? Dark : Light; }
  TARGB text(int A) const { return TPainter::ChangeOpacity(std::uint8_t(A), P.FTextColor); }
  TARGB accent(int A) const { return TPainter::ChangeOpacity(std::uint8_t(A), P.FActiveColor); }
  TARGB grey(int V, int A = 255) const { return TPainter::MakeGray(std::uint8_t(A), std::uint8_t(V)); }
  float pw() const { return float(RoundHalfEven(Dpi / 96.0)); }
  // (calc(3), calc(3), W - calc(6), H - calc(6)), corners of radius 4.
  TGPPath StandardFrame(float W, float H) const {
    return TPainter::GetRoundRectPath(RectF(c(3), c(3), W - c(6), H - c(6)), c(8), c(8), c(8), c(8));
  }
  TARGB Ladder(bool Hovered, bool MouseDown) const { return text(MouseDown ? 7 : Hovered ? 15 : 0); }
  // Fill of text boxes and combo boxes.
  TARGB FieldFill(bool Enabled, bool Hovered, TFocusState FocusState) const {
    int V = !Enabled ? LD(246, 32) : FocusState != fsUnfocused ? LD(255, 31) : Hovered ? LD(245, 50) : LD(249, 45);
    return grey(V);
  }
};

// The framed field of buttons, combo boxes and time pickers: a rounded frame inset by calc(Inset) - pw / 2,
// its outline, and the elevation line unless pressed (dark: at the top edge, light: calc(BottomInset) above
// the bottom). Leaves the pen as the outline pen.
void DrawFieldFrame(TPainter& P, const TTheme& T, TCanvas& Canvas, float W, float H, int Inset, int BottomInset,
                    TARGB Fill, bool MouseDown) {
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const float pw = T.pw();
  P.Pen.SetWidth(pw);
  TGPPath Frame = TPainter::GetRoundRectPath(RectF(T.c(Inset) - pw / 2, T.c(Inset) - pw / 2, W - T.c(6), H - T.c(6)),
                                             T.c(8), T.c(8), T.c(8), T.c(8));
  P.Brush.SetColor(Fill);
  Canvas.FillPath(P.Brush, Frame);
  P.Pen.SetColor(T.LD(T.grey(133, 50), T.grey(153, 25)));
  Canvas.DrawPath(P.Pen, Frame);
  if (!MouseDown) {
    const float Y = T.Dark() ? T.c(Inset) - pw / 2 : H - T.c(BottomInset) - pw / 2;
    Canvas.DrawLine(P.Pen, T.c(6), Y, W - T.c(6), Y);
  }
}

// The thin outline of list and grid views.
void DrawViewBorder(TPainter& P, const TTheme& T, TCanvas& Canvas, const TRect& R) {
  P.Pen.SetWidth(T.c(1));
  P.Pen.SetColor(T.LD(T.grey(133, 128), T.grey(153, 128)));
  Canvas.DrawRectangle(P.Pen, RectF(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
}

// The overlay scroll indicator of list and grid views whose content is Content pixels high.
void DrawViewScroll(TPainter& P, const TTheme& T, TCanvas& Canvas, const TRect& R, int Offset, double Content,
                    bool Expanded) {
  const int AreaH = R.Height();
  const float X = R.Right - T.c(Expanded ? 9 : 5), Wd = T.c(Expanded ? 6 : 2);
  const float Top = float(std::abs(Offset) * double(AreaH) / Content);
  const float Hgt = float(AreaH * (AreaH * 100.0 / Content) / 100.0);
  P.Brush.SetColor(T.text(70));
  Canvas.FillPath(P.Brush, TPainter::GetVertPillPath(RectF(X, Top, Wd, Hgt)));
}

}  // namespace

void TWin11Painter::DrawButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, bool Enabled,
                               bool Hovered, bool MouseDown, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  int E = T.Dark() ? (MouseDown ? 5 : Hovered ? 20 : 15) : (MouseDown || Hovered ? 50 : 150);
  if (!Enabled) E /= 2;
  DrawFieldFrame(*this, T, Canvas, W, H, 4, 2, T.grey(255, E), MouseDown);
  int A = MouseDown ? 170 : 255;
  if (!Enabled) A /= 2;
  DrawColoredText(Dpi, Canvas, R, Caption, ChangeOpacity(A, T.LD(0xFF000000u, 0xFFFFFFFFu)), 0, 14,
                  TKxAlignment::Center, TKxAlignment::Center);
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}

void TWin11Painter::DrawActiveButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                     bool Enabled, bool Hovered, bool MouseDown, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
  const float pw = T.pw();
  Pen.SetWidth(pw);
  int A = MouseDown ? 200 : Hovered ? 220 : 255;
  if (!Enabled) A /= 2;
  Brush.SetColor(T.accent(A));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  if (!MouseDown) {
    Pen.SetColor(T.LD(T.grey(33, 100), T.grey(33, 50)));
    float Y = H - T.c(4) + pw / 2;
    Canvas.DrawLine(Pen, T.c(5), Y, W - T.c(6), Y);
  }
  int TA = MouseDown ? 170 : 255;
  if (!Enabled) TA /= 2;
  DrawColoredText(Dpi, Canvas, R, Caption, ChangeOpacity(TA, T.LD(0xFFFFFFFFu, 0xFF000000u)), 0, 14,
                  TKxAlignment::Center, TKxAlignment::Center);
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawToggle(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Text, bool IsOn,
                               bool Enabled, bool Hovered, bool MouseDown, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(59), R.Top, R.Right, R.Bottom), Text, Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = Enabled ? 255 : 128;
  TGPPath Track = GetPillPath(RectF(T.c(7), T.c(8), T.c(40), T.c(20)));
  if (IsOn) {
    Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
    Canvas.FillPath(ActiveBrush, Track);
  } else {
    if (Hovered) {
      Brush.SetColor(T.LD(T.grey(133, 40), T.grey(153, 20)));
      Canvas.FillPath(Brush, Track);
    }
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(133), T.grey(153)));
    Canvas.DrawPath(Pen, Track);
  }
  Brush.SetColor(IsOn ? T.LD(T.grey(240, A), T.grey(32, A)) : T.LD(T.grey(93, A), T.grey(204, A)));
  auto Knob = [&](int X, int Y, int D) { Canvas.FillEllipse(Brush, RectF(T.c(X), T.c(Y), T.c(D), T.c(D))); };
  if (MouseDown) {
    Knob(IsOn ? 29 : 11, 11, 14);
    Knob(IsOn ? 26 : 14, 11, 14);
  } else if (Hovered) {
    Knob(IsOn ? 29 : 11, 11, 14);
  } else {
    Knob(IsOn ? 31 : 11, 12, 12);
  }
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawCheckBox(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                 bool IsChecked, bool Enabled, bool Hovered, bool MouseDown,
                                 TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(35), R.Top, R.Right, R.Bottom), Caption, Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = Enabled ? 255 : 128;
  TGPPath Box = GetRoundRectPath(RectF(T.c(7), T.c(8), T.c(20), T.c(20)), T.c(8), T.c(8), T.c(8), T.c(8));
  Pen.SetWidth(T.c(1));
  if (IsChecked) {
    Brush.SetColor(T.accent(A));
    Canvas.FillPath(Brush, Box);
    Pen.SetColor(T.LD(T.grey(240, A), T.grey(32, A)));
    Canvas.DrawLine(Pen, T.c(11), T.c(18), T.c(15), T.c(22));
    Canvas.DrawLine(Pen, T.c(14), T.c(22), T.c(22), T.c(14));
  } else {
    Pen.SetColor(T.LD(T.grey(133, A), T.grey(153, A)));
    Canvas.DrawPath(Pen, Box);
  }
  if (Hovered || MouseDown) {
    int OA = MouseDown ? T.LD(40, 60) : T.LD(20, 30);
    int V = (!IsChecked && !T.Dark()) ? 33 : 240;
    Brush.SetColor(T.grey(V, OA));
    Canvas.FillPath(Brush, Box);
  }
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawRadioButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                    bool IsChecked, bool Enabled, bool Hovered, bool MouseDown,
                                    TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(35), R.Top, R.Right, R.Bottom), Caption, Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = Enabled ? 255 : 128;
  TGPRectF Circle = RectF(T.c(7), T.c(9), T.c(20), T.c(20));
  if (IsChecked) {
    Brush.SetColor(T.accent(A));
    Canvas.FillEllipse(Brush, Circle);
  } else {
    if (Hovered) {
      Brush.SetColor(T.LD(T.grey(133, 40), T.grey(153, 20)));
      Canvas.FillEllipse(Brush, Circle);
    }
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(133, A), T.grey(153, A)));
    Canvas.DrawEllipse(Pen, Circle);
  }
  if (IsChecked || MouseDown) {
    Brush.SetColor(T.LD(T.grey(240, A), T.grey(32, A)));
    if (Hovered && !MouseDown)
      Canvas.FillEllipse(Brush, RectF(T.c(10), T.c(12), T.c(14), T.c(14)));
    else
      Canvas.FillEllipse(Brush, RectF(T.c(11), T.c(13), T.c(12), T.c(12)));
  }
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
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
                                       const std::vector<TRect>& ItemRects, bool Enabled, bool Hovered,
                                       bool MouseDown, TKxTextStyle TextStyle, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int Size = TextStyleSize(TextStyle);
  const int Count = int(std::min(Items.size(), ItemRects.size()));
  for (int I = 0; I < Count; ++I) {
    TARGB C = FTextColor;
    if (!Enabled)
      C = FDisabledTextColor;
    else if (I == ItemIndex && I != Count - 1 && (Hovered || MouseDown))
      C = ChangeOpacity(MouseDown ? 100 : 150, FTextColor);
    const TRect& IR = ItemRects[size_t(I)];
    DrawColoredText(Dpi, Canvas, IR, Items[size_t(I)], C, 0, Size, TKxAlignment::Left, TKxAlignment::Center);
    if (I < Count - 1) {
      int Box = T.c(Size);
      DrawSymbol2(Dpi, Canvas, Rect(IR.Right, IR.Top, IR.Right + Box, IR.Bottom), "\xEE\x80\x8F", FTextColor,
                  Size - Size / 3);
    }
  }
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, R.Width() - 1, R.Height() - 1));
}

void TWin11Painter::DrawHyperlinkButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                        bool Enabled, bool Hovered, bool MouseDown, TKxAlignment HorizAlignment,
                                        TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Brush.SetColor(T.Ladder(Hovered, MouseDown));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  TRect TR = R;
  if (HorizAlignment == TKxAlignment::Left) TR.Left = T.c(8);
  if (HorizAlignment == TKxAlignment::Right) TR.Right -= T.c(8);
  DrawColoredText(Dpi, Canvas, TR, Caption, ChangeOpacity(Enabled ? 255 : 100, FActiveTextColor), 0, 14,
                  HorizAlignment, TKxAlignment::Center);
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawTextBox(int Dpi, TCanvas& gr, const TGPRectF& R, const TGPRectF& /*TextRect*/,
                                const std::string& /*Text*/, bool Enabled, bool Hovered, bool /*MouseDown*/,
                                TFocusState FocusState) {
  TTheme T{*this, Dpi};
  const float W = R.Width, H = R.Height;
  gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const float pw = T.pw();
  TGPPath Frame = GetRoundRectPath(RectF(T.c(3) - pw / 2, T.c(3) - pw / 2, W - T.c(6), H - T.c(6)), T.c(8),
                                   T.c(8), T.c(8), T.c(8));
  Brush.SetColor(T.FieldFill(Enabled, Hovered, FocusState));
  gr.FillPath(Brush, Frame);
  Pen.SetWidth(T.c(1));
  Pen.SetColor(T.LD(T.grey(133, 50), T.grey(153, 25)));
  gr.DrawPath(Pen, Frame);
  const float Y = H - T.c(3) - pw / 2;
  if (FocusState == fsUnfocused) {
    Pen.SetColor(T.LD(T.grey(133, 100), T.grey(153, 100)));
    gr.DrawLine(Pen, T.c(6), Y, W - T.c(6), Y);
    gr.DrawLine(Pen, T.c(7), Y, W - T.c(7), Y);
  } else {
    Pen.SetColor(FActiveColor);
    gr.DrawLine(Pen, T.c(6), Y, W - T.c(6), Y);
    const float Y2 = H - T.c(4) - pw / 2;
    gr.DrawLine(Pen, T.c(4), Y2, W - T.c(4), Y2);
  }
}

namespace {

void Colorize(const TPainter& P, IKxEditor& Edit, bool Enabled, bool Hovered, TFocusState FocusState) {
  const bool D = P.FDarkMode;
  Edit.SetFontColor(Enabled ? P.FTextCol : P.FDisabledTextCol);
  TColor Back = !Enabled                                        ? (D ? 0x202020 : 0xF6F6F6)
                : Edit.Focused() || FocusState != fsUnfocused ? (D ? 0x1F1F1F : 0xFFFFFF)
                : Hovered                                       ? (D ? 0x323232 : 0xF5F5F5)
                                                                : (D ? 0x2D2D2D : 0xF9F9F9);
  Edit.SetColor(Back);
}

}  // namespace

void TWin11Painter::ColorizeEditor(IKxEditor& Edit, bool Enabled, bool Hovered, bool /*MouseDown*/,
                                   TFocusState FocusState) {
  Colorize(*this, Edit, Enabled, Hovered, FocusState);
}

void TWin11Painter::ColorizeRichEditor(IKxEditor& Edit, bool Enabled, bool Hovered, bool /*MouseDown*/,
                                       TFocusState FocusState) {
  Colorize(*this, Edit, Enabled, Hovered, FocusState);
}

void TWin11Painter::DrawComboBox(int Dpi, TCanvas& Canvas, const TRect& R, const TRect& TextRect,
                                 const std::string& Text, bool Enabled, bool Hovered, bool MouseDown,
                                 TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawFieldFrame(*this, T, Canvas, W, H, 4, 2, T.FieldFill(Enabled, Hovered, FocusState), MouseDown);
  DrawText2(Dpi, Canvas, TextRect, Text, Enabled, 0, 14, TKxAlignment::Left, TKxAlignment::Center);
  Pen.SetColor(T.text(175));
  Canvas.DrawLines(Pen, {{W - T.c(27), float(T.c(17))},
                         {W - T.c(24), float(T.c(20))},
                         {W - T.c(24) + 1, float(T.c(20))},
                         {W - T.c(20), float(T.c(17))}});
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}

void TWin11Painter::DrawListView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, const TKxItems& Items,
                                 int SelectedItem, int HighlightedItem, int Offset, bool /*Enabled*/,
                                 bool /*Hovered*/, bool MouseDown, bool ExpandedScroll, bool ShowBorder,
                                 bool ShowScroll, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int AreaH = R.Height();
  if (ShowBorder) DrawViewBorder(*this, T, Canvas, R);
  const int Count = int(Items.size());
  const int h = T.c(ItemH);
  if (Count == 0 || h <= 0) return;
  const int First = std::min(std::abs(Offset) / h, Count - 1);
  const int Last = std::min(First + int(std::ceil(double(AreaH) / h)), Count - 1);
  for (int I = First; I <= Last; ++I) {
    TGPRectF Box = RectF(R.Left, Offset + I * h, R.Width(), h);
    TGPRectF Mark = RectF(Box.X + T.c(4), Box.Y + T.c(2), Box.Width - T.c(7), Box.Height - T.c(4));
    if (I == HighlightedItem) {
      Brush.SetColor(T.text(MouseDown ? 7 : 10));
      Canvas.FillPath(Brush, GetRoundRectPath(Mark, T.c(8), T.c(8), T.c(8), T.c(8)));
    }
    if (I == SelectedItem) {
      Brush.SetColor(T.text(10));
      Canvas.FillPath(Brush, GetRoundRectPath(Mark, T.c(8), T.c(8), T.c(8), T.c(8)));
      Canvas.FillPath(ActiveBrush, GetVertPillPath(RectF(Box.X + T.c(4), Box.Y + T.c(12), T.c(3),
                                                         Box.Height - T.c(24))));
      if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, Box);
    }
    if (Items[size_t(I)]) Items[size_t(I)]->Paint(Canvas, Rect(R.Left, int(Box.Y), R.Width(), int(Box.Y) + h));
    if (FocusState == fsKeyboard && SelectedItem < 0 && I == 0) DrawFocusRect(Dpi, Canvas, Box);
  }
  const double Content = double(Count) * h;
  if (ShowScroll && Content > AreaH) DrawViewScroll(*this, T, Canvas, R, Offset, Content, ExpandedScroll);
}

void TWin11Painter::DrawGridView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, int ItemW, int ItemD,
                                 const TKxItems& Items, int SelectedItem, int HighlightedItem, int Offset,
                                 bool /*Enabled*/, bool /*Hovered*/, bool /*MouseDown*/, bool ExpandedScroll,
                                 bool ShowBorder, bool ShowScroll, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int AreaW = R.Width(), AreaH = R.Height();
  if (ShowBorder) DrawViewBorder(*this, T, Canvas, R);
  const int h = T.c(ItemH), w = T.c(ItemW), d = T.c(ItemD);
  const int Count = int(Items.size());
  TGPPen Outline(ChangeOpacity(255, FTextColor), 2);
  int X = d, Y = d;
  for (int I = 0; I < Count; ++I) {
    TGPRectF Box = RectF(R.Left + X, Offset + Y, w, h);
    if (Items[size_t(I)]) Items[size_t(I)]->Paint(Canvas, Bounds(R.Left + X, Offset + Y, w, h));
    TGPPath Ring = GetRoundRectPath(RectF(Box.X + T.c(3), Box.Y + T.c(3), w - T.c(6), h - T.c(6)), T.c(8), T.c(8),
                                    T.c(8), T.c(8));
    if (I == HighlightedItem) Canvas.DrawPath(Outline, Ring);
    if (I == SelectedItem) {
      Canvas.DrawPath(Outline, Ring);
      if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, Box);
    }
    if (FocusState == fsKeyboard && SelectedItem < 0 && I == 0) DrawFocusRect(Dpi, Canvas, Box);
    X += d + w;
    if (AreaW - w < X) {
      X = d;
      Y += d + h;
    }
  }
  const int Columns = (w + d) > 0 ? AreaW / (w + d) : 0;
  if (!ShowScroll || Columns <= 0 || Count == 0) return;
  const int Rows = Count / Columns;
  const double Content = double(Rows) * (h + d) + ((Count % Columns) != 0 ? h + d : 0);
  if (Content > AreaH) DrawViewScroll(*this, T, Canvas, R, Offset, Content, ExpandedScroll);
}

namespace {

bool HasImage(TKxGlyph* Image) { return Image && Image->ImageType() != itNone; }

// Right edge of a command-bar button's glyph box: a square beside a caption, else the whole width.
int GlyphRight(const TTheme& T, int W, int H, const std::string& Caption) {
  return Caption.empty() ? W - T.c(9) : H - T.c(9);
}

// Where a command-bar button's caption starts: after the glyph when there is one.
int CaptionLeft(const TTheme& T, TKxGlyph* Image) { return HasImage(Image) ? T.c(36) : T.c(8); }

}  // namespace

void TWin11Painter::DrawAppBarButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                     const std::string& Caption, bool Enabled, bool Hovered, bool MouseDown,
                                     TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Brush.SetColor(T.Ladder(Hovered, MouseDown));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  const int Right = GlyphRight(T, W, H, Caption);
  if (Image) Image->Draw(Canvas, Rect(T.c(9), T.c(9), Right, H - T.c(9)), Enabled ? FTextColor : FDisabledTextColor, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawText2(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawAppBarToggleButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                           const std::string& Caption, bool IsToggled, bool Enabled, bool Hovered,
                                           bool MouseDown, TFocusState /*FocusState*/) {
  if (!IsToggled) return;
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  TGPPath Frame = T.StandardFrame(W, H);
  Canvas.FillPath(ActiveBrush, Frame);
  const TARGB Contrast = T.LD(0xFFFFFFFFu, 0xFF000000u);
  Brush.SetColor(ChangeOpacity(MouseDown ? 50 : Hovered ? 30 : 0, Contrast));
  Canvas.FillPath(Brush, Frame);
  const TARGB C = ChangeOpacity(Enabled ? 255 : 128, Contrast);
  const int Right = GlyphRight(T, W, H, Caption);
  if (Image) Image->Draw(Canvas, Rect(T.c(9), T.c(9), Right, H - T.c(9)), C, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawColoredText(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, C, 0, 14, TKxAlignment::Left,
                  TKxAlignment::Center);
}

void TWin11Painter::DrawAppBarColoreButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                           const std::string& Caption, TARGB Color, TARGB Color2, bool Enabled,
                                           bool Hovered, bool MouseDown, TFocusState /*FocusState*/) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const TARGB C1 = Color == 0 ? 0x00FFFFFFu : Color;
  const TARGB C2 = Color2 == 0 ? C1 : Color2;
  TGPRectF FrameR = RectF(T.c(3), T.c(3), W - T.c(6), H - T.c(6));
  TGPPath Frame = T.StandardFrame(W, H);
  Canvas.FillPath(TGPBrush::LinearGradient(FrameR, C1, C2, true), Frame);
  Brush.SetColor(T.Ladder(Hovered, MouseDown));
  Canvas.FillPath(Brush, Frame);
  const TARGB Flat = BlendColors(ColorToArgb(FBGCol), Color);
  const int Bright = (30 * int((Flat >> 16) & 0xFF) + 59 * int((Flat >> 8) & 0xFF) + 11 * int(Flat & 0xFF)) / 100;
  const TARGB C = ChangeOpacity(Enabled ? 255 : 128, ColorToArgb(Bright > 128 ? FLightTextCol : FDarkTextCol));
  const int Right = GlyphRight(T, W, H, Caption);
  if (Image) Image->Draw(Canvas, Rect(0, 0, Right, H), C, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawColoredText(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, C, 0, 14, TKxAlignment::Left,
                  TKxAlignment::Center);
}

void TWin11Painter::DrawMenuItemButton(int Dpi, TCanvas& gr, const TRect& R, TKxGlyph* /*Image*/,
                                       const std::string& /*Caption*/, const std::string& Shortcut,
                                       bool /*Enabled*/, bool /*Hovered*/, bool /*MouseDown*/,
                                       TFocusState /*FocusState*/) {
  DrawText2(Dpi, gr, Rect(R.Left, R.Top, R.Right - calc(Dpi, 16), R.Bottom), Shortcut, false, 0, 14,
            TKxAlignment::Right, TKxAlignment::Center);
}

void TWin11Painter::DrawSplitter(int Dpi, TCanvas& gr, const TRect& R, bool /*Enabled*/, bool Hovered,
                                 bool MouseDown, bool ShowLine, bool ShowDragIndicator) {
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  const TARGB C = T.text(MouseDown ? 20 : 15);
  if (Hovered) {
    Brush.SetColor(C);
    gr.FillRectangle(Brush, MakeRectF(R));
  }
  const bool Vertical = H > W;
  if (ShowLine) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(C);
    if (Vertical)
      gr.DrawLine(Pen, R.Left + W / 2, R.Top, R.Left + W / 2, R.Bottom);
    else
      gr.DrawLine(Pen, R.Left, R.Top + H / 2, R.Right, R.Top + H / 2);
  }
  if (ShowDragIndicator) {
    const float L = T.c(40);
    Brush.SetColor(T.text(MouseDown ? 25 : 20));
    if (Vertical)
      gr.FillPath(Brush, GetVertPillPath(RectF(R.Left + 1, R.Top + (H - L) / 2, W - 2, L)));
    else
      gr.FillPath(Brush, GetPillPath(RectF(R.Left + (W - L) / 2, R.Top + 1, L, H - 2)));
  }
}

void TWin11Painter::DrawTimePicker(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& TextH,
                                   const std::string& TextM, const std::string& TextAM, bool Enabled, bool Hovered,
                                   bool MouseDown, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  DrawFieldFrame(*this, T, Canvas, W, H, 3, 3, T.FieldFill(Enabled, Hovered, FocusState), MouseDown);
  const float pw = T.pw();
  const bool AM = !TextAM.empty();
  const int g = AM ? W / 3 : W / 2;
  Canvas.DrawLine(Pen, g - pw / 2, T.c(3), g - pw / 2, H - T.c(4) - pw / 2);
  if (AM) Canvas.DrawLine(Pen, 2 * g - pw / 2, T.c(3), 2 * g - pw / 2, H - T.c(4) - pw / 2);
  const TARGB C = !Enabled ? FDisabledTextColor : T.text(MouseDown ? 180 : 255);
  DrawColoredText(Dpi, Canvas, Rect(0, 0, g, H), TextH, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
  DrawColoredText(Dpi, Canvas, Rect(g, 0, 2 * g, H), TextM, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
  if (AM)
    DrawColoredText(Dpi, Canvas, Rect(2 * g, 0, W, H), TextAM, C, 0, 14, TKxAlignment::Center,
                    TKxAlignment::Center);
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}

void TWin11Painter::DrawSlider(int Dpi, TCanvas& Canvas, const TRect& R, const TBGPaintEvent& BGPaint, int Min,
                               int Max, int Value, int TickFrequency, TKxTickPlacement TickPlacement,
                               bool Enabled, bool Hovered, bool MouseDown, TFocusState FocusState) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  const int t = T.c(22), p = T.c(7), A = Enabled ? 255 : 100;
  const double Range = std::max(Max - Min, 1);
  const double U = W - 2 * p - t;
  const double m = U * ((Value - Min) * 100.0 / Range) / 100.0;
  const double l = U * (TickFrequency * 100.0 / Range) / 100.0;
  if (BGPaint) {
    BGPaint(this, Canvas);
  } else {
    Brush.SetColor(T.LD(T.grey(134, A), T.grey(154, A)));
    Canvas.FillPath(Brush, GetPillPath(RectF(p, T.c(15), W - 2 * p, T.c(3))));
    Brush.SetColor(T.accent(A));
    Canvas.FillPath(Brush, GetPillPath(RectF(p, T.c(15), float(p + m), T.c(3))));
  }
  if (TickPlacement != tpNone && l > 0) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(134), T.grey(154)));
    const int Ticks = RoundHalfEven(U / l);
    for (int K = 0; K <= Ticks; ++K) {
      float X = float(p + t / 2 + K * l);
      if (TickPlacement == tpTop || TickPlacement == tpOutside) Canvas.DrawLine(Pen, X, p, X, p + T.c(4));
      if (TickPlacement == tpBottom || TickPlacement == tpOutside) Canvas.DrawLine(Pen, X, t, X, t + T.c(4));
    }
  }
  const float M = float(m);
  TGPRectF Thumb = RectF(p + M, T.c(5), t, t);
  Brush.SetColor(T.LD(T.grey(255), T.grey(69)));
  Canvas.FillEllipse(Brush, Thumb);
  if (!T.Dark()) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.grey(32, 30));
    Canvas.DrawEllipse(Pen, Thumb);
  }
  Brush.SetColor(T.accent(A));
  if (Hovered && MouseDown)
    Canvas.FillEllipse(Brush, RectF(T.c(13) + M, T.c(11), T.c(10), T.c(10)));
  else if (Hovered)
    Canvas.FillEllipse(Brush, RectF(T.c(11) + M, T.c(9), T.c(14), T.c(14)));
  else
    Canvas.FillEllipse(Brush, RectF(T.c(12) + M, T.c(10), T.c(12), T.c(12)));
  if (FocusState == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

namespace {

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

void TWin11Painter::DrawBorder(int Dpi, TCanvas& gr, const TGPRectF& R, TARGB LightColor, TARGB DarkColor, bool TL,
                               bool TR, bool BL, bool BR, int ExpandL, int ExpandR, int ExpandT, int ExpandB,
                               int BorderSize, bool NoFill, bool /*Hovered*/) {
  TTheme T{*this, Dpi};
  const float pw = T.pw();
  gr.SetPixelOffsetMode(TPixelOffsetMode::Half);
  TGPRectF Box = RectF(-T.c(ExpandL) + pw / 2, -T.c(ExpandT) + pw / 2, R.Width + T.c(ExpandL + ExpandR) - pw,
                       R.Height + T.c(ExpandT + ExpandB) - pw);
  const float Arc = T.c(BorderSize);
  TGPPath Path = GetRoundRectPath(Box, TL ? Arc : 1, TR ? Arc : 1, BR ? Arc : 1, BL ? Arc : 1);
  if (!NoFill) {
    Brush.SetColor(T.Dark() ? DarkColor : LightColor);
    gr.FillPath(Brush, Path);
  }
  Pen.SetWidth(pw);
  Pen.SetColor(T.LD(T.grey(133, 40), 0x46000000u));
  gr.DrawPath(Pen, Path);
}

void TWin11Painter::DrawSystemButton(int Dpi, TCanvas& gr, const TRect& R, TColor /*Color*/,
                                     const std::string& Caption, TKxSystemButtonType ButtonType, bool DrawOnGlass,
                                     bool Hovered, bool MouseDown, bool Active) {
  TTheme T{*this, Dpi};
  gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const bool HotClose = ButtonType == sbClose && Hovered;
  Brush.SetColor(HotClose ? (TARGB(MouseDown ? 220 : 255) << 24) | 0xC42B1Cu : T.Ladder(Hovered, MouseDown));
  gr.FillRectangle(Brush, MakeRectF(R));
  if (DrawOnGlass && !HotClose) return;
  const TARGB C = HotClose ? 0xFFFFFFFFu : T.text(Active || Hovered || MouseDown ? 255 : 128);
  DrawSymbol2(Dpi, gr, R, Caption, C, 10);
}

void TWin11Painter::DrawScrollBar(int Dpi, TCanvas& gr, const TGPRectF& R, int Min, int Max, int PageSize,
                                  int Position, bool /*Enabled*/, bool Hovered, bool /*MouseDown*/) {
  TTheme T{*this, Dpi};
  const double Range = std::max(Max - Min, 1);
  const double H = R.Height;
  const float Y1 = float(H * (Position * 100.0 / Range) / 100.0);
  const float Y2 = float(H * ((PageSize + Position) * 100.0 / Range) / 100.0);
  const float X = R.Right() - T.c(Hovered ? 9 : 5), W = T.c(Hovered ? 6 : 2);
  if (Hovered) {
    Brush.SetColor(T.text(10));
    gr.FillPath(Brush, GetVertPillPath(RectF(X, 0, W, float(H))));
  }
  Brush.SetColor(T.text(70));
  gr.FillPath(Brush, GetVertPillPath(RectF(X, Y1, W, Y2 - Y1)));
}

void TWin11Painter::DrawCalendarItem(int Dpi, TCanvas& gr, const TRect& R, const std::string& Text, bool IsStrong,
                                     bool IsToday, bool IsSelected, bool IsMarked, bool Enabled, bool Hovered,
                                     bool MouseDown) {
  TTheme T{*this, Dpi};
  const TGPRectF Cell = MakeRectF(R);
  const int A = Enabled ? 255 : 128;
  TARGB C = IsStrong ? FTextColor : FDisabledTextColor;
  if (Hovered) {
    Brush.SetColor(T.text(MouseDown ? 5 : 10));
    gr.FillEllipse(Brush, Cell);
    if (MouseDown) C = FDisabledTextColor;
  }
  if (IsSelected) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(FActiveColor);
    gr.DrawEllipse(Pen, Cell);
    C = FActiveColor;
  }
  if (IsToday) {
    TGPRectF E = Cell;
    if (IsSelected) E = RectF(Cell.X + T.c(2), Cell.Y + T.c(2), Cell.Width - 2 * T.c(2), Cell.Height - 2 * T.c(2));
    Brush.SetColor(T.accent(A));
    gr.FillEllipse(Brush, E);
    C = ColorToArgb(FBGCol);
  }
  if (IsMarked) {
    const float D = std::min(Cell.Width, Cell.Height) / 5;
    Brush.SetColor(IsToday ? C : T.accent(A));
    gr.FillEllipse(Brush, RectF(Cell.X + (Cell.Width - D) / 2, Cell.Y + (Cell.Height - D) / 2 + 1.5f * D, D, D));
  }
  if (!Enabled) C = ChangeOpacity(128, C);
  DrawColoredText(Dpi, gr, R, Text, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
}
