/*
 * Folds a container down to its header and back. A click on the header or the chevron ends in
 * ButtonClicked, which calls Collapse or Expand; these change the height, glyph, separator and the
 * enabled state of the children, let a parent panel adjust, and raise their event last. FOldHeight
 * and FEnabled carry the height and the children's states from one to the other, and ArrangeHeader
 * puts the header parts back in place after a change of size or DPI.
 */
#include "toolkit/KxExpander.h"

#include "toolkit/KxPanel.h"

namespace {
constexpr char32_t kExpandedGlyph = 0xE0E4;
constexpr char32_t kCollapsedGlyph = 0xE0E5;
constexpr char32_t kFixedGlyph = 0xE0E3;
}  // namespace

TKxExpander::TKxExpander() {
  SetExtendBottom(-3);
  SetHeight(150);
  FButton = std::make_unique<TKxAppBarButton>();
  FButton->SetAutoSize(false);
  FButton->SetBounds(Width() - 38 - 6, (FHeaderHeight - 38) / 2, 38, 38);
  FButton->SetCaption("");
  FButton->SetImageType(itFont);
  FButton->SetImageSource(SymbolFontSource(kExpandedGlyph, 16));
  FButton->OnClicked = [this](TObject* S) { ButtonClicked(S); };
  FButton->SetParent(this);
  FSeparator = std::make_unique<TKxSeparator>();
  FSeparator->SetBounds(-ExtendLeft(), FHeaderHeight + ExtendTop() + 1, Width() + ExtendLeft() + ExtendRight(), 3);
  FSeparator->SetParent(this);
}

TKxExpander::~TKxExpander() {
  FSeparator.reset();
  FButton.reset();
}

void TKxExpander::SetHeaderHeight(int V) {
  FHeaderHeight = V;
  if (FSeparator) FSeparator->SetTop(V + 1);
  Invalidate();
}

void TKxExpander::ArrangeHeader() {
  // Setting the height in the constructor can bring Resize here before the two parts exist.
  if (!FButton || !FSeparator) return;
  FButton->SetTop((calc(FHeaderHeight) - FButton->Height()) / 2);
  FButton->SetLeft(Width() + calc(ExtendRight()) - FButton->Width() - calc(6));
  FSeparator->SetBounds(-calc(ExtendLeft()), calc(FHeaderHeight) + calc(ExtendTop()) + 1,
                        calc(ExtendLeft()) + Width() + calc(ExtendRight()), FSeparator->Height());
}

void TKxExpander::Resize() {
  TKxBorder::Resize();
  ArrangeHeader();
}

void TKxExpander::SetDpi(int Value) {
  TKxBorder::SetDpi(Value);
  ArrangeHeader();
}

void TKxExpander::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The whole header acts as the chevron.
  if (Y < calc(FHeaderHeight)) FButton->Click();
  TKxBorder::MouseUp(Button, Shift, X, Y);
}

void TKxExpander::ButtonClicked(TObject*) {
  if (FIsExpandable) {
    if (FIsExpanded)
      Collapse();
    else
      Expand();
  }
  // Raised after the toggle, so a handler sees the new state, and also when the expander is not
  // expandable.
  if (OnClicked) OnClicked(this);
}

void TKxExpander::MatchParentPanel() {
  if (auto* panel = dynamic_cast<TKxPanel*>(Parent())) panel->MatchHeightToContent();
}

void TKxExpander::Collapse() {
  if (!FIsExpanded) return;
  FIsExpanded = false;
  // Kept at 96 DPI so that Expand can scale it to the DPI then in force: 300 pixels at 144 DPI are
  // stored as 200 and return as 400 at 192 DPI.
  FOldHeight = Height() * 96 / Dpi();
  SetHeight(calc(FHeaderHeight));
  FButton->SetImageSource(SymbolFontSource(kCollapsedGlyph, 16));
  FSeparator->Hide();
  SetContentEnabled(false);
  MatchParentPanel();
  if (OnCollapsed) OnCollapsed(this);
}

void TKxExpander::Expand() {
  if (FIsExpanded) return;
  FIsExpanded = true;
  SetHeight(calc(FOldHeight));
  FButton->SetImageSource(SymbolFontSource(kExpandedGlyph, 16));
  FSeparator->Show();
  SetContentEnabled(true);
  MatchParentPanel();
  if (OnExpanded) OnExpanded(this);
}

void TKxExpander::SetContentEnabled(bool Enable) {
  const int header = calc(FHeaderHeight);
  for (TControl* c : Controls()) {
    // Children starting within the header, the chevron among them, stay enabled.
    if (c->Top() <= header) continue;
    if (!Enable) {
      // Remembered so that a child disabled before the collapse is disabled again after Expand.
      FEnabled[c] = c->Enabled();
      c->SetEnabled(false);
    } else if (auto it = FEnabled.find(c); it != FEnabled.end()) {
      c->SetEnabled(it->second);
    }
    // A control that joined while collapsed has no remembered state and keeps its own.
  }
  if (Enable) FEnabled.clear();
}

void TKxExpander::SetIsExpandable(bool V) {
  if (V == FIsExpandable) return;
  // ButtonClicked skips the toggle while this is off, so a header click only raises OnClicked.
  FIsExpandable = V;
  if (!V) {
    FOldHeight = Height();
    FIsExpanded = false;
    SetHeight(calc(FHeaderHeight));
    FSeparator->Hide();
    FButton->SetImageSource(SymbolFontSource(kFixedGlyph, 16));
  } else {
    FIsExpanded = true;
    SetHeight(FOldHeight);
    FSeparator->Show();
    FButton->SetImageSource(SymbolFontSource(kExpandedGlyph, 16));
  }
}
