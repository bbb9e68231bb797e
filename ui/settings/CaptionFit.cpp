#include "ui/settings/CaptionFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Translation.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxExpander.h"
#include "toolkit/KxHyperlinkButton.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxToggleSwitch.h"
#include "toolkit/Win11Painter.h"

namespace {

// Control captions are drawn at 14 pixels (at 96 DPI); text blocks in their style's size.
constexpr int CaptionSize = 14;

int TextWidth(int Dpi, const std::string& Text, int Size, TFontStyles Style = 0) {
  if (Text.empty() || !CurrentPainter) return 0;
  return int(std::ceil(CurrentPainter->MeasureCaption(Dpi, Text, Size, Style).Width));
}

int WrappedHeight(int Dpi, const std::string& Text, int Size, TFontStyles Style, int Width) {
  return int(std::ceil(CurrentPainter->MeasureCaption(Dpi, Text, Size, Style, Width).Height));
}

bool Overlap(const TControl& A, const TControl& B) {
  return A.Top() < B.Top() + B.Height() && B.Top() < A.Top() + A.Height();
}

// Where C may reach to: the left edge of the nearest visible control to its right on the
// same rows, or the parent's edge, less a gap.
int RightLimit(const TControl& C, int Dpi) {
  const TWinControl* parent = C.Parent();
  int limit = parent->Width() - calc(Dpi, 16);
  for (const TControl* s : parent->Controls())
    if (s != &C && s->Visible() && s->Left() > C.Left() && Overlap(*s, C))
      limit = std::min(limit, s->Left() - calc(Dpi, 8));
  return limit;
}

// The switch's text stands right of its track; it grows to the left (it is anchored right).
void FitSwitch(TKxToggleSwitch& S, int Dpi) {
  const int text = std::max(TextWidth(Dpi, Tr("On"), CaptionSize), TextWidth(Dpi, Tr("Off"), CaptionSize));
  const int need = calc(Dpi, 59) + text + calc(Dpi, 4);
  if (S.Width() < need) S.SetBounds(S.Left() - (need - S.Width()), S.Top(), need, S.Height());
}

void FitCheckBox(TKxCheckBox& C, int Dpi) {
  const int need = calc(Dpi, 35) + TextWidth(Dpi, C.Caption(), CaptionSize) + calc(Dpi, 4);
  if (C.Width() < need) C.SetWidth(std::max(C.Width(), std::min(need, RightLimit(C, Dpi) - C.Left())));
}

void FitTextBlock(TKxTextBlock& T, int Dpi) {
  if (T.AutoSize()) return;
  const int size = TextStyleSize(T.TextStyle());
  const int need = calc(Dpi, T.TextMargin()) + TextWidth(Dpi, T.Caption(), size, T.FontStyle()) + 1;
  if (T.Width() >= need) return;
  const int room = std::max(T.Width(), RightLimit(T, Dpi) - T.Left());
  T.SetWidth(std::min(need, room));
  if (need <= room) return;
  // Too long for one line: as many lines as it takes, the card growing below them.
  const int lines = WrappedHeight(Dpi, T.Caption(), size, T.FontStyle(), room - calc(Dpi, T.TextMargin())) + 1;
  T.SetWordWrap(true);
  if (T.Height() < lines) T.SetHeight(lines);
  // An expander keeps its own height (collapsed or open); only plain cards grow.
  auto* card = dynamic_cast<TKxBorder*>(T.Parent());
  if (card && !dynamic_cast<TKxExpander*>(card)) {
    const int bottom = T.Top() + T.Height() + calc(Dpi, 8);
    if (card->Height() < bottom) card->SetHeight(bottom);
  }
}

// Links side by side: each as wide as its caption, the next pushed right of it.
void FitLinks(std::vector<TKxHyperlinkButton*>& Links, int Dpi) {
  std::sort(Links.begin(), Links.end(), [](auto* A, auto* B) { return A->Left() < B->Left(); });
  for (std::size_t i = 0; i < Links.size(); ++i) {
    TKxHyperlinkButton& L = *Links[i];
    const int need = calc(Dpi, 16) + TextWidth(Dpi, L.Caption(), CaptionSize);
    if (L.Width() < need) L.SetWidth(need);
    for (std::size_t j = i + 1; j < Links.size(); ++j)
      if (Overlap(*Links[j], L) && Links[j]->Left() < L.Left() + L.Width() + calc(Dpi, 12))
        Links[j]->SetLeft(L.Left() + L.Width() + calc(Dpi, 12));
  }
}

}  // namespace

void FitCaptions(TWinControl& Page, int Dpi) {
  std::vector<TKxHyperlinkButton*> links;
  // Controls at the right first: the texts beside them grow up to where they now start.
  for (TControl* c : Page.Controls())
    if (auto* s = dynamic_cast<TKxToggleSwitch*>(c)) FitSwitch(*s, Dpi);
  for (TControl* c : Page.Controls()) {
    if (auto* t = dynamic_cast<TKxTextBlock*>(c)) FitTextBlock(*t, Dpi);
    if (auto* b = dynamic_cast<TKxCheckBox*>(c)) FitCheckBox(*b, Dpi);
    if (auto* l = dynamic_cast<TKxHyperlinkButton*>(c)) links.push_back(l);
    if (auto* w = dynamic_cast<TWinControl*>(c)) FitCaptions(*w, Dpi);
  }
  FitLinks(links, Dpi);
}
