// A splitter bar drawn by the toolkit: dragging it resizes the control aligned on the
// same side just before it (as a form's splitter does); optional line, drag indicator
// and hover look.
#pragma once

#include "forms/Controls.h"
#include "platform/Canvas.h"
#include "toolkit/KxTypes.h"

class TKxSplitter : public TControl {
public:
  TKxSplitter();

  bool ShowLine() const { return FShowLine; }
  void SetShowLine(bool Value);
  bool ShowDragIndicator() const { return FShowDragIndicator; }
  void SetShowDragIndicator(bool Value);
  bool HighlightOnMouseHover() const { return FHighlightOnMouseHover; }
  void SetHighlightOnMouseHover(bool Value) { FHighlightOnMouseHover = Value; }
  bool Hovered() const { return FHovered; }
  int Dpi() const { return FDpi; }
  void SetDpi(int Value) { FDpi = Value; }
  bool DrawOnGlass() const { return FDrawOnGlass; }
  void SetDrawOnGlass(bool Value);
  TARGB ColorARGB() const { return FColorARGB; }
  void SetColorARGB(TARGB Value);
  // The smallest size the resized neighbour keeps.
  int MinSize() const { return FMinSize; }
  void SetMinSize(int Value) { FMinSize = Value; }
  // The control the splitter resizes (null when none lies before it).
  TControl* FindControl() const;

  void Paint(TCanvas& Canvas) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnMoved;

private:
  bool Horizontal() const { return Align() == TAlign::alTop || Align() == TAlign::alBottom; }

  bool FShowLine = false;
  bool FShowDragIndicator = false;
  bool FHovered = false;
  bool FHighlightOnMouseHover = false;
  int FDpi = 0;
  bool FDrawOnGlass = false;
  TARGB FColorARGB = 0x00FFFFFF;
  int FMinSize = 30;
  TControl* FDragControl = nullptr;
  TPoint FDownScreen;
  int FDownSize = 0;
};
