// The windowed base of the toolkit's controls: hover, press and focus state, the DPI it
// is drawn for, and its background resolved through its ancestors (with alpha on glass).
// Controls hand their state to CurrentPainter; the base draws only the background.
#pragma once

#include <memory>

#include "platform/Canvas.h"
#include "forms/Controls.h"
#include "toolkit/KxDrawState.h"
#include "toolkit/KxTypes.h"

// The background a control shows through: the nearest toolkit ancestor's background;
// under a form (and not on glass) the form's colour made opaque; else transparent white.
TARGB ParentBackgroundColor(const TControl& Control, bool DrawOnGlass);

class TKxControl : public TWinControl {
public:
  TKxControl();
  ~TKxControl() override;

  TFocusState FocusState() const { return FFocusState; }
  // Written straight to the field: no repaint.
  void SetFocusState(TFocusState Value) { FFocusState = Value; }
  bool DrawOnGlass() const { return FDrawOnGlass; }
  int Dpi() const { return FDpi; }
  TARGB ColorARGB() const { return FColorARGB; }
  void SetColorARGB(TARGB Value);
  bool Hovered() const { return FHovered; }
  bool IsMouseDown() const { return FMouseDown; }
  // Enabled, hovered, pressed and focus state as the painter takes them.
  TKxDrawState DrawState() const {
    return {.Enabled = Enabled(), .Hovered = FHovered, .Pressed = FMouseDown, .Focus = FFocusState};
  }

  // Stores the DPI; the base neither repaints nor resizes.
  virtual void SetDpi(int Value);
  virtual TGPBitmap* GetBuffer();
  // Target becomes a picture of what lies behind this control on its parent (or the
  // grandparent when the parent is a toolkit control).
  virtual void CopyParentBackground(std::unique_ptr<TGPBitmap>& Target);
  virtual bool GetBufferChanged();
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual void SetDrawOnGlass(bool Value);
  // Touch and pen: a press acts as a left-button press; hover is cleared on press and release.
  virtual void HandlePointerMessage(const TPointerMessage& Message);
  // The control's effective background (ARGB); fills of containers pass down this way.
  virtual TARGB GetBackgroundColor();
  virtual void setBufferChanged(bool Value);
  // Marks the buffer changed and repaints.
  virtual void Draw();
  virtual void SetFocusProgramatically();

  // N (designed at 96 DPI) at this control's DPI.
  int calc(int N) const { return ::calc(FDpi, N); }
  TARGB GetParentBackgroundColor();

  void SetEnabled(bool Value) override;
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseCaptureLost() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void PointerMessage(const TPointerMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;

protected:
  void Resize() override;
  void BoundsChanged() override;
  // The base paint: Color over the whole control (alpha kept on glass, dropped otherwise).
  void PaintBackground(TCanvas& Canvas, TARGB Color);

  bool FHovered = false;
  bool FMouseDown = false;

private:
  std::unique_ptr<TGPBitmap> fBuffer;
  bool fBufferChanged = false;
  TFocusState FFocusState = fsUnfocused;
  bool FDrawOnGlass = false;
  int FDpi = 96;
  TARGB FColorARGB = 0x00FFFFFF;
};
