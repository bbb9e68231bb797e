// A text label in one of the toolkit's text styles.
#pragma once

#include <string>

#include "platform/Canvas.h"
#include "toolkit/KxGraphicControl.h"

class TKxTextBlock : public TKxGraphicControl {
public:
  TKxTextBlock();

  TKxTextStyle TextStyle() const { return FTextStyle; }
  void SetTextStyle(TKxTextStyle V) { FTextStyle = V; Invalidate(); }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; UpdateSize(); }
  TKxAlignment HorizAlignment() const { return FHorizAlignment; }
  void SetHorizAlignment(TKxAlignment V) { FHorizAlignment = V; Invalidate(); }
  TKxAlignment VertAlignment() const { return FVertAlignment; }
  void SetVertAlignment(TKxAlignment V) { FVertAlignment = V; Invalidate(); }
  int TextMargin() const { return FTextMargin; }
  void SetTextMargin(int V) { FTextMargin = V; Invalidate(); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V) { FAutoSize = V; UpdateSize(); }
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles V) { FFontStyle = V; Invalidate(); }
  // Off: the text looks enabled even when the control is disabled.
  bool ShowDisabled() const { return FShowDisabled; }
  void SetShowDisabled(bool V) { FShowDisabled = V; Invalidate(); }
  // On: a caption wider than the block wraps at words when the block is tall enough.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V) { FWordWrap = V; Invalidate(); }
  std::uint8_t Opacity() const { return FOpacity; }
  void SetOpacity(std::uint8_t V) { FOpacity = V; Invalidate(); }

  // With AutoSize, width := calc(TextMargin) + the caption's width + calc(20); repaints.
  virtual void UpdateSize();
  void Paint(TCanvas& Canvas) override;

private:
  TKxTextStyle FTextStyle = tsBody;
  std::string FCaption = "Text";
  TKxAlignment FHorizAlignment = TKxAlignment::Left;
  TKxAlignment FVertAlignment = TKxAlignment::Center;
  int FTextMargin = 0;
  bool FAutoSize = false;
  TFontStyles FFontStyle = 0;
  bool FShowDisabled = false;
  bool FWordWrap = false;
  std::uint8_t FOpacity = 255;
};
