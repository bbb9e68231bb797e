// The light control tree inside a form: TControl (bounds, parent, visibility, mouse),
// TWinControl (children, focus, keys, tab order). Controls are plain objects; the form
// (forms/Form.h) owns the window, paints the tree and routes input to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Input.h"
#include "platform/Types.h"

class TCanvas;
class TWinControl;
class TCustomForm;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TAnchors = std::uint8_t;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

class TControl : public TObject {
public:
  TControl();
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // The form at the root of the parent chain (nullptr while the chain has none).
  TCustomForm* ParentForm() const;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // Scales position and size by M / D (rounded to nearest), as when the DPI changes.
  virtual void ChangeScale(int M, int D);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every ancestor up to the form.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Enabled with every ancestor.
  bool EnabledInTree() const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  // Coordinates: client points of this control against the form and the screen.
  TPoint ClientToForm(TPoint P) const;
  TPoint FormToClient(TPoint P) const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  // Asks the form for a repaint of this control (merged into one repaint per loop turn).
  virtual void Invalidate();
  void Repaint() { Invalidate(); }

  // Draws the control; the canvas origin is the control's top-left, clipped to its bounds.
  virtual void Paint(TCanvas& Canvas);

  // Input entry points, called by the form in control coordinates (VCL meanings).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The pointer capture ended without a button release (the form hid or gave it up).
  virtual void MouseCaptureLost() {}
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void DblClick();
  // Touch and pen contacts; without an override a contact acts as the left button.
  virtual void PointerMessage(const TPointerMessage& Message);
  void Click();
  virtual bool IsWindowed() const { return false; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

protected:
  // Runs after every size change, after the children were aligned; raises OnResize.
  virtual void Resize();
  // Runs after every change of position or size (the window-position-changed message).
  virtual void BoundsChanged() {}

private:
  friend class TWinControl;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = TAlign::alNone;
  TAnchors FAnchors = akLeft | akTop;
  TCursor FCursor = crDefault;
  std::string FHint;
  bool FShowHint = false;
  std::string FName;
  std::intptr_t FTag = 0;
};

class TWinControl : public TControl {
public:
  TWinControl();
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  // Children in z-order (first is bottom).
  const std::vector<TControl*>& Controls() const { return FControls; }
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // Takes ownership of a child and places it on this control.
  template <class T>
  T* Adopt(std::unique_ptr<T> Child) {
    T* raw = Child.get();
    FOwned.push_back(std::move(Child));
    raw->SetParent(this);
    return raw;
  }
  // Frees a child adopted above (no effect on a child owned elsewhere).
  void FreeOwned(TControl* Child);
  // The deepest visible, enabled child at P (client coordinates), or nullptr.
  TControl* ControlAtPos(TPoint P) const;

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool Focused() const;
  bool CanFocus() const;
  virtual void SetFocus();

  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  // Focus arrives and leaves (CM_ENTER, CM_EXIT).
  virtual void DoEnter();
  virtual void DoExit();
  // A container that scrolls its children moves Control (a descendant that took the
  // focus) into its visible part; others do nothing.
  virtual void ScrollInView(TControl* /*Control*/) {}

  // Lays out aligned children and applies anchors of the others.
  void Realign();
  // Scales every child (and theirs) by M / D; this control keeps its own bounds.
  void ScaleBy(int M, int D);
  void ChangeScale(int M, int D) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

protected:
  void Resize() override;
  // While a tree is being scaled every control sets its own scaled bounds: layout and
  // anchors wait, and run once over the whole tree at the end.
  static void BeginScaling();
  void EndScaling();

private:
  friend class TControl;
  void InsertControl(TControl* C);
  void RemoveControl(TControl* C, bool Destroying);

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  std::vector<std::unique_ptr<TControl>> FOwned;
  bool FTabStop = false;
  int FAlignedWidth = -1, FAlignedHeight = -1;  // size at the last anchor pass
  bool FAligning = false;
};
