/*
 * Gives entries their default look, a single caption line, and the scaling helpers that derived
 * items share. Both depend on the parent control, so the same item may measure differently once it
 * is added to a view.
 */
#include "toolkit/KxItemBase.h"

#include "toolkit/KxControl.h"
#include "toolkit/PainterBase.h"

TKxItemBase::TKxItemBase(const std::string& Caption, int Margin, TObject* Data)
    : FCaption(Caption), FData(Data), FMargin(Margin) {}

TKxItemBase::~TKxItemBase() {
  // Without FOwnsData the object stays with the caller and must be freed there.
  if (FOwnsData) delete FData;
}

int TKxItemBase::Dpi() const { return FParent ? FParent->Dpi() : 96; }
int TKxItemBase::calc(int N) const { return ::calc(Dpi(), N); }
bool TKxItemBase::ParentEnabled() const { return !FParent || FParent->Enabled(); }

void TKxItemBase::PaintCaption(TCanvas& Gr, const TRect& R, int Left) {
  if (!CurrentPainter) return;
  CurrentPainter->DrawText2(Dpi(), Gr, Rect(Left, R.Top, R.Right - calc(16), R.Bottom), FCaption, ParentEnabled(), 0,
                            14, TKxAlignment::Left, TKxAlignment::Center);
}

void TKxItemBase::Paint(TCanvas& Gr, const TRect& R) { PaintCaption(Gr, R, R.Left + calc(16) + calc(FMargin)); }
