#include "platform/Keyboard.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

#include "platform/linux/LinuxBackend.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"
#include "platform/linux/XcbXkb.h"

namespace {

// XKB requests need this once per connection; asking again is harmless.
bool UseXkb(xcb_connection_t* Conn) {
  auto r = Reply(xcb_xkb_use_extension_reply(
      Conn, xcb_xkb_use_extension(Conn, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
  return r && r->supported;
}

class TXkbLockKeySource : public ILockKeySource {
public:
  TXkbLockKeySource() {
    FConn = XConnection::Get();
    if (!FConn || !UseXkb(FConn)) {
      FConn = nullptr;
      return;
    }
    FEventBase = XConnection::ExtensionEventBase(&xcb_xkb_id);
    const std::uint16_t events = XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_NAMES_NOTIFY |
                                 XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY;
    // Only our event types are touched; other selections of this client stay as they are.
    xcb_xkb_select_events_details_t details{};
    xcb_xkb_select_events_aux(FConn, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0, 0, &details);
    Load();
    FHandler = XConnection::AddEventHandler([this](const xcb_generic_event_t& E) { HandleEvent(E); });
  }

  ~TXkbLockKeySource() override {
    if (FHandler) XConnection::RemoveEventHandler(FHandler);
  }

  TLockKeyState Read() override {
    return {Bit(FIndex[0]), Bit(FIndex[1]), Bit(FIndex[2])};
  }

  // With XKB every change is announced; without it there is nothing to read either, but
  // a reader keeps its usual pace.
  unsigned PollInterval() const override { return FConn ? 0 : ILockKeySource::PollInterval(); }

private:
  bool Bit(int Index) const { return Index >= 0 && (FState >> Index & 1u) != 0; }

  // Where the three indicators sit in the state mask, and the mask itself.
  void Load() {
    static const char* const kNames[] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    xcb_xkb_get_named_indicator_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
      cookies[i] = xcb_xkb_get_named_indicator(FConn, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                               XCB_XKB_ID_DFLT_XI_ID, XConnection::Atom(kNames[i]));
    auto stateCookie = xcb_xkb_get_indicator_state(FConn, XCB_XKB_ID_USE_CORE_KBD);
    for (int i = 0; i < 3; ++i) {
      auto r = Reply(xcb_xkb_get_named_indicator_reply(FConn, cookies[i], nullptr));
      FIndex[i] = r && r->found && r->ndx < 32 ? r->ndx : -1;
    }
    if (auto r = Reply(xcb_xkb_get_indicator_state_reply(FConn, stateCookie, nullptr))) {
      FState = r->state;
      FDevice = r->deviceID;
    }
  }

  void HandleEvent(const xcb_generic_event_t& E) {
    if (!FEventBase || (E.response_type & 0x7f) != FEventBase) return;
    const auto& ev = reinterpret_cast<const xcb_xkb_indicator_state_notify_event_t&>(E);
    if (ev.deviceID != FDevice) return;
    if (ev.xkbType == XCB_XKB_INDICATOR_STATE_NOTIFY) {
      // One key press can be announced for more than one input device of the keyboard.
      if (ev.state == FState) return;
      FState = ev.state;
    } else if (ev.xkbType == XCB_XKB_NAMES_NOTIFY || ev.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
      Load();  // a new keymap may number its indicators differently
    } else {
      return;
    }
    if (OnChanged) OnChanged();
  }

  xcb_connection_t* FConn = nullptr;
  std::uint8_t FEventBase = 0;
  std::uint8_t FDevice = 0;
  int FHandler = 0;
  int FIndex[3] = {-1, -1, -1};
  std::uint32_t FState = 0;
};

// First keycode that carries Keysym in any column of the core keyboard mapping.
xcb_keycode_t KeycodeOf(xcb_connection_t* Conn, xcb_keysym_t Keysym) {
  const xcb_setup_t* setup = xcb_get_setup(Conn);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto r = Reply(xcb_get_keyboard_mapping_reply(
      Conn, xcb_get_keyboard_mapping(Conn, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
  if (!r || r->keysyms_per_keycode == 0) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
  const int n = xcb_get_keyboard_mapping_keysyms_length(r.get());
  for (int i = 0; i < n; ++i)
    if (syms[i] == Keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + i / r->keysyms_per_keycode);
  return 0;
}

// Waits until the server has handled everything sent so far.
void Sync(xcb_connection_t* Conn) { Reply(xcb_get_input_focus_reply(Conn, xcb_get_input_focus(Conn), nullptr)); }

}  // namespace

std::unique_ptr<ILockKeySource> CreateXkbLockKeySource() { return std::make_unique<TXkbLockKeySource>(); }

namespace Keyboard {

bool ToggleLockKey(TLockKey Key) {
  xcb_connection_t* conn = XConnection::Get();
  if (!conn) return false;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn, &xcb_test_id);
  if (!ext || !ext->present) return false;
  constexpr xcb_keysym_t kCapsLock = 0xffe5, kNumLock = 0xff7f, kScrollLock = 0xff14;
  const xcb_keysym_t sym = Key == TLockKey::lkCaps ? kCapsLock : Key == TLockKey::lkNum ? kNumLock : kScrollLock;
  const xcb_keycode_t code = KeycodeOf(conn, sym);
  if (!code) return false;
  xcb_test_fake_input(conn, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync(conn);
  xcb_test_fake_input(conn, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync(conn);
  return true;
}

}  // namespace Keyboard
