// A form: one window with a control tree inside. The form paints the tree into its
// back buffer, merges invalidations into one repaint per loop turn, and routes pointer,
// wheel, keyboard, focus, capture and enter/leave to the controls. The window itself is
// a TFormWindow made by the platform backend; without a display a form still works
// (tests drive it through the Dispatch* entry points and read its buffer).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "platform/FormWindow.h"

class TTimer;

// RGB colour in the VCL layout (red in the low byte); the top byte 0xFF marks a system colour.
using TColor = std::uint32_t;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clBtnFace = 0xFF00000F;
// The RGB value of a colour (system colours resolved).
TColor ColorToRGB(TColor Color);

enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Frame parts under the pointer (Win32 numbering).
constexpr int htClient = 1, htCaption = 2, htMaxButton = 9, htLeft = 10, htRight = 11, htTop = 12,
              htTopLeft = 13, htTopRight = 14, htBottom = 15, htBottomLeft = 16, htBottomRight = 17;
// System commands of the window menu and the caption (Win32 numbering).
constexpr unsigned scSize = 0xF000, scMove = 0xF010, scDragMove = 0xF012, scMinimize = 0xF020,
                   scMaximize = 0xF030, scClose = 0xF060, scRestore = 0xF120;

// Sees a form's window events before the form does (a window-procedure hook): the frame
// part under the pointer and the activation changes.
class TFormHook {
public:
  virtual ~TFormHook() = default;
  // htClient, or the edge (htLeft .. htBottomRight) a press there resizes the form from.
  virtual int HitTest(TPoint /*FormPos*/) { return htClient; }
  virtual void ActiveChanged(bool /*Active*/) {}
  virtual void WindowStateChanged() {}
  // The form's window was just made (attributes set before it existed apply now).
  virtual void WindowCreated() {}
};

using TFormWindowFactory = std::function<std::unique_ptr<TFormWindow>(class TCustomForm& Form)>;
// Replaces the factory of new windows (tests); nullptr restores the system backend's, which
// makes none without a display.
void SetFormWindowFactory(TFormWindowFactory Factory);

class TCustomForm : public TWinControl, public IFormWindowClient {
public:
  explicit TCustomForm(TFormKind Kind = TFormKind::fkNormal);
  ~TCustomForm() override;

  TFormKind Kind() const override { return FKind; }
  TRect WindowBounds() const override { return BoundsRect(); }
  int CornerRadius() const override { return FCornerRadius; }
  // Rounded window corners (pixels; 0 square). Where they are cut rather than composited,
  // only pixels the form paints fully outside the radius disappear.
  void SetCornerRadius(int Radius);
  // A one-pixel line around the form, along its rounded corners, drawn over the controls,
  // with the corners outside it cleared (ARGB; 0: none, and the form paints its corners).
  std::uint32_t FrameColor() const { return FFrameColor; }
  void SetFrameColor(std::uint32_t Value);
  // The smallest size the user can give the window (0: no limit); the window manager is
  // told, so a drag stops there.
  void SetMinSize(int Width, int Height);
  void SetVisible(bool Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Scales the size (not the screen position) and every control by M / D.
  void ChangeScale(int M, int D) override;
  // The smallest size the form lets SetBounds give it (0 x 0: none).
  virtual TSize MinimumSize() const { return {}; }
  // Runs OnCloseQuery and OnClose; hides or releases the form by the action.
  void Close();
  // Frees the form after the current event (forms that own themselves, such as popups).
  void Release();
  // Shows the form and runs the loop until ModalResult is set or the form closes; other
  // forms take no pointer or key input meanwhile. A form closed without a result gives
  // mrCancel.
  int ShowModal();
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // The pictures the desktop shows for the window (task list, switcher), one per size.
  void SetIcon(std::vector<TTrayPixmap> Images);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // Where the window is when neither maximised nor minimised (the bounds it last had in
  // the normal state): what a remembered placement stores.
  TRect RestoredBounds() const { return FWindowState == TWindowState::wsNormal ? BoundsRect() : FRestoredBounds; }
  bool Active() const { return FActive; }
  // Raises the window and asks for the keyboard focus.
  void BringToFront();
  TFormWindow* Window() const { return FWindow.get(); }
  // The form draws its own caption and frame: the window stays undecorated whatever
  // the border style says.
  bool CustomFrame() const { return FCustomFrame; }
  void SetCustomFrame(bool Value);
  // The form this one belongs to (dialogs, popups); it stays above it.
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value);
  // The form's own key handlers (OnKeyDown, OnKeyPress) see keys before the focused
  // control; a handler that zeroes the key keeps it from the control.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // Not owned; null removes it.
  void SetHook(TFormHook* Hook) { FHook = Hook; }
  // Carries out a window command (scMove, scMaximize, ...; 0 does nothing).
  void SysCommand(unsigned Command);
  // The same after the current event, unless the form is gone by then.
  void PostSysCommand(unsigned Command);
  // Drops the pointer buttons and capture the form believes held (a drag the window
  // manager took over never reports its release here).
  void ReleaseCapture();

  // Focus: the windowed control that receives keys.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Moves the focus to the next (or previous) focusable control in tab order.
  bool SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  TControl* CaptureControl() const { return FCaptureControl; }
  void SetCaptureControl(TControl* Control) { FCaptureControl = Control; }
  // The control the pointer is over (the one that had the last mouse-enter).
  TControl* MouseControl() const { return FEnteredControl; }

  // Painting.
  void InvalidateRect(const TRect& FormRect);
  const TRect& DirtyRect() const { return FDirty; }
  // Repaints the dirty region now and presents it.
  void Update();
  // Paints the whole tree (form coordinates) into Canvas.
  void PaintTo(TCanvas& Canvas, const TRect& Clip);
  // The back buffer (its size follows the form's).
  TCanvas& Buffer();
  void Paint(TCanvas& Canvas) override;

  // Input from the window (or tests), in form coordinates.
  void DispatchMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void DispatchMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) override;
  void DispatchMouseMove(TShiftState Shift, TPoint P) override;
  void DispatchMouseLeave() override;
  // WheelDelta in 120 steps per notch, positive away from the user.
  void DispatchMouseWheel(TShiftState Shift, int WheelDelta, TPoint P) override;
  void DispatchPointer(TPointerMessage::TKind Kind, TPointerType Type, TPoint P) override;
  void DispatchKeyDown(std::uint16_t Key, TShiftState Shift) override;
  void DispatchKeyUp(std::uint16_t Key, TShiftState Shift) override;
  void DispatchKeyPress(char32_t Key) override;
  void DispatchActivate(bool Active) override;
  // The window was moved or resized by someone else (the window manager).
  void DispatchConfigure(const TRect& ScreenRect) override;
  void DispatchExpose(const TRect& FormRect) override;
  // The window manager maximised, minimised or restored the window.
  void DispatchWindowState(TWindowState State) override;
  void DispatchCloseRequest() override { Close(); }
  // Another program destroyed the window: the form closes as if asked to, and showing it
  // again makes a new window.
  void DispatchWindowDestroyed() override;

  // Tree bookkeeping (called by controls).
  void ControlLeaving(TControl* Control, bool Destroying);
  void UpdateCursor();
  // A control changed its hint text: hides a showing hint and, while the pointer is on
  // the control, waits again to show the new one.
  void RestartHint(TControl* Control);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // Pause before a control's hint shows, and how long it stays.
  static constexpr int HintPause = 500;
  static constexpr int HintHidePause = 5000;

protected:
  void Resize() override;

private:
  TControl* ControlAt(TPoint P);
  // False while another form is modal (its input is dropped).
  bool AcceptsInput();
  void UpdateEntered(TPoint P, bool Inside);
  void PaintControl(TCanvas& Canvas, TControl* C, const TRect& Clip);
  void PaintFrame(TCanvas& Canvas);
  void EnsureWindow();
  void ScheduleUpdate();
  void StartHint(TControl* C);
  void CancelHint();

  TFormKind FKind;
  std::unique_ptr<TFormWindow> FWindow;
  TFormHook* FHook = nullptr;
  bool FCustomFrame = false;
  bool FKeyPreview = false;
  int FCornerRadius = 0;
  std::uint32_t FFrameColor = 0;
  TPoint FMinSize;
  TCustomForm* FPopupParent = nullptr;
  TCursor FFrameCursor = crDefault;
  std::unique_ptr<TCanvas> FBuffer;
  std::string FCaption;
  std::vector<TTrayPixmap> FIcon;
  TColor FColor = clBtnFace;
  TFormStyle FFormStyle = TFormStyle::fsNormal;
  TBorderStyle FBorderStyle = TBorderStyle::bsSizeable;
  TWindowState FWindowState = TWindowState::wsNormal;
  TRect FRestoredBounds;
  bool FActive = false;
  bool FConfiguring = false;
  int FModalResult = mrNone;
  bool FModal = false;

  TWinControl* FActiveControl = nullptr;
  TControl* FCaptureControl = nullptr;
  TControl* FEnteredControl = nullptr;
  TControl* FDispatchTarget = nullptr;  // cleared when the control goes away mid-dispatch
  unsigned FButtons = 0;
  // Keys whose press this form received: a release without one (the press went to a
  // window that has closed since) activates nothing here.
  std::vector<std::uint16_t> FKeysDown;
  TPoint FMousePos{-1, -1};
  bool FMouseInside = false;
  TCursor FShownCursor = crDefault;

  // Double clicks.
  TControl* FLastDownControl = nullptr;
  TMouseButton FLastDownButton = TMouseButton::mbLeft;
  TPoint FLastDownPos;
  std::chrono::steady_clock::time_point FLastDownTime;

  TRect FDirty;
  bool FUpdatePosted = false;
  std::shared_ptr<TCustomForm*> FAlive;

  std::unique_ptr<TTimer> FHintTimer;
  TControl* FHintControl = nullptr;
  bool FHintShown = false;
};
