// Items of equal size in rows that wrap at the control's width (theme and colour pickers).
#pragma once

#include "toolkit/KxItemView.h"

class TKxGridView : public TKxItemView {
public:
  TKxItemBase* AddItem(std::unique_ptr<TKxItemBase> Item);

  int ItemWidth() const { return FItemWidth; }
  void SetItemWidth(int Value);
  int ItemDistance() const { return FItemDistance; }
  void SetItemDistance(int Value);

  // Column pitch, column count K (0 when not even one column fits) and row pitch.
  int ColumnPitch() const { return calc(FItemWidth) + calc(FItemDistance); }
  int Columns() const;
  int RowPitch() const override { return calc(ItemHeight()) + calc(FItemDistance); }
  int ContentHeight() const override;

protected:
  int RowTop(int Index) const override;
  int IndexAt(int X, int Y) const override;
  int NavigateTo(std::uint16_t Key, int Index) const override;
  void PaintItems(TCanvas& Canvas, const TRect& R, bool ExpandedScroll, bool ShowScroll) override;
  void InitDragObject(TKxItemDragObject& Drag, int X) override;

private:
  int FItemDistance = 0;
  int FItemWidth = 40;
};
