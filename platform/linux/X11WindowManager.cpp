/*
 * Talks to the window manager through properties and client messages, and supplies grabs and drag
 * arithmetic for windows that manage themselves. Running tells which of the two ways applies. On
 * the self-managed way TX11SelfDrag holds a TX11Grab for its lifetime and turns pointer positions
 * into rectangles through DragRect; it does not move the window itself. TX11Grab tries at once,
 * then from a timer on the main loop, so Held may turn true some time after construction.
 */
#include "platform/linux/X11WindowManager.h"

#include "platform/Log.h"

#include <algorithm>

#include "platform/Timer.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace {

xcb_window_t ReadWindowProperty(xcb_connection_t* C, xcb_window_t W, xcb_atom_t A) {
  auto r = Reply(xcb_get_property_reply(C, xcb_get_property(C, 0, W, A, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // A missing property or one of another type comes back with no value bytes, so the length test
  // covers both.
  if (!r || xcb_get_property_value_length(r.get()) < 4) return XCB_NONE;
  return *static_cast<xcb_window_t*>(xcb_get_property_value(r.get()));
}

constexpr int kGrabTries = 25;  // 25 x 20 ms: long enough for a tray host to let go
constexpr unsigned kGrabRetryMs = 20;

}  // namespace

namespace X11WindowManager {

bool Running(xcb_connection_t* C) {
  const xcb_atom_t check = XConnection::Atom("_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t w = ReadWindowProperty(C, XConnection::Root(), check);
  // A stale property of a window manager that has gone names a window that is gone too.
  return w != XCB_NONE && ReadWindowProperty(C, w, check) == w;
}

void SetTransientFor(xcb_connection_t* C, xcb_window_t Window, xcb_window_t Owner) {
  if (Owner == XCB_NONE)
    xcb_delete_property(C, Window, XCB_ATOM_WM_TRANSIENT_FOR);
  else
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &Owner);
  XConnection::Flush();
}

void SendMoveResize(xcb_connection_t* C, xcb_window_t Window, TPoint ScreenPos, int Edge) {
  // The window manager takes the pointer: our implicit grab must end first.
  xcb_ungrab_pointer(C, XCB_CURRENT_TIME);
  // Zeroing the event gives all 32 bytes sent below a defined value.
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = Window;
  ev.type = XConnection::Atom("_NET_WM_MOVERESIZE");
  ev.data.data32[0] = static_cast<std::uint32_t>(ScreenPos.X);
  ev.data.data32[1] = static_cast<std::uint32_t>(ScreenPos.Y);
  ev.data.data32[2] = static_cast<std::uint32_t>(Edge);
  ev.data.data32[3] = 1;  // the left button
  ev.data.data32[4] = 1;  // a normal application
  // The message goes to the root with the substructure masks because the window manager is the
  // client listening there.
  xcb_send_event(C, 0, XConnection::Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  XConnection::Flush();
}

TRect DragRect(const TRect& R, int Edge, TPoint Start, TPoint Now, int MinSize) {
  const int dx = Now.X - Start.X, dy = Now.Y - Start.Y;
  if (Edge == 8) return {R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
  TRect n = R;
  // Edges run clockwise from the top left corner, 0, so a corner sets two flags: 0 is left and
  // top, 4 right and bottom. Edges 9 and 10 set none and return R unchanged.
  const bool left = Edge == 0 || Edge == 6 || Edge == 7;
  const bool right = Edge == 2 || Edge == 3 || Edge == 4;
  const bool top = Edge == 0 || Edge == 1 || Edge == 2;
  const bool bottom = Edge == 4 || Edge == 5 || Edge == 6;
  // The limit holds the opposite side still: with R from 100 to 300, MinSize 32 and dx 250, Left
  // becomes min(350, 268) = 268.
  if (left) n.Left = std::min(R.Left + dx, R.Right - MinSize);
  if (right) n.Right = std::max(R.Right + dx, R.Left + MinSize);
  if (top) n.Top = std::min(R.Top + dy, R.Bottom - MinSize);
  if (bottom) n.Bottom = std::max(R.Bottom + dy, R.Top + MinSize);
  return n;
}

}  // namespace X11WindowManager

TX11Grab::TX11Grab(xcb_connection_t* C, xcb_window_t Window, bool Keyboard)
    : FConn(C), FWindow(Window), FWantKeyboard(Keyboard) {
  if (Try()) return;
  FRetry = std::make_unique<TTimer>();
  FRetry->SetInterval(kGrabRetryMs);
  FRetry->SetOnTimer([this](TObject*) {
    if (Try() || ++FTries >= kGrabTries) {
      // The timer is disabled, not destroyed, because this callback belongs to it and is still
      // running.
      FRetry->SetEnabled(false);
      if (!FPointer) LogWarning("popup: could not grab the pointer; a click elsewhere will not close the popup");
    }
  });
}

TX11Grab::~TX11Grab() {
  // The callback captures this, so the timer goes before the state it uses.
  FRetry.reset();
  // An ungrab ends whatever grab this client holds, so it is sent just for a grab this object
  // obtained.
  if (FPointer) xcb_ungrab_pointer(FConn, XCB_CURRENT_TIME);
  if (FKeyboard) xcb_ungrab_keyboard(FConn, XCB_CURRENT_TIME);
  XConnection::Flush();
}

bool TX11Grab::Try() {
  // Pointer and keyboard are recorded separately, so a retry asks again just for the one still
  // missing. A window that is not yet viewable is refused too, and the retries cover that as well.
  if (!FPointer) {
    // Every pointer event goes to this window, in its coordinates, wherever the pointer is.
    const std::uint16_t mask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    auto r = Reply(xcb_grab_pointer_reply(
        FConn,
        xcb_grab_pointer(FConn, 0, FWindow, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr));
    FPointer = r && r->status == XCB_GRAB_STATUS_SUCCESS;
  }
  if (FWantKeyboard && !FKeyboard) {
    auto r = Reply(xcb_grab_keyboard_reply(
        FConn, xcb_grab_keyboard(FConn, 0, FWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    FKeyboard = r && r->status == XCB_GRAB_STATUS_SUCCESS;
  }
  return FPointer && (FKeyboard || !FWantKeyboard);
}

TX11SelfDrag::TX11SelfDrag(xcb_connection_t* C, xcb_window_t Window, const TRect& Rect, TPoint ScreenPos, int Edge)
    : FGrab(C, Window, false), FRect(Rect), FStart(ScreenPos), FEdge(Edge) {}

TRect TX11SelfDrag::Motion(TPoint ScreenPos) const {
  // The result is worked out from the starting rectangle and not from the previous one, so skipped
  // or repeated motion events cause no drift.
  return X11WindowManager::DragRect(FRect, FEdge, FStart, ScreenPos, 32);
}
