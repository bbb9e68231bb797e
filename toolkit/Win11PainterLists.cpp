/*
 * Paints scrolling lists and grids, splitters and scroll bars. List and grid views paint their
 * border, then the items through each item's own Paint, and last the scroll indicator, which lies
 * over the items and appears only when the content is higher than the view. Offset moves the
 * items, and its absolute value places the indicator. Both views share the border and indicator
 * helpers, which use the painter's Pen and Brush.
 */
#include "toolkit/Win11Painter.h"

#include <algorithm>
#include <cmath>

#include "toolkit/KxItemBase.h"
#include "toolkit/Win11PainterTheme.h"

using namespace win11painter;

namespace {

// The thin outline of list and grid views.
void DrawViewBorder(TPainter& P, const TTheme& T, TCanvas& Canvas, const TRect& R) {
  P.Pen.SetWidth(T.c(1));
  P.Pen.SetColor(T.LD(T.grey(133, 128), T.grey(153, 128)));
  // One pixel less each way keeps the right and bottom edges inside R.
  Canvas.DrawRectangle(P.Pen, RectF(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
}

// The overlay scroll indicator of list and grid views whose content is Content pixels high.
void DrawViewScroll(TPainter& P, const TTheme& T, TCanvas& Canvas, const TRect& R, int Offset, double Content,
                    bool Expanded) {
  const int AreaH = R.Height();
  const float X = R.Right - T.c(Expanded ? 9 : 5), Wd = T.c(Expanded ? 6 : 2);
  // Position and length are scaled by view height over content height. A view of 200 on content of
  // 800 with Offset -200 gives Top 50 and a length of 50. Content must be above zero, which holds
  // because callers check that it exceeds the view.
  const float Top = float(std::abs(Offset) * double(AreaH) / Content);
  const float Hgt = float(AreaH * (AreaH * 100.0 / Content) / 100.0);
  P.Brush.SetColor(T.text(70));
  Canvas.FillPath(P.Brush, TPainter::GetVertPillPath(RectF(X, Top, Wd, Hgt)));
}

}  // namespace

void TWin11Painter::DrawListView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, const TKxItems& Items,
                                 int SelectedItem, int HighlightedItem, int Offset, TKxDrawState State,
                                 bool ExpandedScroll, bool ShowBorder, bool ShowScroll) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int AreaH = R.Height();
  if (ShowBorder) DrawViewBorder(*this, T, Canvas, R);
  const int Count = int(Items.size());
  const int h = T.c(ItemH);
  // Comes after the border so that an empty list still has its outline, and before the divisions
  // by h below.
  if (Count == 0 || h <= 0) return;
  // Only rows in view are painted. With h 40, Offset -100 and a view of 200, First is 2 and its
  // box starts at -20; Last is 2 + 5 = 7, which covers the partly visible row at the bottom.
  const int First = std::min(std::abs(Offset) / h, Count - 1);
  const int Last = std::min(First + int(std::ceil(double(AreaH) / h)), Count - 1);
  for (int I = First; I <= Last; ++I) {
    TGPRectF Box = RectF(R.Left, Offset + I * h, R.Width(), h);
    TGPRectF Mark = RectF(Box.X + T.c(4), Box.Y + T.c(2), Box.Width - T.c(7), Box.Height - T.c(4));
    // A row that is both highlighted and selected gets both translucent fills, and so looks
    // stronger than either.
    if (I == HighlightedItem) {
      Brush.SetColor(T.text(State.Pressed ? 7 : 10));
      Canvas.FillPath(Brush, GetRoundRectPath(Mark, T.c(8), T.c(8), T.c(8), T.c(8)));
    }
    if (I == SelectedItem) {
      Brush.SetColor(T.text(10));
      Canvas.FillPath(Brush, GetRoundRectPath(Mark, T.c(8), T.c(8), T.c(8), T.c(8)));
      Canvas.FillPath(ActiveBrush, GetVertPillPath(RectF(Box.X + T.c(4), Box.Y + T.c(12), T.c(3),
                                                         Box.Height - T.c(24))));
      if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, Box);
    }
    // A null item leaves its row blank but keeps the row's place and its selection marks.
    if (Items[size_t(I)]) Items[size_t(I)]->Paint(Canvas, Rect(R.Left, int(Box.Y), R.Width(), int(Box.Y) + h));
    // With nothing selected, the first row shows the keyboard focus, provided it is scrolled into
    // view.
    if (State.Focus == fsKeyboard && SelectedItem < 0 && I == 0) DrawFocusRect(Dpi, Canvas, Box);
  }
  const double Content = double(Count) * h;
  if (ShowScroll && Content > AreaH) DrawViewScroll(*this, T, Canvas, R, Offset, Content, ExpandedScroll);
}

void TWin11Painter::DrawGridView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, int ItemW, int ItemD,
                                 const TKxItems& Items, int SelectedItem, int HighlightedItem, int Offset,
                                 TKxDrawState State, bool ExpandedScroll, bool ShowBorder, bool ShowScroll) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const int AreaW = R.Width(), AreaH = R.Height();
  if (ShowBorder) DrawViewBorder(*this, T, Canvas, R);
  const int h = T.c(ItemH), w = T.c(ItemW), d = T.c(ItemD);
  const int Count = int(Items.size());
  TGPPen Outline(ChangeOpacity(255, FTextColor), 2);
  int X = d, Y = d;
  // Goes through all the items, including those outside the view, since each position follows from
  // the one before.
  for (int I = 0; I < Count; ++I) {
    TGPRectF Box = RectF(R.Left + X, Offset + Y, w, h);
    if (Items[size_t(I)]) Items[size_t(I)]->Paint(Canvas, Bounds(R.Left + X, Offset + Y, w, h));
    TGPPath Ring = GetRoundRectPath(RectF(Box.X + T.c(3), Box.Y + T.c(3), w - T.c(6), h - T.c(6)), T.c(8), T.c(8),
                                    T.c(8), T.c(8));
    if (I == HighlightedItem) Canvas.DrawPath(Outline, Ring);
    if (I == SelectedItem) {
      Canvas.DrawPath(Outline, Ring);
      if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, Box);
    }
    if (State.Focus == fsKeyboard && SelectedItem < 0 && I == 0) DrawFocusRect(Dpi, Canvas, Box);
    X += d + w;
    // Wraps when the next cell would pass the right edge. With AreaW 320, w 100 and d 5, cells
    // start at 5, 110 and 215, and 320 wraps. This matches Columns below, 320 / 105 = 3, and the
    // two must stay in step or the indicator gets the wrong length.
    if (AreaW - w < X) {
      X = d;
      Y += d + h;
    }
  }
  const int Columns = (w + d) > 0 ? AreaW / (w + d) : 0;
  // A view narrower than one cell plus its gap has zero columns; stopping here avoids dividing by
  // zero.
  if (!ShowScroll || Columns <= 0 || Count == 0) return;
  const int Rows = Count / Columns;
  // A partly filled last row counts in full: 7 items in 3 columns with h 60 and d 5 give 2 * 65 +
  // 65 = 195.
  const double Content = double(Rows) * (h + d) + ((Count % Columns) != 0 ? h + d : 0);
  if (Content > AreaH) DrawViewScroll(*this, T, Canvas, R, Offset, Content, ExpandedScroll);
}

void TWin11Painter::DrawSplitter(int Dpi, TCanvas& gr, const TRect& R, TKxDrawState State, bool ShowLine,
                                 bool ShowDragIndicator) {
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  const TARGB C = T.text(State.Pressed ? 20 : 15);
  if (State.Hovered) {
    Brush.SetColor(C);
    gr.FillRectangle(Brush, MakeRectF(R));
  }
  // The direction comes from the shape alone, and a square counts as horizontal.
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
    Brush.SetColor(T.text(State.Pressed ? 25 : 20));
    if (Vertical)
      gr.FillPath(Brush, GetVertPillPath(RectF(R.Left + 1, R.Top + (H - L) / 2, W - 2, L)));
    else
      gr.FillPath(Brush, GetPillPath(RectF(R.Left + (W - L) / 2, R.Top + 1, L, H - 2)));
  }
}

void TWin11Painter::DrawScrollBar(int Dpi, TCanvas& gr, const TGPRectF& R, int Min, int Max, int PageSize, int Position,
                                  TKxDrawState State) {
  TTheme T{*this, Dpi};
  // At least 1, so equal limits do not divide by zero.
  const double Range = std::max(Max - Min, 1);
  const double H = R.Height;
  // Start and end of the thumb as shares of the height. For a range of 0 to 100, PageSize 20,
  // Position 30 and a height of 200 they are 60 and 100.
  const float Y1 = float(H * (Position * 100.0 / Range) / 100.0);
  const float Y2 = float(H * ((PageSize + Position) * 100.0 / Range) / 100.0);
  // Hover widens the thumb from 2 to 6 and moves its left edge by the same amount, so the gap of 3
  // on the right stays.
  const float X = R.Right() - T.c(State.Hovered ? 9 : 5), W = T.c(State.Hovered ? 6 : 2);
  if (State.Hovered) {
    Brush.SetColor(T.text(10));
    gr.FillPath(Brush, GetVertPillPath(RectF(X, 0, W, float(H))));
  }
  Brush.SetColor(T.text(70));
  gr.FillPath(Brush, GetVertPillPath(RectF(X, Y1, W, Y2 - Y1)));
}
