/*
 * Turns X key events into virtual keys and characters through one keymap and state shared by the
 * whole process. SetUp must come first: it records the keyboard's id and the XKB event code, which
 * HandleEvent needs to recognise keymap changes and reload. Translate works on whatever state was
 * loaded last.
 */
#include "platform/linux/FormKeyboard.h"

#include <xkbcommon/xkbcommon-x11.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbXkb.h"
#include "platform/linux/XkbHandles.h"

namespace {

struct TKeyboard {
  TXkbContextPtr Context;
  TXkbKeymapPtr Keymap;
  TXkbStatePtr State;
  std::int32_t KeyboardId = -1;
  std::uint8_t XkbBase = 0;
  bool Set = false;
};

// Never destroyed: windows that static objects own (the hint window) go after it at exit.
TKeyboard& Keyboard() {
  static TKeyboard* k = new TKeyboard;
  return *k;
}

void LoadKeymap(xcb_connection_t* C) {
  TKeyboard& s = Keyboard();
  if (s.KeyboardId < 0) return;
  TXkbKeymapPtr km(xkb_x11_keymap_new_from_device(s.Context.get(), C, s.KeyboardId, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!km) {
    LogWarning("Loading the keymap of keyboard %d failed", int(s.KeyboardId));
    return;
  }
  TXkbStatePtr st(xkb_x11_state_new_from_device(km.get(), C, s.KeyboardId));
  if (!st) {
    LogWarning("Reading the state of keyboard %d failed", int(s.KeyboardId));
    return;
  }
  // The pair is replaced only after both loads succeeded, so a failed reload leaves the previous
  // keymap and state working together.
  s.State = std::move(st);
  s.Keymap = std::move(km);
}

}  // namespace

namespace FormKeyboard {

void SetUp(xcb_connection_t* C) {
  TKeyboard& s = Keyboard();
  if (s.Set) return;
  // Set before the attempt, so a failed set-up is not tried again.
  s.Set = true;
  s.Context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (s.Context && xkb_x11_setup_xkb_extension(C, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                                &s.XkbBase, nullptr)) {
    s.KeyboardId = xkb_x11_get_core_keyboard_device_id(C);
    LoadKeymap(C);
    const std::uint32_t repeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(C, xcb_xkb_per_client_flags(C, XCB_XKB_ID_USE_CORE_KBD, repeat, repeat, 0, 0, 0).sequence);
    const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events_details_t details{};
    // Only these event types are touched; other selections of this client stay.
    xcb_xkb_select_events_aux(C, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xFFFF, 0xFFFF, &details);
  }
  if (!s.Context || s.KeyboardId < 0) LogWarning("No XKB keyboard: forms take no key input");
}

bool HandleEvent(const xcb_generic_event_t& E, std::uint8_t Type) {
  TKeyboard& s = Keyboard();
  // XKB events share one event code and differ in xkbType. A base of 0 means the extension was not
  // set up.
  if (!s.XkbBase || Type != s.XkbBase) return false;
  const auto& x = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(E);
  if ((x.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || x.xkbType == XCB_XKB_MAP_NOTIFY) &&
      static_cast<std::int32_t>(x.deviceID) == s.KeyboardId)
    LoadKeymap(XConnection::Get());
  // Every XKB event counts as handled, even one about another device that reloads nothing.
  return true;
}

bool Translate(const xcb_key_press_event_t& E, TKey& Key) {
  TKeyboard& s = Keyboard();
  if (!s.State) return false;
  // The low eight bits of the state are the modifiers, bits 13 and 14 the layout group: 0x2001
  // gives Shift and group 1. The event already holds the combined modifiers, so they go in as
  // pressed, with none latched or locked.
  xkb_state_update_mask(s.State.get(), E.state & 0xFF, 0, 0, 0, 0, (E.state >> 13) & 3);
  Key.VirtualKey = KeysymToVirtualKey(xkb_state_key_get_one_sym(s.State.get(), E.detail));
  Key.Char = xkb_state_key_get_utf32(s.State.get(), E.detail);
  return true;
}

}  // namespace FormKeyboard
