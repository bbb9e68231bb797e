/*
 * Lays items out row by row and converts between index and position. Columns() follows from the
 * current width on each call, and the height, hit test and keyboard steps all build on it, so
 * nothing is cached that a resize could make stale.
 */
#include "toolkit/KxGridView.h"

#include <algorithm>

TKxItemBase* TKxGridView::AddItem(std::unique_ptr<TKxItemBase> Item) {
  // Taken before the move, which leaves Item empty.
  TKxItemBase* raw = Item.get();
  AppendItem(std::move(Item));
  return raw;
}

void TKxGridView::SetItemWidth(int Value) {
  FItemWidth = Value;
  Invalidate();
}

void TKxGridView::SetItemDistance(int Value) {
  FItemDistance = Value;
  Invalidate();
}

int TKxGridView::Columns() const {
  const int pc = ColumnPitch();
  // With a pitch of 40, a width of 120 gives 119 / 40 = 2 columns and 121 gives 3.
  return pc > 0 ? std::max(0, (Width() - 1) / pc) : 0;
}

// With no column the grid shows and hits nothing: every division by K is skipped.
int TKxGridView::ContentHeight() const {
  const int k = Columns();
  if (k == 0) return 0;
  // Seven items in three columns make two full rows and a partial one, so three pitches.
  return RowPitch() * (Count() / k) + (Count() % k > 0 ? RowPitch() : 0);
}

int TKxGridView::RowTop(int Index) const {
  const int k = Columns();
  return k > 0 ? RowPitch() * (Index / k) : 0;
}

int TKxGridView::IndexAt(int X, int Y) const {
  const int k = Columns(), pc = ColumnPitch(), p = RowPitch();
  if (k == 0 || p <= 0) return -1;
  const int column = X / pc;
  if (column >= k) return -1;
  // With 3 columns, both pitches 40 and an offset of 50, the point (45, 40) gives column 1 and row
  // 90 / 40 = 2, so index 7.
  return column + k * ((Y - FOffset) / p);
}

int TKxGridView::NavigateTo(std::uint16_t Key, int Index) const {
  const int k = Columns();
  // The page keys step by a fixed 40-pixel row, not by ItemHeight.
  const int page = Height() / std::max(calc(40), 1);
  switch (Key) {
    case VK_HOME: return 0;
    case VK_END: return Count() - 1;
    case VK_DOWN: return std::min(Count() - 1, Index + k);
    // An index of -1 stays -1 here and for VK_LEFT.
    case VK_UP: return Index >= 0 ? std::max(0, Index - k) : -1;
    case VK_RIGHT: return std::min(Count() - 1, Index + 1);
    case VK_LEFT: return Index >= 0 ? std::max(0, Index - 1) : -1;
    // At 96 DPI a height of 400 makes a page of 10, which leads from 5 to 14; VK_PRIOR leads back
    // to 5.
    case VK_NEXT: return std::min(Count() - 1, Index + page - 1);
    case VK_PRIOR: return std::max(0, Index + 1 - page);
  }
  return Unhandled;
}

void TKxGridView::PaintItems(TCanvas& Canvas, const TRect& R, bool ExpandedScroll, bool ShowScroll) {
  if (!CurrentPainter || Columns() == 0) return;
  CurrentPainter->DrawGridView(Dpi(), Canvas, R, ItemHeight(), FItemWidth, FItemDistance, FItems,
                               IndexOf(FSelectedItem), IndexOf(FHighlightedItem), FOffset, DrawState(),
                               ExpandedScroll, ShowBorder(), ShowScroll);
}

void TKxGridView::InitDragObject(TKxItemDragObject& Drag, int /*X*/) {
  Drag.SetWidth(calc(FItemWidth));
  Drag.SetHeight(calc(ItemHeight()));
  Drag.SetX(calc(FItemWidth) / 2);
  Drag.SetY(calc(ItemHeight()) / 2);
}
