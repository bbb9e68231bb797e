/*
 * Edits one line of text held as code points, with the selection spanning between FAnchor, its
 * fixed end, and FCaret, its moving end. Both stay within 0 and the text length, and they are
 * equal when nothing is selected. Edits remove the selection, insert at the caret, and then call
 * Changed, which repaints and raises OnChange. XOfChar and CharAtX translate between indexes and
 * pixels through the painter's measurements and FScroll, which Paint adjusts to keep the caret in
 * view.
 */
#include "toolkit/KxEdit.h"

#include <algorithm>

#include "monitors/KxColorUtils.h"
#include "platform/Clipboard.h"
#include "platform/TextEncoding.h"

namespace {

std::u32string Decode(const std::string& S) {
  std::u32string out;
  // NextCodePoint advances i itself. One element per code point keeps caret steps whole: é is two
  // UTF-8 bytes but one index.
  for (std::size_t i = 0; i < S.size();) out.push_back(NextCodePoint(S, i));
  return out;
}

std::string Encode(std::u32string_view S) {
  std::string out;
  for (char32_t c : S) AppendUtf8(out, c);
  return out;
}

}  // namespace

TKxEdit::TKxEdit() {
  SetBounds(Left(), Top(), 121, 21);
  SetTabStop(true);
  SetCursor(crIBeam);
}

std::string TKxEdit::Text() const { return Encode(FText); }

void TKxEdit::SetText(const std::string& Value) {
  std::u32string t = Decode(Value);
  const bool changed = t != FText;
  FText = std::move(t);
  FCaret = FAnchor = int(FText.size());
  Invalidate();
  if (changed) Changed();
}

void TKxEdit::Changed() {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TKxEdit::SetSelStart(int Value) {
  FCaret = FAnchor = std::clamp(Value, 0, int(FText.size()));
  Invalidate();
}

// The selection grows from its left end, and SetSelStart collapses it, so the start has to be set
// before the length. In a text of 5 characters, start 3 and length 10 give caret 5 and a length of
// 2.
void TKxEdit::SetSelLength(int Value) {
  FAnchor = SelStart();
  FCaret = std::clamp(FAnchor + Value, 0, int(FText.size()));
  Invalidate();
}

void TKxEdit::SelectAll() {
  FAnchor = 0;
  FCaret = int(FText.size());
  Invalidate();
}

std::string TKxEdit::SelText() const { return Encode(std::u32string_view(FText).substr(SelStart(), SelLength())); }

// Erases nothing when the selection is empty, so callers need no test. It does not raise OnChange;
// that is left to them.
void TKxEdit::DeleteSelection() {
  const int s = SelStart();
  FText.erase(std::size_t(s), std::size_t(SelLength()));
  FCaret = FAnchor = s;
}

void TKxEdit::SetSelText(const std::string& Value) {
  DeleteSelection();
  // One line: line breaks of pasted text become spaces.
  std::u32string ins = Decode(Value);
  for (char32_t& c : ins)
    if (c == U'\n' || c == U'\r' || c == U'\t') c = U' ';
  FText.insert(std::size_t(FCaret), ins);
  FCaret = FAnchor = FCaret + int(ins.size());
  Changed();
}

void TKxEdit::CopyToClipboard() {
  if (SelLength() > 0) Clipboard::Current().SetText(TSelection::slClipboard, SelText());
}

void TKxEdit::OfferSelection() {
  if (SelLength() > 0) Clipboard::Current().SetText(TSelection::slPrimary, SelText());
}

void TKxEdit::CutToClipboard() {
  if (SelLength() == 0) return;
  CopyToClipboard();
  DeleteSelection();
  Changed();
}

void TKxEdit::PasteFromClipboard() { Paste(TSelection::slClipboard); }

void TKxEdit::Paste(TSelection Which) {
  // The callback holds a weak reference, since a shared one would itself keep the flag alive and
  // hide that the editor is gone.
  std::weak_ptr<bool> alive = FAlive;
  Clipboard::Current().RequestText(Which, [this, alive](const std::string& Text) {
    if (alive.expired()) return;
    // Pasted text goes through the same character filter as typed text.
    for (char32_t c : Decode(Text)) {
      // Breaks and tabs become spaces first, because KeyPress drops characters below 0x20. The
      // first accepted character replaces a selection, the rest follow it, and each one raises
      // OnChange.
      char32_t k = (c == U'\n' || c == U'\r' || c == U'\t') ? U' ' : c;
      KeyPress(k);
    }
  });
}

void TKxEdit::SetDpi(int Value) {
  FDpi = Value;
  Invalidate();
}

void TKxEdit::SetFontColor(TColor C) {
  if (C == FFontColor) return;
  FFontColor = C;
  Invalidate();
}

void TKxEdit::SetColor(TColor C) {
  if (C == FColor) return;
  FColor = C;
  Invalidate();
}

int TKxEdit::XOfChar(int Index) const {
  if (!CurrentPainter || Index <= 0) return -FScroll;
  const std::string prefix = Encode(std::u32string_view(FText).substr(0, std::size_t(Index)));
  // The whole prefix is measured, and adding 0.5 rounds its width: 30.6 pixels with 10 scrolled
  // out give 31 - 10 = 21.
  return int(CurrentPainter->MeasureText(FDpi, prefix, FFontHeight).Width + 0.5f) - FScroll;
}

int TKxEdit::CharAtX(int X) const {
  int best = 0, bestDist = std::abs(XOfChar(0) - X);
  for (int i = 1; i <= int(FText.size()); ++i) {
    const int d = std::abs(XOfChar(i) - X);
    // The strict comparison keeps the left index on a tie: with edges at 0, 8 and 16, X = 12 gives
    // 1.
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

void TKxEdit::MoveCaret(int To, bool Extend) {
  FCaret = std::clamp(To, 0, int(FText.size()));
  if (!Extend) FAnchor = FCaret;
  Invalidate();
}

void TKxEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  const bool ext = Shift & ssShift;
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      // Without Shift an existing selection collapses to the side of the arrow: from 2 to 5, Left
      // gives 2 and Right gives 5.
      if (Key == VK_LEFT) MoveCaret(!ext && SelLength() ? SelStart() : FCaret - 1, ext);
      if (Key == VK_RIGHT) MoveCaret(!ext && SelLength() ? SelStart() + SelLength() : FCaret + 1, ext);
      if (Key == VK_HOME) MoveCaret(0, ext);
      if (Key == VK_END) MoveCaret(int(FText.size()), ext);
      if (ext) OfferSelection();
      break;
    case VK_DELETE:
      // With nothing selected, Delete selects the next character and goes on as for a selection;
      // at the end of the text the length stays 0.
      if (SelLength() == 0 && FCaret < int(FText.size())) FAnchor = FCaret + 1;
      if (SelLength() == 0) break;
      DeleteSelection();
      Changed();
      break;
    default:
      if (Shift & ssCtrl) {
        if (Key == 'A') {
          SelectAll();
          OfferSelection();
        }
        if (Key == 'C' || Key == VK_INSERT) CopyToClipboard();
        if (Key == 'X') CutToClipboard();
        if (Key == 'V') PasteFromClipboard();
      } else if (Key == VK_INSERT && ext) {
        PasteFromClipboard();
      }
      break;
  }
}

void TKxEdit::KeyPress(char32_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == U'\b') {
    if (SelLength() == 0 && FCaret > 0) FAnchor = FCaret - 1;
    if (SelLength() == 0) return;
    DeleteSelection();
    Changed();
    return;
  }
  // Control characters (Ctrl+letters, Escape, Enter) are not text.
  if (Key < 0x20 || Key == 0x7F) return;
  DeleteSelection();
  FText.insert(std::size_t(FCaret), 1, Key);
  FCaret = FAnchor = FCaret + 1;
  Changed();
}

void TKxEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  SetFocus();
  if (Button == TMouseButton::mbMiddle) {
    // The primary selection goes in where the middle button was pressed.
    MoveCaret(CharAtX(X), false);
    Paste(TSelection::slPrimary);
    return;
  }
  if (Button != TMouseButton::mbLeft) return;
  if (Shift & ssDouble) {
    SelectAll();
    OfferSelection();
    return;
  }
  MoveCaret(CharAtX(X), Shift & ssShift);
  FSelecting = true;
}

void TKxEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (FSelecting && (Shift & ssLeft))
    MoveCaret(CharAtX(X), true);
  else
    FSelecting = false;
}

void TKxEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  // Offered once at the end of a drag; a plain click selects nothing, and OfferSelection then
  // leaves the primary selection alone.
  if (Button == TMouseButton::mbLeft && FSelecting) OfferSelection();
  FSelecting = false;
}

void TKxEdit::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TKxEdit::DoExit() {
  TWinControl::DoExit();
  FSelecting = false;
  Invalidate();
}

void TKxEdit::Paint(TCanvas& Canvas) {
  const TARGB back = RGBToARGB(FColor);
  Canvas.FillRect(ClientRect(), back);
  if (!CurrentPainter) return;
  // Keep the caret inside the box.
  const int cx = XOfChar(FCaret) + FScroll;
  // cx is measured from the start of the text, free of the scroll. In a box 121 wide, cx = 200
  // sets FScroll to 81 and puts the caret at 119. This has to precede x0 and x1, which depend on
  // FScroll.
  if (cx - FScroll > Width() - 2) FScroll = cx - (Width() - 2);
  if (cx - FScroll < 0) FScroll = cx;
  const int h = Height();
  const TARGB fore = RGBToARGB(FFontColor);
  const int x0 = XOfChar(SelStart()), x1 = XOfChar(SelStart() + SelLength());
  if (SelLength() > 0) {
    const TARGB accent = CurrentPainter->FActiveColor ? CurrentPainter->FActiveColor : 0xFF0078D4u;
    Canvas.FillRect(Rect(x0, 1, x1, h - 1), accent);
  }
  CurrentPainter->DrawColoredText(FDpi, Canvas, Rect(-FScroll, 0, Width() + 4000, h), Text(), fore, 0, FFontHeight,
                                  TKxAlignment::Left, TKxAlignment::Center);
  if (SelLength() > 0) {
    // The selected characters again, in white over the accent.
    CurrentPainter->DrawColoredText(FDpi, Canvas, Rect(x0, 0, x1 + 2, h), SelText(), 0xFFFFFFFFu, 0, FFontHeight,
                                    TKxAlignment::Left, TKxAlignment::Center);
  }
  if (Focused() && Enabled()) {
    const int x = XOfChar(FCaret);
    Canvas.FillRect(Rect(x, 2, x + 1, h - 2), fore);
  }
}
