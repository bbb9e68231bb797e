// The single-line text editor inside text boxes: text, caret, selection by pointer and
// Shift+arrows, Home/End, Backspace/Delete, copy/cut/paste; colours set by the painter.
#pragma once

#include <memory>
#include <string>

#include "platform/Clipboard.h"
#include "toolkit/PainterBase.h"
#include "forms/Controls.h"

class TKxEdit : public TWinControl, public IKxEditor {
public:
  TKxEdit();

  // UTF-8 text; a write moves the caret to the end and raises OnChange when it differs.
  std::string Text() const;
  void SetText(const std::string& Value);
  // Caret and selection in characters; the selection runs from SelStart for SelLength.
  int SelStart() const { return std::min(FCaret, FAnchor); }
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelStart(int Value);
  void SetSelLength(int Value);
  void SelectAll();
  std::string SelText() const;
  // Replaces the selection (or inserts at the caret).
  void SetSelText(const std::string& Value);
  void CopyToClipboard();
  void CutToClipboard();
  // The pasted text arrives from the clipboard's owner later, through the character filter.
  void PasteFromClipboard();

  int Dpi() const { return FDpi; }
  void SetDpi(int Value);
  TColor FontColor() const { return FFontColor; }
  TColor Color() const { return FColor; }
  // The pixel size of the font, at 96 DPI.
  int FontHeight() const { return FFontHeight; }
  void SetFontHeight(int Value) { FFontHeight = Value; }
  // The character index nearest to client X.
  int CharAtX(int X) const;
  // The caret's client X for a character index.
  int XOfChar(int Index) const;

  // IKxEditor.
  void SetFontColor(TColor C) override;
  void SetColor(TColor C) override;
  bool Focused() const override { return TWinControl::Focused(); }

  void Paint(TCanvas& Canvas) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void DoExit() override;

  TNotifyEvent OnChange;

private:
  void Changed();
  void DeleteSelection();
  void MoveCaret(int To, bool Extend);
  void Paste(TSelection Which);
  // Offers the selected text as the primary selection.
  void OfferSelection();

  std::u32string FText;
  int FCaret = 0, FAnchor = 0;
  int FScroll = 0;  // pixels of text scrolled out on the left
  int FDpi = 96;
  int FFontHeight = 13;
  TColor FFontColor = 0x000000;
  TColor FColor = 0xFFFFFF;
  bool FSelecting = false;
  // Pastes arrive later: an answer for an editor already gone is dropped.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
