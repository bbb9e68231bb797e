/*
 * Paints the clickable controls: buttons, switch, check box, radio button, link, command-bar
 * buttons, time picker and slider. A method typically builds a TTheme, turns the state into
 * opacities, fills the shape, then adds glyph and caption, with the keyboard focus rectangle last
 * so that nothing covers it. Shapes are laid out from the canvas origin using only the width and
 * height of R, while many captions use R itself, so both line up when R starts at 0,0. The
 * command-bar buttons share two helpers that place glyph and caption.
 */
#include "toolkit/Win11Painter.h"

#include <algorithm>
#include <cmath>

#include "monitors/KxColorUtils.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/Win11PainterTheme.h"

using namespace win11painter;

void TWin11Painter::DrawButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                               TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  // E is the opacity of a white fill. In the light theme hover and press both drop it from 150 to
  // 50; in the dark theme hover raises it from 15 to 20 and press lowers it to 5. Disabling halves
  // the result with integer division, so 15 becomes 7.
  int E = T.Dark() ? (State.Pressed ? 5 : State.Hovered ? 20 : 15) : (State.Pressed || State.Hovered ? 50 : 150);
  if (!State.Enabled) E /= 2;
  DrawFieldFrame(*this, T, Canvas, W, H, 4, 2, T.grey(255, E), State.Pressed);
  // Pressing fades the caption and disabling halves what is left: 255 becomes 127, and 170 becomes
  // 85.
  int A = State.Pressed ? 170 : 255;
  if (!State.Enabled) A /= 2;
  DrawColoredText(Dpi, Canvas, R, Caption, ChangeOpacity(A, T.LD(0xFF000000u, 0xFFFFFFFFu)), 0, 14,
                  TKxAlignment::Center, TKxAlignment::Center);
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}

void TWin11Painter::DrawActiveButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                     TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
  const float pw = T.pw();
  Pen.SetWidth(pw);
  // The accent gets more transparent as the pointer acts on it: 255 at rest, 220 hovered, 200
  // pressed, each halved when disabled.
  int A = State.Pressed ? 200 : State.Hovered ? 220 : 255;
  if (!State.Enabled) A /= 2;
  Brush.SetColor(T.accent(A));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  // The darker line along the bottom edge makes the button look raised, so it is left out while
  // pressed. With H 32 and pw 1 at 96 DPI, Y is 32 - 4 + 0.5 = 28.5.
  if (!State.Pressed) {
    Pen.SetColor(T.LD(T.grey(33, 100), T.grey(33, 50)));
    float Y = H - T.c(4) + pw / 2;
    Canvas.DrawLine(Pen, T.c(5), Y, W - T.c(6), Y);
  }
  int TA = State.Pressed ? 170 : 255;
  if (!State.Enabled) TA /= 2;
  // The caption colours are the reverse of DrawButton's, white on the light theme and black on the
  // dark one, because they lie on the accent.
  DrawColoredText(Dpi, Canvas, R, Caption, ChangeOpacity(TA, T.LD(0xFFFFFFFFu, 0xFF000000u)), 0, 14,
                  TKxAlignment::Center, TKxAlignment::Center);
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawToggle(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Text, bool IsOn,
                               TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(59), R.Top, R.Right, R.Bottom), Text, State.Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = State.Enabled ? 255 : 128;
  // The track spans 7 to 47 across and 8 to 28 down at 96 DPI, which leaves 12 pixels before the
  // text at 59.
  TGPPath Track = GetPillPath(RectF(T.c(7), T.c(8), T.c(40), T.c(20)));
  if (IsOn) {
    Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
    Canvas.FillPath(ActiveBrush, Track);
  } else {
    if (State.Hovered) {
      Brush.SetColor(T.LD(T.grey(133, 40), T.grey(153, 20)));
      Canvas.FillPath(Brush, Track);
    }
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(133), T.grey(153)));
    Canvas.DrawPath(Pen, Track);
  }
  Brush.SetColor(IsOn ? T.LD(T.grey(240, A), T.grey(32, A)) : T.LD(T.grey(93, A), T.grey(204, A)));
  // The knob positions below share the vertical centre 18 with the track: 11 + 14 / 2 and 12 + 12
  // / 2. A new size needs its Y moved to match.
  auto Knob = [&](int X, int Y, int D) { Canvas.FillEllipse(Brush, RectF(T.c(X), T.c(Y), T.c(D), T.c(D))); };
  // Two overlapping circles make a stretched knob. When on, they start at 26 and 29 and cover 26
  // to 43; when off, they cover 11 to 28. The outer edge stays at 43 or 11 in the other states
  // too, so the knob grows only towards the middle.
  if (State.Pressed) {
    Knob(IsOn ? 29 : 11, 11, 14);
    Knob(IsOn ? 26 : 14, 11, 14);
  } else if (State.Hovered) {
    Knob(IsOn ? 29 : 11, 11, 14);
  } else {
    Knob(IsOn ? 31 : 11, 12, 12);
  }
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawCheckBox(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, bool IsChecked,
                                 TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(35), R.Top, R.Right, R.Bottom), Caption, State.Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = State.Enabled ? 255 : 128;
  TGPPath Box = GetRoundRectPath(RectF(T.c(7), T.c(8), T.c(20), T.c(20)), T.c(8), T.c(8), T.c(8), T.c(8));
  Pen.SetWidth(T.c(1));
  if (IsChecked) {
    Brush.SetColor(T.accent(A));
    Canvas.FillPath(Brush, Box);
    Pen.SetColor(T.LD(T.grey(240, A), T.grey(32, A)));
    // The tick is two strokes, and the second starts one pixel left of where the first ends so
    // that they overlap at the bottom.
    Canvas.DrawLine(Pen, T.c(11), T.c(18), T.c(15), T.c(22));
    Canvas.DrawLine(Pen, T.c(14), T.c(22), T.c(22), T.c(14));
  } else {
    Pen.SetColor(T.LD(T.grey(133, A), T.grey(153, A)));
    Canvas.DrawPath(Pen, Box);
  }
  // The overlay goes on after fill and tick and tints both. Its opacity is higher when pressed
  // than hovered, and higher in the dark theme.
  if (State.Hovered || State.Pressed) {
    int OA = State.Pressed ? T.LD(40, 60) : T.LD(20, 30);
    // An unchecked box in the light theme is darkened, since a light overlay would hardly show
    // there. The other cases are lightened.
    int V = (!IsChecked && !T.Dark()) ? 33 : 240;
    Brush.SetColor(T.grey(V, OA));
    Canvas.FillPath(Brush, Box);
  }
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawRadioButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                    bool IsChecked, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawText2(Dpi, Canvas, Rect(T.c(35), R.Top, R.Right, R.Bottom), Caption, State.Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  const int A = State.Enabled ? 255 : 128;
  TGPRectF Circle = RectF(T.c(7), T.c(9), T.c(20), T.c(20));
  if (IsChecked) {
    Brush.SetColor(T.accent(A));
    Canvas.FillEllipse(Brush, Circle);
  } else {
    if (State.Hovered) {
      Brush.SetColor(T.LD(T.grey(133, 40), T.grey(153, 20)));
      Canvas.FillEllipse(Brush, Circle);
    }
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(133, A), T.grey(153, A)));
    Canvas.DrawEllipse(Pen, Circle);
  }
  // An unchecked button also shows the dot while pressed, as a preview of the choice. Hover widens
  // the dot from 12 to 14, and pressing takes it back to 12; both sizes are centred on 17,19 like
  // the circle.
  if (IsChecked || State.Pressed) {
    Brush.SetColor(T.LD(T.grey(240, A), T.grey(32, A)));
    if (State.Hovered && !State.Pressed)
      Canvas.FillEllipse(Brush, RectF(T.c(10), T.c(12), T.c(14), T.c(14)));
    else
      Canvas.FillEllipse(Brush, RectF(T.c(11), T.c(13), T.c(12), T.c(12)));
  }
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawHyperlinkButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                        TKxDrawState State, TKxAlignment HorizAlignment) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Brush.SetColor(T.Ladder(State));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  // Only a caption aligned to a side is moved 8 scaled pixels off that edge. A centred one keeps
  // the full rectangle, or it would sit off centre.
  TRect TR = R;
  if (HorizAlignment == TKxAlignment::Left) TR.Left = T.c(8);
  if (HorizAlignment == TKxAlignment::Right) TR.Right -= T.c(8);
  DrawColoredText(Dpi, Canvas, TR, Caption, ChangeOpacity(State.Enabled ? 255 : 100, FActiveTextColor), 0, 14,
                  HorizAlignment, TKxAlignment::Center);
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

namespace {

// A glyph object of type itNone counts as no image, so its caption is not pushed aside for an
// empty box.
bool HasImage(TKxGlyph* Image) { return Image && Image->ImageType() != itNone; }

// Right edge of a command-bar button's glyph box: a square beside a caption, else the whole width.
int GlyphRight(const TTheme& T, int W, int H, const std::string& Caption) {
  // With H 40 at 96 DPI a captioned button gets a glyph box from 9 to 31 both ways. Without a
  // caption and with W 120 the box reaches 111.
  return Caption.empty() ? W - T.c(9) : H - T.c(9);
}

// Where a command-bar button's caption starts: after the glyph when there is one.
int CaptionLeft(const TTheme& T, TKxGlyph* Image) { return HasImage(Image) ? T.c(36) : T.c(8); }

}  // namespace

void TWin11Painter::DrawAppBarButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                     const std::string& Caption, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Brush.SetColor(T.Ladder(State));
  Canvas.FillPath(Brush, T.StandardFrame(W, H));
  const int Right = GlyphRight(T, W, H, Caption);
  // A null Image is allowed and leaves just the caption.
  if (Image)
    Image->Draw(Canvas, Rect(T.c(9), T.c(9), Right, H - T.c(9)), State.Enabled ? FTextColor : FDisabledTextColor, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawText2(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, State.Enabled, 0, 14, TKxAlignment::Left,
            TKxAlignment::Center);
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}

void TWin11Painter::DrawAppBarToggleButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                           const std::string& Caption, bool IsToggled, TKxDrawState State) {
  // The untoggled look is left to the caller, and the canvas stays as it was.
  if (!IsToggled) return;
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  TGPPath Frame = T.StandardFrame(W, H);
  Canvas.FillPath(ActiveBrush, Frame);
  const TARGB Contrast = T.LD(0xFFFFFFFFu, 0xFF000000u);
  // A wash of the contrast colour over the accent shows hover and press; at rest its opacity is 0,
  // which leaves the accent unchanged.
  Brush.SetColor(ChangeOpacity(State.Pressed ? 50 : State.Hovered ? 30 : 0, Contrast));
  Canvas.FillPath(Brush, Frame);
  const TARGB C = ChangeOpacity(State.Enabled ? 255 : 128, Contrast);
  const int Right = GlyphRight(T, W, H, Caption);
  if (Image) Image->Draw(Canvas, Rect(T.c(9), T.c(9), Right, H - T.c(9)), C, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawColoredText(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, C, 0, 14, TKxAlignment::Left,
                  TKxAlignment::Center);
}

void TWin11Painter::DrawAppBarColoreButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                           const std::string& Caption, TARGB Color, TARGB Color2, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  // Transparent white stands in for a zero Color, so a gradient towards Color2 does not start from
  // black channels. If Color2 is zero as well, both ends are equal and the state overlay alone is
  // visible.
  const TARGB C1 = Color == 0 ? 0x00FFFFFFu : Color;
  const TARGB C2 = Color2 == 0 ? C1 : Color2;
  TGPRectF FrameR = RectF(T.c(3), T.c(3), W - T.c(6), H - T.c(6));
  TGPPath Frame = T.StandardFrame(W, H);
  Canvas.FillPath(TGPBrush::LinearGradient(FrameR, C1, C2, true), Frame);
  Brush.SetColor(T.Ladder(State));
  Canvas.FillPath(Brush, Frame);
  // Brightness is judged on Color blended with the background, because a translucent Color lets
  // the background show through. Color2 has no part in the choice.
  const TARGB Flat = BlendColors(ColorToArgb(FBGCol), Color);
  // Weighted brightness from 0 to 255. For 0x3366CC it is (30 * 51 + 59 * 102 + 11 * 204) / 100 =
  // 97, which is not above 128, so the text colour for dark backgrounds is used.
  const int Bright = (30 * int((Flat >> 16) & 0xFF) + 59 * int((Flat >> 8) & 0xFF) + 11 * int(Flat & 0xFF)) / 100;
  const TARGB C = ChangeOpacity(State.Enabled ? 255 : 128, ColorToArgb(Bright > 128 ? FLightTextCol : FDarkTextCol));
  const int Right = GlyphRight(T, W, H, Caption);
  // Here the glyph box starts at 0,0 and takes the full height, without the 9 pixel margin at the
  // top, left and bottom.
  if (Image) Image->Draw(Canvas, Rect(0, 0, Right, H), C, Dpi);
  const int X = CaptionLeft(T, Image);
  DrawColoredText(Dpi, Canvas, Rect(X, R.Top, R.Right, R.Bottom), Caption, C, 0, 14, TKxAlignment::Left,
                  TKxAlignment::Center);
}

void TWin11Painter::DrawTimePicker(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& TextH,
                                   const std::string& TextM, const std::string& TextAM, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  DrawFieldFrame(*this, T, Canvas, W, H, 3, 3, T.FieldFill(State), State.Pressed);
  const float pw = T.pw();
  const bool AM = !TextAM.empty();
  // An empty TextAM gives two columns, otherwise three. With W 100 and three columns g is 33, the
  // dividers lie just before 33 and 66, and the last column runs to W and takes the spare pixel.
  const int g = AM ? W / 3 : W / 2;
  // The dividers use the Pen as it stands after DrawFieldFrame, so no other drawing may come in
  // between.
  Canvas.DrawLine(Pen, g - pw / 2, T.c(3), g - pw / 2, H - T.c(4) - pw / 2);
  if (AM) Canvas.DrawLine(Pen, 2 * g - pw / 2, T.c(3), 2 * g - pw / 2, H - T.c(4) - pw / 2);
  const TARGB C = !State.Enabled ? FDisabledTextColor : T.text(State.Pressed ? 180 : 255);
  DrawColoredText(Dpi, Canvas, Rect(0, 0, g, H), TextH, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
  DrawColoredText(Dpi, Canvas, Rect(g, 0, 2 * g, H), TextM, C, 0, 14, TKxAlignment::Center, TKxAlignment::Center);
  if (AM)
    DrawColoredText(Dpi, Canvas, Rect(2 * g, 0, W, H), TextAM, C, 0, 14, TKxAlignment::Center,
                    TKxAlignment::Center);
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}

void TWin11Painter::DrawSlider(int Dpi, TCanvas& Canvas, const TRect& R, const TBGPaintEvent& BGPaint, int Min, int Max,
                               int Value, int TickFrequency, TKxTickPlacement TickPlacement, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int W = R.Width(), H = R.Height();
  const int t = T.c(22), p = T.c(7), A = State.Enabled ? 255 : 100;
  // At least 1, so an empty or reversed range cannot divide by zero.
  const double Range = std::max(Max - Min, 1);
  // U is the distance the thumb can travel: the width less both margins and the thumb itself. With
  // W 200 at 96 DPI it is 200 - 14 - 22 = 164, and value 5 of 0 to 10 gives m = 82.
  const double U = W - 2 * p - t;
  const double m = U * ((Value - Min) * 100.0 / Range) / 100.0;
  const double l = U * (TickFrequency * 100.0 / Range) / 100.0;
  if (BGPaint) {
    BGPaint(this, Canvas);
  } else {
    Brush.SetColor(T.LD(T.grey(134, A), T.grey(154, A)));
    Canvas.FillPath(Brush, GetPillPath(RectF(p, T.c(15), W - 2 * p, T.c(3))));
    Brush.SetColor(T.accent(A));
    // The accent part ends at 2 * p + m, which is under the thumb that starts at p + m, so its
    // rounded end stays hidden.
    Canvas.FillPath(Brush, GetPillPath(RectF(p, T.c(15), float(p + m), T.c(3))));
  }
  // A zero or negative frequency gives no positive step, and the check also keeps U / l below from
  // dividing by zero.
  if (TickPlacement != tpNone && l > 0) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.LD(T.grey(134), T.grey(154)));
    const int Ticks = RoundHalfEven(U / l);
    for (int K = 0; K <= Ticks; ++K) {
      // Ticks line up with the centre of the thumb, hence half its width. With U 164 and l 82 they
      // stand at 18, 100 and 182. Below, p and t serve as heights, above and below the track.
      float X = float(p + t / 2 + K * l);
      if (TickPlacement == tpTop || TickPlacement == tpOutside) Canvas.DrawLine(Pen, X, p, X, p + T.c(4));
      if (TickPlacement == tpBottom || TickPlacement == tpOutside) Canvas.DrawLine(Pen, X, t, X, t + T.c(4));
    }
  }
  const float M = float(m);
  TGPRectF Thumb = RectF(p + M, T.c(5), t, t);
  Brush.SetColor(T.LD(T.grey(255), T.grey(69)));
  Canvas.FillEllipse(Brush, Thumb);
  // The white thumb of the light theme needs an outline to stand out from a light background.
  if (!T.Dark()) {
    Pen.SetWidth(T.c(1));
    Pen.SetColor(T.grey(32, 30));
    Canvas.DrawEllipse(Pen, Thumb);
  }
  Brush.SetColor(T.accent(A));
  // The inner dot is 14 wide when hovered, 10 when also pressed and 12 otherwise. Each offset
  // keeps it centred on the thumb, for example 13 + 10 / 2 = 18 and 11 + 14 / 2 = 18.
  if (State.Hovered && State.Pressed)
    Canvas.FillEllipse(Brush, RectF(T.c(13) + M, T.c(11), T.c(10), T.c(10)));
  else if (State.Hovered)
    Canvas.FillEllipse(Brush, RectF(T.c(11) + M, T.c(9), T.c(14), T.c(14)));
  else
    Canvas.FillEllipse(Brush, RectF(T.c(12) + M, T.c(10), T.c(12), T.c(12)));
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W - 1, H - 1));
}
