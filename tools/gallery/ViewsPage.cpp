/*
 * Builds a form with a list of a thousand items, a colour grid, input boxes, a scrolling page and
 * a splitter above a bottom panel, and logs what the user does with them. The constructor creates
 * the controls through one helper, which gives each to its parent and also notes it by pointer.
 * That list later yields the rectangles in form coordinates. Theme and DPI changes are applied
 * from outside through two methods, the latter relying on the stored current DPI.
 */
#include "tools/gallery/ViewsPage.h"

#include <memory>

#include "toolkit/KxItemColor.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/PainterBase.h"
#include "tools/gallery/PushDpi.h"

// Defined here rather than in the header, so it can be used just by the code in this source file,
// where its instances are made.
template <class T>
T* TViewsForm::Add(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H) {
  T* c = Parent->Adopt(std::make_unique<T>());
  c->SetName(Name);
  c->SetBounds(X, Y, W, H);
  FNamed.push_back(c);
  return c;
}

TViewsForm::TViewsForm() {
  SetCaption("Glowdock gallery: views");
  SetBounds(0, 0, 760, 560);

  lvItems = Add<TKxListView>(this, "lvItems", 16, 16, 220, 300);
  // The whole fill runs inside one update bracket; the two calls must stay paired.
  lvItems->BeginUpdate();
  for (int i = 0; i < 1000; ++i) lvItems->AddItem(std::make_unique<TKxItemBase>("Item " + std::to_string(i)));
  lvItems->EndUpdate();
  lvItems->OnClicked = [this](TObject*) { Log("lvItems clicked " + std::to_string(lvItems->ItemIndex())); };
  lvItems->OnPopup = [this](TObject*, int, int) { Log("lvItems popup"); };
  lvItems->OnStartDrag = [this](TObject*, TKxItemDragObject*) { Log("lvItems drag start"); };
  lvItems->OnEndDrag = [this](TObject*, int, int) { Log("lvItems drag end"); };

  grdColors = Add<TKxGridView>(this, "grdColors", 252, 16, 230, 140);
  grdColors->SetItemWidth(48);
  grdColors->SetItemHeight(48);
  const TARGB colors[] = {0xFF0078D4, 0xFFE81123, 0xFF107C10, 0xFFFFB900, 0xFF881798, 0xFF00B7C3,
                          0xFFFF8C00, 0xFF767676, 0xFF2D7D9A, 0xFFC30052, 0xFF498205, 0xFF8E8CD8};
  for (TARGB c : colors) grdColors->AddItem(std::make_unique<TKxItemColor>(c, ""));
  grdColors->OnClicked = [this](TObject*) { Log("grdColors clicked " + std::to_string(grdColors->ItemIndex())); };
  grdColors->OnStartDrag = [this](TObject*, TKxItemDragObject*) { Log("grdColors drag start"); };
  grdColors->OnEndDrag = [this](TObject*, int, int) { Log("grdColors drag end"); };

  cmbTheme = Add<TKxComboBox>(this, "cmbTheme", 252, 176, 230, 38);
  cmbTheme->SetItems({"System", "Light=1", "Dark=2", "Custom"});
  cmbTheme->SetItemIndex(0);
  // Attached after the first selection is made, so the starting index is not logged. The two boxes
  // below follow the same order.
  cmbTheme->OnChange = [this](TObject*) { Log("cmbTheme change " + std::to_string(cmbTheme->ItemIndex())); };

  edtName = Add<TKxTextBox>(this, "edtName", 252, 230, 230, 38);
  edtName->SetText("Glowdock");
  edtName->OnChange = [this](TObject*) { Log("edtName text " + edtName->Text()); };

  edtPercent = Add<TKxNumberBox>(this, "edtPercent", 252, 284, 230, 38);
  edtPercent->SetMaximum(100);
  edtPercent->SetSmallChange(5);
  edtPercent->SetLargeChange(10);
  edtPercent->SetValue(15);
  edtPercent->OnChange = [this](TObject*) { Log("edtPercent value " + std::to_string(edtPercent->ValueInt())); };

  sbPages = Add<TKxScrollBox>(this, "sbPages", 498, 16, 240, 300);
  auto page = std::make_unique<TKxPanel>();
  // Taken before the move further down, which leaves the smart pointer empty.
  FPage = page.get();
  for (int i = 0; i < 12; ++i) {
    auto* t = page->Adopt(std::make_unique<TKxTextBlock>());
    // A step of 48 is a height of 40 plus a gap of 8. The twelfth line starts at 8 + 11 * 48 = 536
    // and ends at 576, well past the box's height of 300, so there is something to scroll.
    t->SetBounds(12, 8 + i * 48, 200, 40);
    t->SetCaption("Card line " + std::to_string(i + 1));
  }
  // Ownership passes to the scroll box first; AddPanel then gets the plain pointer to the page it
  // already owns.
  sbPages->Adopt(std::move(page));
  sbPages->AddPanel(FPage);

  auto* left = Add<TKxPanel>(this, "pnlLeft", 0, 0, 200, 200);
  left->SetAlign(TAlign::alBottom);
  left->SetHeight(180);
  auto* inner = Add<TKxTextBlock>(left, "lblSplit", 16, 40, 200, 40);
  inner->SetCaption("Drag the line above");
  auto* split = Add<TKxSplitter>(this, "spMain", 0, 0, 10, 10);
  split->SetAlign(TAlign::alBottom);
  // Both this and the panel are aligned to the bottom, so the splitter is placed 8 above the
  // panel's top, exactly its own height, to sit directly over it.
  split->SetBounds(0, left->Top() - 8, Width(), 8);
  split->SetShowLine(true);
  split->SetShowDragIndicator(true);
  split->SetHighlightOnMouseHover(true);
  split->SetCursor(crSizeNS);
}

void TViewsForm::ApplyDark(bool Dark) {
  // Only the form's background is chosen here; the painter's own dark mode is shared and left as
  // it is.
  if (CurrentPainter) SetColor(Dark ? CurrentPainter->FBGDarkCol : CurrentPainter->FBGLightCol);
  InvalidateRect(ClientRect());
}

void TViewsForm::ApplyDpi(int Dpi) {
  // Needs the old FDpi as the divisor, so the field is updated afterwards.
  ChangeScale(Dpi, FDpi);
  FDpi = Dpi;
  PushDpi(this, Dpi);
  InvalidateRect(ClientRect());
}

std::vector<std::pair<std::string, TRect>> TViewsForm::Rects() const {
  std::vector<std::pair<std::string, TRect>> out;
  for (TControl* c : FNamed) {
    // Maps the control's own origin to the form, so nested controls such as lblSplit are
    // comparable with the rest. The page and its text lines were not made through Add and so do
    // not appear.
    const TPoint o = c->ClientToForm({0, 0});
    out.push_back({c->Name(), Bounds(o.X, o.Y, c->Width(), c->Height())});
  }
  return out;
}
