/*
 * Drives form windows directly over XCB. Requests flow one way: the TFormWindow methods update
 * cached state such as FRect, send X requests and flush. Events flow the other way: one
 * process-wide handler finds the target window by id in a shared map, and the window object turns
 * the event into Dispatch calls on its form. A window enters the map at the end of its
 * construction and leaves it before it is destroyed, so late events find nothing. Where no window
 * manager runs, the same class maximises, restores and drags the window itself.
 */
#include "platform/linux/LinuxBackend.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/linux/Cursors.h"
#include "platform/linux/FormKeyboard.h"
#include "platform/linux/FormPointer.h"
#include "platform/linux/HeapTrim.h"
#include "platform/Premultiply.h"
#include "platform/linux/WindowCorners.h"
#include "platform/linux/X11WindowManager.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace {

class TX11FormWindow;

// Process-wide X state shared by all form windows: the window map and the event handler.
struct TShared {
  // Pointers are not owned. An entry exists from the end of the constructor until the destructor
  // or a DestroyNotify, so a lookup by id also tells whether the object is still there.
  std::map<xcb_window_t, TX11FormWindow*> Windows;
  // Nonzero once the handler is registered; SetUp uses it as its run-once flag.
  int Handler = 0;
};

// Never destroyed: windows that static objects own (the hint window) go after it at exit.
TShared& Shared() {
  static TShared* s = new TShared;
  return *s;
}

void HandleEvent(const xcb_generic_event_t& E);

// Called by each constructor, but only the first call registers anything; the later ones return on
// a nonzero Handler.
void SetUp(xcb_connection_t* C) {
  TShared& s = Shared();
  if (s.Handler) return;
  s.Handler = XConnection::AddEventHandler(HandleEvent);
  FormKeyboard::SetUp(C);
  FormPointer::SetUp(C);
}

class TX11FormWindow : public TFormWindow {
public:
  // Creates the window unmapped; nothing shows until SetVisible(true). The visual, depth and
  // override-redirect flag are settled here from the form's kind and corner radius.
  TX11FormWindow(IFormWindowClient& Form, xcb_connection_t* C) : FForm(Form), FConn(C), FPointer(Form, C) {
    SetUp(C);
    const xcb_screen_t* scr = XConnection::Screen();
    FWindow = xcb_generate_id(C);
    const bool popup = Form.Kind() == TFormKind::fkPopup;
    // Core button and motion events are selected even if XInput delivers the pointer, because
    // Handle still needs them while a popup grab is active.
    const std::uint32_t events =
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
        XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
        XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
    const TRect at = Form.WindowBounds();
    // X refuses a window with zero width or height, so an empty form starts as 1 by 1.
    FRect = Bounds(at.Left, at.Top, std::max(at.Width(), 1), std::max(at.Height(), 1));
    FRadius = Form.CornerRadius();
    // Rounded corners: transparent pixels where a compositing manager blends them, else cut.
    xcb_visualid_t visual = scr->root_visual;
    std::uint8_t depth = XCB_COPY_FROM_PARENT;
    // FDepth holds the real number even where the create request says "copy from parent", because
    // Present must name the depth with each image.
    FDepth = scr->root_depth;
    // Depth and visual cannot change after creation. A window created with radius 0 therefore
    // keeps the root depth, and rounding it later goes through the Shape cut in Reshape.
    if (FRadius > 0 && WindowCorners::CompositorRunning(C)) {
      if (const xcb_visualid_t argb = WindowCorners::ArgbVisual(scr)) {
        visual = argb;
        depth = 32;
        FDepth = 32;
        FColormap = xcb_generate_id(C);
        xcb_create_colormap(C, XCB_COLORMAP_ALLOC_NONE, FColormap, scr->root, argb);
        FArgbVisual = argb;
      }
    }
    // Value order follows the mask bits; a 32-bit window needs its own border and colormap.
    std::vector<std::uint32_t> values = {XCB_BACK_PIXMAP_NONE};
    // With no background the server leaves newly exposed areas alone until Present draws them, so
    // no fill colour flashes up.
    std::uint32_t mask = XCB_CW_BACK_PIXMAP;
    // Left out, border and colormap would be taken from the root window, and the server answers
    // BadMatch when those do not fit the chosen visual.
    if (FColormap) {
      mask |= XCB_CW_BORDER_PIXEL;
      values.push_back(0);
    }
    // Override-redirect is 1 for popups, which keeps the window manager from placing, framing or
    // focusing them.
    mask |= XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    values.push_back(popup ? 1u : 0u);
    values.push_back(events);
    if (FColormap) {
      mask |= XCB_CW_COLORMAP;
      values.push_back(FColormap);
    }
    xcb_create_window(C, depth, FWindow, scr->root, static_cast<std::int16_t>(FRect.Left),
                      static_cast<std::int16_t>(FRect.Top), static_cast<std::uint16_t>(FRect.Width()),
                      static_cast<std::uint16_t>(FRect.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      mask, values.data());
    // A graphics context only works with drawables of the depth it was made for, so it is created
    // on the window itself rather than on the root.
    FGc = xcb_generate_id(C);
    xcb_create_gc(C, FGc, FWindow, 0, nullptr);
    Reshape();
    if (Form.InputTransparent()) WindowCorners::PassInput(C, FWindow);

    // Announcing this protocol makes the window manager's close button send a message, handled in
    // Handle, instead of cutting the client's connection.
    const xcb_atom_t protocols[] = {XConnection::Atom("WM_DELETE_WINDOW")};
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                        protocols);
    // WM_CLASS is two null-terminated strings, instance then class. sizeof counts both
    // terminators: 8 + 1 + 8 + 1 = 18 bytes.
    static const char kClass[] = "glowdock\0Glowdock";
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(kClass),
                        kClass);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &pid);
    // Input transparency is tested first, so a popup that lets input through gets the DND type and
    // not the menu type.
    const xcb_atom_t type = XConnection::Atom(Form.InputTransparent() ? "_NET_WM_WINDOW_TYPE_DND"
                                              : popup                 ? "_NET_WM_WINDOW_TYPE_POPUP_MENU"
                                                                      : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &type);
    WriteSizeHints();
    FormPointer::SelectEvents(C, FWindow);
    // From here on HandleEvent can route events for this id to the object.
    Shared().Windows[FWindow] = this;
    XConnection::Flush();
  }

  // The helpers go while the window id is still valid. The map entry goes before the destroy
  // request, so the DestroyNotify this causes finds no object and is not mistaken for another
  // program's doing.
  ~TX11FormWindow() override {
    FShadow.reset();
    FDrag.reset();
    FGrab.reset();
    Shared().Windows.erase(FWindow);
    xcb_free_gc(FConn, FGc);
    // After a foreign destroy the id is dead and must not be used again; the graphics context and
    // the colormap are separate resources and still need freeing.
    if (!FDestroyed) xcb_destroy_window(FConn, FWindow);
    if (FColormap) xcb_free_colormap(FConn, FColormap);
    XConnection::Flush();
    HeapTrim::WhenIdle();
  }

  xcb_window_t Id() const { return FWindow; }

  // FRect takes the new bounds at once, without waiting for the server. If a window manager
  // decides otherwise, the ConfigureNotify that follows corrects it. Asking for the bounds already
  // held sends nothing.
  void SetBounds(const TRect& R) override {
    if (R == FRect) return;
    const bool resized = R.Width() != FRect.Width() || R.Height() != FRect.Height();
    FRect = R;
    // Negative positions survive the cast: -5 becomes 0xFFFFFFFB, and the server reads the low 16
    // bits, 0xFFFB, as -5 again.
    const std::uint32_t v[] = {static_cast<std::uint32_t>(R.Left), static_cast<std::uint32_t>(R.Top),
                               static_cast<std::uint32_t>(std::max(R.Width(), 1)),
                               static_cast<std::uint32_t>(std::max(R.Height(), 1))};
    xcb_configure_window(FConn, FWindow,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         v);
    WriteSizeHints();
    // The corner mask depends on the size and not on the position, so a plain move skips it.
    if (resized) Reshape();
    PlaceShadow();
    XConnection::Flush();
  }

  // Only records the limit and publishes it in the size hints, where the window manager applies it
  // to drags; the present size is not changed.
  void SetMinSize(int Width, int Height) override {
    if (FDestroyed || (Width == FMinSize.X && Height == FMinSize.Y)) return;
    FMinSize = {Width, Height};
    WriteSizeHints();
    XConnection::Flush();
  }

  void SetCornerRadius(int Radius) override {
    if (Radius == FRadius) return;
    FRadius = Radius;
    Reshape();
    PlaceShadow();
    XConnection::Flush();
  }

  // The rounded-corner preference (attribute 33): where a compositing manager blends this
  // popup's corners, the window manager's shadow goes with them (2 and 3 round, 1 does not).
  void SetFrameAttribute(int Attribute, int Value) override {
    // FArgbVisual is set only by the constructor, and only for a window that began rounded under a
    // compositing manager. Other windows ignore the attribute.
    if (Attribute != 33 || FDestroyed || FForm.Kind() != TFormKind::fkPopup || !FArgbVisual) return;
    if (Value == 2 || Value == 3) {
      if (FShadow) return;
      FShadow = std::make_unique<TX11PopupShadow>(FConn, FArgbVisual);
      PlaceShadow();
      // A popup already on screen needs its shadow now; otherwise SetVisible shows the two
      // together.
      if (FMapped) FShadow->Show(FWindow);
    } else {
      FShadow.reset();
    }
    XConnection::Flush();
  }

  void SetVisible(bool Value) override {
    FMapped = Value;
    if (Value) {
      xcb_map_window(FConn, FWindow);
      // No window manager stacks an override-redirect window, so a popup raises itself each time
      // it is shown.
      if (FForm.Kind() == TFormKind::fkPopup) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(FConn, FWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
      }
      if (FShadow) FShadow->Show(FWindow);
    } else {
      // Grab and drag end before the window is unmapped, so neither outlives its visible window.
      FGrab.reset();
      FDrag.reset();
      if (FShadow) FShadow->Hide();
      xcb_unmap_window(FConn, FWindow);
      if (FForm.Kind() == TFormKind::fkPopup && FOwner) ReturnFocus();
      // Tell the window manager as well (ICCCM withdrawal of a managed window).
      if (FForm.Kind() != TFormKind::fkPopup) {
        // A minimized window may already be unmapped, in which case the unmap request produces no
        // event. This synthetic one still reaches the manager through the root.
        xcb_unmap_notify_event_t ev{};
        ev.response_type = XCB_UNMAP_NOTIFY;
        ev.event = XConnection::Root();
        ev.window = FWindow;
        xcb_send_event(FConn, 0, XConnection::Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
      }
    }
    XConnection::Flush();
  }

  // The same bytes go out under both names: WM_NAME for older managers, and _NET_WM_NAME, declared
  // as UTF-8, which newer ones prefer.
  void SetCaption(const std::string& Caption) override {
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(Caption.size()), Caption.data());
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_NAME"),
                        XConnection::Atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(Caption.size()),
                        Caption.data());
    XConnection::Flush();
  }

  void SetIcon(const std::vector<TTrayPixmap>& Images) override {
    // _NET_WM_ICON: width, height, then straight ARGB pixels, for each picture in turn.
    std::vector<std::uint32_t> data;
    for (const TTrayPixmap& image : Images) {
      if (image.IsEmpty()) continue;
      // Each picture adds two values plus one per pixel, so a 16 by 16 picture takes 2 + 256 =
      // 258.
      data.push_back(static_cast<std::uint32_t>(image.Width));
      data.push_back(static_cast<std::uint32_t>(image.Height));
      data.insert(data.end(), image.Pixels.begin(), image.Pixels.end());
    }
    // With no usable picture the icon set earlier stays in place.
    if (data.empty()) return;
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL,
                        32, static_cast<std::uint32_t>(data.size()), data.data());
    XConnection::Flush();
  }

  void SetCursor(TCursor Cursor) override {
    const std::uint32_t cur = Cursors::Get(Cursor);
    xcb_change_window_attributes(FConn, FWindow, XCB_CW_CURSOR, &cur);
    XConnection::Flush();
  }

  void SetStayOnTop(bool Value) override {
    // Remembered because ChangeState may have to write the whole state list again for a window not
    // yet mapped.
    FAbove = Value;
    ChangeState(Value, XConnection::Atom("_NET_WM_STATE_ABOVE"), XCB_NONE);
  }

  void SetDecorated(bool Value) override {
    // Motif hints: flags = decorations, decorations = all or none.
    const std::uint32_t hints[5] = {2, 0, Value ? 1u : 0u, 0, 0};
    // The Motif property uses its own atom both as name and as type.
    const xcb_atom_t a = XConnection::Atom("_MOTIF_WM_HINTS");
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, a, a, 32, 5, hints);
    XConnection::Flush();
  }

  // With a window manager this only sends a request; the form learns the outcome when
  // _NET_WM_STATE changes and ReadState runs. Without one, maximising and restoring go to
  // SelfMaximize, while minimizing is still sent as a message.
  void SetWindowState(TWindowState State) override {
    if (State != TWindowState::wsMinimized && !X11WindowManager::Running(FConn)) return SelfMaximize(State);
    const xcb_atom_t v = XConnection::Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t h = XConnection::Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    if (State == TWindowState::wsMinimized) {
      SendToRoot(XConnection::Atom("WM_CHANGE_STATE"), {3, 0, 0, 0, 0});  // IconicState
    } else {
      // Any state other than maximized removes both maximized atoms, which is how a window is
      // restored.
      ChangeState(State == TWindowState::wsMaximized, v, h);
    }
    XConnection::Flush();
  }

  // Copies the dirty part of the picture to the window in horizontal bands that each fit into one
  // X request. The rectangle is first clipped to the picture, and an empty result or missing
  // pixels sends nothing.
  void Present(const TPixelView& P, const TRect& Dirty) override {
    TRect r{std::max(Dirty.Left, 0), std::max(Dirty.Top, 0), std::min(Dirty.Right, P.Width),
            std::min(Dirty.Bottom, P.Height)};
    if (r.IsEmpty() || !P.Data) return;
    const int w = r.Width();
    // The request limit counts 4-byte units, and 64 bytes are kept back for the request header.
    // With a limit of 65535 units that leaves 262076 bytes; at 1000 pixels, or 4000 bytes, a row,
    // a band holds 65 rows, so 200 rows go out as 65, 65, 65 and 5.
    const std::size_t maxBytes = xcb_get_maximum_request_length(FConn) * 4u - 64u;
    const int rowsPerBand = std::max(1, static_cast<int>(maxBytes / (static_cast<std::size_t>(w) * 4u)));
    for (int y = r.Top; y < r.Bottom; y += rowsPerBand) {
      const int rows = std::min(rowsPerBand, r.Bottom - y);
      const std::uint8_t* src = P.Data + static_cast<std::size_t>(y) * P.Stride + r.Left * 4;
      const std::uint8_t* data = src;
      if (Cut()) {
        // A cut corner has no backdrop to blend with: the edge pixels the shape keeps show
        // their own colour at full strength rather than darkened by their coverage.
        FScratch.resize(static_cast<std::size_t>(w) * 4u * rows);
        for (int i = 0; i < rows; ++i) {
          const auto* in = src + static_cast<std::size_t>(i) * P.Stride;
          auto* out = FScratch.data() + static_cast<std::size_t>(i) * w * 4;
          for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            // memcpy reads and writes the pixel without assuming that the byte buffer is aligned
            // for 32-bit access.
            std::memcpy(&px, in + x * 4, 4);
            px = Unpremultiply(px);
            std::memcpy(out + x * 4, &px, 4);
          }
        }
        data = FScratch.data();
      } else if (!(r.Left == 0 && w * 4 == P.Stride)) {
        // The server expects rows packed end to end. Only a full-width rectangle with no padding
        // can go straight from the source; a 50-pixel part of an 800-byte row is first packed into
        // rows of 200 bytes.
        FScratch.resize(static_cast<std::size_t>(w) * 4u * rows);
        for (int i = 0; i < rows; ++i)
          std::memcpy(FScratch.data() + static_cast<std::size_t>(i) * w * 4, src + static_cast<std::size_t>(i) * P.Stride,
                      static_cast<std::size_t>(w) * 4);
        data = FScratch.data();
      }
      // The depth must equal the window's or the server answers BadMatch. XCB is done with the
      // bytes when the call returns, so FScratch can be refilled for the next band.
      xcb_put_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc, static_cast<std::uint16_t>(w),
                    static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.Left), static_cast<std::int16_t>(y),
                    0, FDepth, static_cast<std::uint32_t>(w) * 4u * rows, data);
    }
    XConnection::Flush();
  }

  // Call it on a visible window: the server refuses the input focus to one that is not viewable.
  void Activate() override {
    // Source value 2 marks the request as a direct user action, as a pager would send it. Popups
    // are unmanaged, so they take the focus themselves below.
    SendToRoot(XConnection::Atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    // Without a window manager nobody else hands out the keyboard.
    if (FForm.Kind() == TFormKind::fkPopup || !X11WindowManager::Running(FConn))
      xcb_set_input_focus(FConn, XCB_INPUT_FOCUS_PARENT, FWindow, XCB_CURRENT_TIME);
    XConnection::Flush();
  }

  void BeginMoveResize(TPoint ScreenPos, TMoveResize Kind) override {
    // The kinds are declared in _NET_WM_MOVERESIZE's order: 0..7 edges, 8 move, 9 and 10 keyboard.
    static_assert(static_cast<int>(TMoveResize::mrLeft) == 7 && static_cast<int>(TMoveResize::mrKeyboardMove) == 10);
    // Without a window manager, edges and move (0 to 8) start a self drag, which Grabbed then
    // feeds with pointer events; the keyboard kinds 9 and 10 do nothing there.
    const int Edge = static_cast<int>(Kind);
    if (X11WindowManager::Running(FConn))
      X11WindowManager::SendMoveResize(FConn, FWindow, ScreenPos, Edge);
    else if (Edge >= 0 && Edge <= 8)
      FDrag = std::make_unique<TX11SelfDrag>(FConn, FWindow, FRect, ScreenPos, Edge);
  }

  void SetTransientFor(TFormWindow* Owner) override {
    // Keeps the owner's id and not its pointer, so the owner may be freed first; ReturnFocus asks
    // the server whether that window still exists. The cast requires the owner to be one of these
    // X11 windows.
    FOwner = Owner ? static_cast<TX11FormWindow*>(Owner)->FWindow : XCB_NONE;
    X11WindowManager::SetTransientFor(FConn, FWindow, FOwner);
  }

  void SetPopupGrab(bool Value) override {
    // Dropping the old grab first matters: a plain assignment would construct the new grab while
    // the old one still existed and destroy the old one afterwards.
    FGrab.reset();
    if (Value) FGrab = std::make_unique<TX11Grab>(FConn, FWindow, true);
  }

  // Events of this window.
  void Handle(const xcb_generic_event_t& E, std::uint8_t Type) {
    switch (Type) {
      case XCB_EXPOSE: {
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(E);
        const TRect r = Bounds(e.x, e.y, e.width, e.height);
        // Grows one rectangle around the pieces of an exposure: 10 by 10 areas at x 0 and x 20
        // give a single area from 0 to 30.
        FExpose = FExpose.IsEmpty() ? r
                                    : TRect{std::min(FExpose.Left, r.Left), std::min(FExpose.Top, r.Top),
                                            std::max(FExpose.Right, r.Right), std::max(FExpose.Bottom, r.Bottom)};
        // count tells how many expose events still follow, so the form repaints once, at the last.
        // FExpose is emptied before the call because the form may free this object in it.
        if (e.count == 0) {
          const TRect all = FExpose;
          FExpose = {};
          FForm.DispatchExpose(all);
        }
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(E);
        int x = e.x, y = e.y;
        // A real event of a reparented window carries the position inside the frame.
        if (!(E.response_type & 0x80)) {
          // Asking for the window's origin in root coordinates costs a round trip. A synthetic
          // event from the window manager already carries root coordinates, and if no reply comes
          // the event's own position is used.
          if (auto t = Reply(xcb_translate_coordinates_reply(
                  FConn, xcb_translate_coordinates(FConn, FWindow, XConnection::Root(), 0, 0), nullptr))) {
            x = t->dst_x;
            y = t->dst_y;
          }
        }
        // Sets FRect directly rather than through SetBounds, so a move reported by the server is
        // not sent back to it as a new request.
        FRect = Bounds(x, y, e.width, e.height);
        FForm.DispatchConfigure(FRect);
        break;
      }
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(E);
        // While this client grabs the pointer, the server reports core events only.
        if (Grabbed(Type == XCB_BUTTON_PRESS, {e.event_x, e.event_y}, {e.root_x, e.root_y}, Type)) break;
        // With XInput in use the same click also arrives as an XInput event, so the core copy is
        // dropped to avoid handling it twice.
        if (FormPointer::XInputActive() && !FGrab) break;
        // The state of a core event is that from just before it, so a release would still list the
        // button being let go. The button bits are removed and detail names the button.
        FPointer.Button(Type == XCB_BUTTON_PRESS, e.detail, ShiftOf(e.state) & ~(ssLeft | ssRight | ssMiddle),
               {e.event_x, e.event_y}, false);
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(E);
        if (Grabbed(false, {e.event_x, e.event_y}, {e.root_x, e.root_y}, Type)) break;
        if (FormPointer::XInputActive() && !FGrab) break;
        FForm.DispatchMouseMove(ShiftOf(e.state), {e.event_x, e.event_y});
        break;
      }
      case XCB_ENTER_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(E);
        // Entering counts as a move, so the form knows the pointer's place even if the pointer
        // then rests.
        FForm.DispatchMouseMove(ShiftOf(e.state), {e.event_x, e.event_y});
        break;
      }
      case XCB_LEAVE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(E);
        // The inferior detail means the pointer went into a child window and is still within this
        // one.
        if (e.detail != XCB_NOTIFY_DETAIL_INFERIOR) FForm.DispatchMouseLeave();
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        const auto& e = reinterpret_cast<const xcb_focus_in_event_t&>(E);
        // Grabs starting and ending produce focus events without a real change of focus, and the
        // pointer detail only reflects where the pointer is. Passing these on would make the form
        // flicker between active and inactive.
        if (e.mode == XCB_NOTIFY_MODE_GRAB || e.mode == XCB_NOTIFY_MODE_UNGRAB ||
            e.detail == XCB_NOTIFY_DETAIL_POINTER)
          break;
        FForm.DispatchActivate(Type == XCB_FOCUS_IN);
        break;
      }
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE: {
        const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(E);
        FormKeyboard::TKey key;
        if (!FormKeyboard::Translate(e, key)) break;
        const std::uint16_t vk = key.VirtualKey;
        const TShiftState shift = ShiftOf(e.state);
        if (Type == XCB_KEY_RELEASE) {
          if (vk) FForm.DispatchKeyUp(vk, shift);
          break;
        }
        const char32_t ch = key.Char;
        // The form may be gone after any dispatch: keep nothing of this object past it.
        IFormWindowClient* form = &FForm;
        const xcb_window_t id = FWindow;
        // A key may have a virtual key, a character or both. If the key-down call closes the form,
        // its id has left the map and the character is not sent.
        if (vk) form->DispatchKeyDown(vk, shift);
        if (ch && Shared().Windows.count(id)) form->DispatchKeyPress(ch);
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(E);
        if (e.type == XConnection::Atom("WM_PROTOCOLS") && e.data.data32[0] == XConnection::Atom("WM_DELETE_WINDOW"))
          FForm.DispatchCloseRequest();
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(E);
        if (e.atom == XConnection::Atom("_NET_WM_STATE")) ReadState();
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        // Another client destroyed the window (ours are unmapped from the map before we
        // destroy them). Nothing more is asked of the dead id; the form drops this object.
        FDestroyed = true;
        FShadow.reset();
        FGrab.reset();
        FDrag.reset();
        Shared().Windows.erase(FWindow);
        LogWarning("window 0x%x was destroyed by another program", static_cast<unsigned>(FWindow));
        FForm.DispatchWindowDestroyed();  // may free this object: nothing after it
        return;
      }
      default: break;
    }
  }

  // Used by HandleEvent for touch, which goes straight to FPointer, past the drag and grab checks
  // of HandlePointer.
  TFormPointer& Pointer() { return FPointer; }

  // XInput pointer events. A drag follows the root position whichever kind of event
  // reports it (absolute, so the same motion reported twice moves nothing twice); a popup
  // grab takes core events.
  void HandlePointer(std::uint16_t EventType, const xcb_input_button_press_event_t& E) {
    if (FDrag) {
      // XInput positions are 16.16 fixed point: 0x01900000 >> 16 is 400. A further press during a
      // drag is swallowed, and only a release ends the drag.
      if (EventType != XCB_INPUT_BUTTON_PRESS)
        Grabbed(false, {}, {static_cast<int>(E.root_x >> 16), static_cast<int>(E.root_y >> 16)},
                EventType == XCB_INPUT_BUTTON_RELEASE ? XCB_BUTTON_RELEASE : XCB_MOTION_NOTIFY);
      return;
    }
    if (FGrab) return;
    FPointer.HandlePointer(EventType, E);
  }

private:
  // Pointer events while a popup grab or a self drag holds the pointer; false when neither does
  // or the event belongs to the popup's own area.
  bool Grabbed(bool Press, TPoint P, TPoint Root, std::uint8_t Type) {
    if (FDrag) {
      // The release also gives a last position, so the rectangle is computed before the drag is
      // dropped. The form is then told directly.
      const TRect r = FDrag->Motion(Root);
      if (Type == XCB_BUTTON_RELEASE) FDrag.reset();
      SetBounds(r);
      FForm.DispatchConfigure(r);
      return true;
    }
    // Only presses outside the popup are consumed. For a popup of 100 by 50, a press at (120, 10)
    // deactivates the form, while one at (20, 10) returns false and is handled as usual.
    if (!FGrab || !Press || Bounds(0, 0, FRect.Width(), FRect.Height()).Contains(P)) return false;
    FForm.DispatchActivate(false);  // a press outside the popup
    return true;
  }

  // Maximising and restoring where no window manager does it: the work area, and back.
  void SelfMaximize(TWindowState State) {
    if (State == TWindowState::wsMaximized) {
      // A second maximise must not run on, or FNormalRect would be overwritten with the work area
      // and the size to restore would be lost.
      if (FMaximized) return;
      FNormalRect = FRect;
      FMaximized = true;
      const TRect work = Screen::MonitorFromRect(FRect).WorkareaRect;
      SetBounds(work);
      // No window manager changes _NET_WM_STATE here, so ReadState would not report it; the form
      // hears of state and bounds from this method.
      FForm.DispatchWindowState(State);
      FForm.DispatchConfigure(work);
    } else if (FMaximized) {
      FMaximized = false;
      SetBounds(FNormalRect);
      FForm.DispatchWindowState(State);
      FForm.DispatchConfigure(FNormalRect);
    }
  }

  // A closing popup hands the keyboard back to the window it belongs to.
  void ReturnFocus() {
    // The owner may be gone or hidden. A missing reply or a window that is not viewable leaves the
    // focus alone, since the server would reject the request.
    auto a = Reply(xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, FOwner), nullptr));
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
      xcb_set_input_focus(FConn, XCB_INPUT_FOCUS_PARENT, FOwner, XCB_CURRENT_TIME);
  }

  void PlaceShadow() {
    if (FShadow) FShadow->Place(FRect.Left, FRect.Top, FRect.Width(), FRect.Height(), FRadius);
  }

  // Corners cut by the Shape extension: rounded, and no 32-bit visual to make them clear.
  bool Cut() const { return FRadius > 0 && FDepth != 32; }

  void Reshape() {
    if (FDepth == 32) return;
    // FShaped makes a rounded window that turns square, say radius 8 to 0, go through Cut once
    // more with radius 0. After that, square windows skip the call. 32-bit windows never get here,
    // as their corners are transparent pixels.
    if (FRadius > 0 || FShaped) WindowCorners::Cut(FConn, FWindow, FRect.Width(), FRect.Height(), FRadius);
    FShaped = FRadius > 0;
  }

  void WriteSizeHints() {
    // WM_NORMAL_HINTS: user position and size, so the window manager keeps them, and the
    // smallest size a drag may give the window.
    std::uint32_t hints[18] = {};
    // Both the user-set flags (1 and 2) and the program-set flags (4 and 8) are given for position
    // and size.
    hints[0] = 1 | 2 | 4 | 8;
    hints[1] = static_cast<std::uint32_t>(FRect.Left);
    hints[2] = static_cast<std::uint32_t>(FRect.Top);
    hints[3] = static_cast<std::uint32_t>(FRect.Width());
    hints[4] = static_cast<std::uint32_t>(FRect.Height());
    if (FMinSize.X > 0 || FMinSize.Y > 0) {
      hints[0] |= 16;  // PMinSize
      // Setting one limit sets both fields: a minimum of 300 by 0 is written as 300 by 1.
      hints[5] = static_cast<std::uint32_t>(std::max(FMinSize.X, 1));
      hints[6] = static_cast<std::uint32_t>(std::max(FMinSize.Y, 1));
    }
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, hints);
  }

  // Sent to the root with the substructure masks, which is where a window manager listens for
  // requests about client windows. Data may hold at most the five values a 32-bit message has room
  // for; those not given stay zero.
  void SendToRoot(xcb_atom_t Type, std::initializer_list<std::uint32_t> Data) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = FWindow;
    ev.type = Type;
    int i = 0;
    for (std::uint32_t d : Data) ev.data.data32[i++] = d;
    xcb_send_event(FConn, 0, XConnection::Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
  }

  // _NET_WM_STATE: a property before the window is mapped, a message to the root after.
  void ChangeState(bool Add, xcb_atom_t A, xcb_atom_t B) {
    // 1 adds and 0 removes; A and B are changed together, and the 1 after them names a normal
    // application as the source.
    SendToRoot(XConnection::Atom("_NET_WM_STATE"), {Add ? 1u : 0u, A, B, 1, 0});
    // The property is replaced whole, so the atoms to keep must be listed again. A window set to
    // stay on top and then maximised before mapping gets above, vertical and horizontal.
    std::vector<xcb_atom_t> atoms;
    if (FAbove) atoms.push_back(XConnection::Atom("_NET_WM_STATE_ABOVE"));
    if (Add && A != XConnection::Atom("_NET_WM_STATE_ABOVE")) {
      atoms.push_back(A);
      if (B) atoms.push_back(B);
    }
    // After mapping, the property belongs to the window manager, so it is written here only while
    // the server reports the window unmapped.
    auto a = Reply(xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, FWindow), nullptr));
    if (a && a->map_state == XCB_MAP_STATE_UNMAPPED)
      xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, FWindow, XConnection::Atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                          32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    XConnection::Flush();
  }

  void ReadState() {
    // Reads at most 32 atoms. The length comes back in bytes, so 12 bytes are 3 atoms; a window
    // without the property yields none and counts as normal.
    auto r = Reply(xcb_get_property_reply(
        FConn, xcb_get_property(FConn, 0, FWindow, XConnection::Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
        nullptr));
    if (!r) return;
    const int n = xcb_get_property_value_length(r.get()) / 4;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    bool maxV = false, maxH = false, hidden = false;
    for (int i = 0; i < n; ++i) {
      if (atoms[i] == XConnection::Atom("_NET_WM_STATE_MAXIMIZED_VERT")) maxV = true;
      if (atoms[i] == XConnection::Atom("_NET_WM_STATE_MAXIMIZED_HORZ")) maxH = true;
      if (atoms[i] == XConnection::Atom("_NET_WM_STATE_HIDDEN")) hidden = true;
    }
    // Hidden wins over maximised, and a window maximised in one direction only is reported as
    // normal.
    FForm.DispatchWindowState(hidden          ? TWindowState::wsMinimized
                              : maxV && maxH ? TWindowState::wsMaximized
                                             : TWindowState::wsNormal);
  }

  IFormWindowClient& FForm;
  xcb_connection_t* FConn;
  xcb_window_t FWindow = 0;
  xcb_gcontext_t FGc = 0;
  std::uint8_t FDepth = 24;
  xcb_colormap_t FColormap = XCB_NONE;
  int FRadius = 0;
  bool FShaped = false;
  bool FDestroyed = false;
  // What SetVisible last asked for, not what the server reports.
  bool FMapped = false;
  TPoint FMinSize;
  xcb_visualid_t FArgbVisual = 0;
  std::unique_ptr<TX11PopupShadow> FShadow;
  // Bounds in root coordinates, as last requested or last reported by the server, whichever came
  // later.
  TRect FRect;
  TRect FExpose;
  bool FAbove = false;
  TFormPointer FPointer;
  // Band buffer of Present, kept between calls so that repeated painting reuses its memory.
  std::vector<std::uint8_t> FScratch;
  xcb_window_t FOwner = XCB_NONE;
  std::unique_ptr<TX11Grab> FGrab;
  std::unique_ptr<TX11SelfDrag> FDrag;
  TRect FNormalRect;
  bool FMaximized = false;
};

// Event structures keep the window id in different fields, so each type is read through its own
// layout. Types not listed give XCB_NONE, which HandleEvent ignores.
xcb_window_t EventWindow(const xcb_generic_event_t& E, std::uint8_t Type) {
  switch (Type) {
    case XCB_EXPOSE: return reinterpret_cast<const xcb_expose_event_t&>(E).window;
    case XCB_CONFIGURE_NOTIFY: return reinterpret_cast<const xcb_configure_notify_event_t&>(E).window;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: return reinterpret_cast<const xcb_button_press_event_t&>(E).event;
    case XCB_MOTION_NOTIFY: return reinterpret_cast<const xcb_motion_notify_event_t&>(E).event;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: return reinterpret_cast<const xcb_enter_notify_event_t&>(E).event;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: return reinterpret_cast<const xcb_focus_in_event_t&>(E).event;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: return reinterpret_cast<const xcb_key_press_event_t&>(E).event;
    case XCB_CLIENT_MESSAGE: return reinterpret_cast<const xcb_client_message_event_t&>(E).window;
    case XCB_PROPERTY_NOTIFY: return reinterpret_cast<const xcb_property_notify_event_t&>(E).window;
    case XCB_DESTROY_NOTIFY: return reinterpret_cast<const xcb_destroy_notify_event_t&>(E).window;
    default: return XCB_NONE;
  }
}

void HandleEvent(const xcb_generic_event_t& E) {
  TShared& s = Shared();
  // The top bit marks events sent by another client. Without it a synthetic 0x96 becomes 0x16, a
  // ConfigureNotify like any other; Handle looks at the bit again in the original event.
  const std::uint8_t type = E.response_type & 0x7f;
  // The keyboard code sees each event first, and one it claims goes no further.
  if (FormKeyboard::HandleEvent(E, type)) return;
  if (type == XCB_GE_GENERIC && FormPointer::XInputActive()) {
    const auto& g = reinterpret_cast<const xcb_ge_generic_event_t&>(E);
    if (g.extension != FormPointer::XInputOpcode()) return;
    if (g.event_type == XCB_INPUT_BUTTON_PRESS || g.event_type == XCB_INPUT_BUTTON_RELEASE ||
        g.event_type == XCB_INPUT_MOTION) {
      // Press, release and motion share one XInput layout, so a single cast serves all three.
      const auto& b = reinterpret_cast<const xcb_input_button_press_event_t&>(E);
      if (auto it = s.Windows.find(b.event); it != s.Windows.end()) it->second->HandlePointer(g.event_type, b);
      return;
    }
    if (g.event_type != XCB_INPUT_TOUCH_BEGIN && g.event_type != XCB_INPUT_TOUCH_UPDATE &&
        g.event_type != XCB_INPUT_TOUCH_END)
      return;
    const auto& t = reinterpret_cast<const xcb_input_touch_begin_event_t&>(E);
    if (auto it = s.Windows.find(t.event); it != s.Windows.end()) it->second->Pointer().HandleTouch(g.event_type, t);
    return;
  }
  const xcb_window_t w = EventWindow(E, type);
  if (!w) return;
  // Events still queued for a window that has left the map are dropped here.
  if (auto it = s.Windows.find(w); it != s.Windows.end()) it->second->Handle(E, type);
}

}  // namespace

// Returns null when there is no X connection; otherwise the caller owns the window, which refers
// to Form and so must not outlive it.
std::unique_ptr<TFormWindow> CreateX11FormWindow(IFormWindowClient& Form) {
  xcb_connection_t* c = XConnection::Get();
  if (!c) return nullptr;
  return std::make_unique<TX11FormWindow>(Form, c);
}
