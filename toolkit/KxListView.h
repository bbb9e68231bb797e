// A vertical list of items of equal height (the navigation list, the combo box's drop-down).
#pragma once

#include "toolkit/KxItemView.h"

class TKxListView : public TKxItemView {
public:
  void AddItem(std::unique_ptr<TKxItemBase> Item) { AppendItem(std::move(Item)); }
  // Scrolls the selected row to the middle; its top in client coordinates, -1 when
  // nothing is selected.
  int CenterSelectedIntoView();

  int RowPitch() const override { return calc(ItemHeight()); }
  int ContentHeight() const override { return Count() * RowPitch(); }

protected:
  int RowTop(int Index) const override { return Index * RowPitch(); }
  int IndexAt(int X, int Y) const override;
  int NavigateTo(std::uint16_t Key, int Index) const override;
  void PaintItems(TCanvas& Canvas, const TRect& R, bool ExpandedScroll, bool ShowScroll) override;
  void InitDragObject(TKxItemDragObject& Drag, int X) override;
};
