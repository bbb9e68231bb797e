/*
 * Turns the shared item-view behaviour into a single column of rows: finds the row under a point,
 * moves the selection by key, scrolls by shifting FOffset and hands drawing to the current
 * painter.
 */
#include "toolkit/KxListView.h"

#include <algorithm>

int TKxListView::IndexAt(int /*X*/, int Y) const {
  const int p = RowPitch();
  return p > 0 ? (Y - FOffset) / p : -1;
}

int TKxListView::NavigateTo(std::uint16_t Key, int Index) const {
  const int p = std::max(RowPitch(), 1);
  switch (Key) {
    case VK_HOME: return 0;
    case VK_END: return Count() - 1;
    case VK_DOWN: return std::min(Count() - 1, Index + 1);
    case VK_UP: return Index >= 0 ? std::max(0, Index - 1) : -1;
    // A page is one row less than fits: with 200 high and a pitch of 40, five rows fit and index 3
    // moves to 7.
    case VK_NEXT: return std::min(Count() - 1, Index + Height() / p - 1);
    case VK_PRIOR: return std::max(0, Index + 1 - Height() / p);
  }
  return Unhandled;
}

int TKxListView::CenterSelectedIntoView() {
  const int i = ItemIndex();
  if (i < 0) return -1;
  const int p = RowPitch();
  const int rows = p > 0 ? Height() / p : 0;
  // Height 200, pitch 40, row 10: -400 + 100 - 20 = -320, so the row starts at 80. Clamp may
  // change that near the ends.
  FOffset = Clamp(-i * p + Height() / 2 - (rows % 2 == 1 ? p / 2 : p));
  Invalidate();
  return i * p + FOffset;
}

void TKxListView::PaintItems(TCanvas& Canvas, const TRect& R, bool ExpandedScroll, bool ShowScroll) {
  if (!CurrentPainter) return;
  CurrentPainter->DrawListView(Dpi(), Canvas, R, ItemHeight(), FItems, IndexOf(FSelectedItem),
                               IndexOf(FHighlightedItem), FOffset, DrawState(), ExpandedScroll, ShowBorder(),
                               ShowScroll);
}

void TKxListView::InitDragObject(TKxItemDragObject& Drag, int X) {
  Drag.SetWidth(Width());
  Drag.SetHeight(calc(ItemHeight()));
  Drag.SetX(X);
  Drag.SetY(calc(ItemHeight()) / 2);
}
