// A form's window as the backend makes it: what the form asks of the window, and what the
// window reports back to its form (input, exposure, moves and state changes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/TrayPixmap.h"
#include "platform/Types.h"

enum class TFormKind { fkNormal, fkPopup };  // popup: override-redirect, above others
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// A read-only view of premultiplied ARGB pixels.
struct TPixelView {
  const std::uint8_t* Data = nullptr;
  int Stride = 0;
  int Width = 0;
  int Height = 0;
};

// The window of one form, as the form sees it.
// What a drag handed to the window manager does.
enum class TMoveResize {
  mrTopLeft, mrTop, mrTopRight, mrRight, mrBottomRight, mrBottom, mrBottomLeft, mrLeft,
  mrMove, mrKeyboardSize, mrKeyboardMove
};

class TFormWindow {
public:
  virtual ~TFormWindow() = default;
  virtual void SetBounds(const TRect& ScreenRect) = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual void SetCaption(const std::string& Caption) = 0;
  // The window's own pictures for task lists and switchers, one per size.
  virtual void SetIcon(const std::vector<TTrayPixmap>& /*Images*/) {}
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void SetStayOnTop(bool Value) = 0;
  virtual void SetDecorated(bool Value) = 0;
  virtual void SetWindowState(TWindowState State) = 0;
  // Copies Dirty (form coordinates) of Pixels to the window.
  virtual void Present(const TPixelView& Pixels, const TRect& Dirty) = 0;
  // Raises the window and gives it the keyboard focus.
  virtual void Activate() = 0;
  // Hands a pointer drag to the window manager (moving, or resizing from an edge or corner),
  // or a keyboard move or resize. Without a window manager the window follows the pointer
  // itself.
  virtual void BeginMoveResize(TPoint ScreenPos, TMoveResize Kind) = 0;
  // Keeps the window above Owner and tells the window manager it belongs to it.
  virtual void SetTransientFor(TFormWindow* /*Owner*/) {}
  // A popup with the grab sees every press, also outside it (reported as a deactivation),
  // and every key.
  virtual void SetPopupGrab(bool /*Value*/) {}
  // Compositor attributes of the frame (rounded corners, dark frame, backdrop material),
  // numbered as the Windows window-manager attributes; ignored where they do not exist.
  virtual void SetFrameAttribute(int /*Attribute*/, int /*Value*/) {}
  // Rounds the window's corners by Radius pixels (0: square). Pixels the form leaves
  // transparent there show what lies below where the desktop composites windows; elsewhere
  // the corners are cut away.
  virtual void SetCornerRadius(int /*Radius*/) {}
  // The smallest size the user may drag the window to (0 x 0: none).
  virtual void SetMinSize(int /*Width*/, int /*Height*/) {}
};

// The form behind a window: the window reads its kind and hands it every event, in form
// coordinates (pointer messages in screen coordinates).
class IFormWindowClient {
public:
  virtual ~IFormWindowClient() = default;
  virtual TFormKind Kind() const = 0;
  // Where the form is on the screen, as the window opens.
  virtual TRect WindowBounds() const = 0;
  // The corner radius the window opens with (see TFormWindow::SetCornerRadius).
  virtual int CornerRadius() const { return 0; }
  // The window takes no pointer input: presses and moves reach what lies below (drag
  // images). Read as the window opens.
  virtual bool InputTransparent() const { return false; }
  virtual void DispatchMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) = 0;
  virtual void DispatchMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) = 0;
  virtual void DispatchMouseMove(TShiftState Shift, TPoint P) = 0;
  virtual void DispatchMouseLeave() = 0;
  virtual void DispatchMouseWheel(TShiftState Shift, int WheelDelta, TPoint P) = 0;
  virtual void DispatchPointer(TPointerMessage::TKind Kind, TPointerType Type, TPoint P) = 0;
  virtual void DispatchKeyDown(std::uint16_t Key, TShiftState Shift) = 0;
  virtual void DispatchKeyUp(std::uint16_t Key, TShiftState Shift) = 0;
  virtual void DispatchKeyPress(char32_t Key) = 0;
  virtual void DispatchActivate(bool Active) = 0;
  virtual void DispatchConfigure(const TRect& ScreenRect) = 0;
  virtual void DispatchExpose(const TRect& FormRect) = 0;
  virtual void DispatchWindowState(TWindowState State) = 0;
  virtual void DispatchCloseRequest() = 0;
  // The window was destroyed by someone else; it is dead, and reports nothing more.
  virtual void DispatchWindowDestroyed() {}
};
