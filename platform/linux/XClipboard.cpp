/*
 * Offers text to other X clients and fetches theirs, all through one hidden window. SetText stores
 * the text and claims the selection; later requests arrive in HandleEvent and pass through Answer
 * and WriteReply. A paste runs from RequestText through Convert to Received, and ends in Finish,
 * which is also where the timeout leads. One paste can wait at a time, and its state is shared by
 * these methods, so the main loop must run for an answer to arrive.
 */
#include "platform/linux/XClipboard.h"

#include <cstdlib>
#include <vector>

#include "platform/Log.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace {

// Latin-1 (the STRING target) to UTF-8.
std::string Latin1ToUtf8(const std::string& S) {
  std::string out;
  // The unsigned type matters: a signed char would make bytes from 0x80 up negative and pass the
  // ASCII test.
  for (unsigned char c : S) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six into the
      // second.
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

TXClipboard::TXClipboard(xcb_connection_t* C) : FConn(C) {
  // An unmapped window of our own owns the selections and receives the converted text.
  FWindow = xcb_generate_id(C);
  // HandleEvent ignores property events, but XConnection takes its last event time from them.
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(C, XCB_COPY_FROM_PARENT, FWindow, XConnection::Root(), -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  FHandler = XConnection::AddEventHandler([this](const xcb_generic_event_t& E) { HandleEvent(E); });
  FTimeout.SetEnabled(false);
  FTimeout.SetInterval(ReplyTimeoutMs);
  FTimeout.SetOnTimer([this](TObject*) {
    LogWarning("clipboard: the selection owner did not answer within %u ms", ReplyTimeoutMs);
    Finish({});
  });
  XConnection::Flush();
}

TXClipboard::~TXClipboard() {
  // The handler captures this, so it must be gone before the object is.
  XConnection::RemoveEventHandler(FHandler);
  // Whatever we still offer goes with the window.
  xcb_destroy_window(FConn, FWindow);
  XConnection::Flush();
}

xcb_atom_t TXClipboard::SelectionAtom(TSelection Which) const {
  return Which == TSelection::slClipboard ? XConnection::Atom("CLIPBOARD") : xcb_atom_t(XCB_ATOM_PRIMARY);
}

// Returns null for any other selection. The enumerators index FOwned, so they must stay 0 and 1.
TXClipboard::TOwned* TXClipboard::OwnedFor(xcb_atom_t Selection) {
  if (Selection == SelectionAtom(TSelection::slClipboard)) return &FOwned[int(TSelection::slClipboard)];
  if (Selection == SelectionAtom(TSelection::slPrimary)) return &FOwned[int(TSelection::slPrimary)];
  return nullptr;
}

void TXClipboard::SetText(TSelection Which, const std::string& Text) {
  TOwned& o = FOwned[int(Which)];
  const xcb_atom_t sel = SelectionAtom(Which);
  o.Text = Text;
  o.Since = XConnection::LastEventTime();
  xcb_set_selection_owner(FConn, FWindow, sel, o.Since);
  // Claiming a selection has no reply, and the server silently ignores a claim with an outdated
  // time, so the owner is read back. On failure the text stays stored but is not served.
  auto r = Reply(xcb_get_selection_owner_reply(FConn, xcb_get_selection_owner(FConn, sel), nullptr));
  o.Owned = r && r->owner == FWindow;
  if (!o.Owned) LogWarning("clipboard: could not take over the %s selection", Which == TSelection::slPrimary ? "PRIMARY" : "CLIPBOARD");
}

// Done may run before this returns, for our own text or a selection without an owner, or later
// from the main loop; callers must cope with both.
void TXClipboard::RequestText(TSelection Which, TTextHandler Done) {
  // The earlier paste ends with empty text, so its caller is not left waiting.
  if (FPending) Finish({});
  const TOwned& o = FOwned[int(Which)];
  if (o.Owned) {
    // Our own text: no round trip through the server (we would have to answer ourselves).
    if (Done) Done(o.Text);
    return;
  }
  const xcb_atom_t sel = SelectionAtom(Which);
  auto r = Reply(xcb_get_selection_owner_reply(FConn, xcb_get_selection_owner(FConn, sel), nullptr));
  if (!r || r->owner == XCB_NONE) {
    if (Done) Done({});
    return;
  }
  FPending = std::move(Done);
  FPendingSelection = sel;
  Convert(XConnection::Atom("UTF8_STRING"));
  // Convert does not touch the timer, so a second attempt with another target shares the same time
  // limit.
  FTimeout.SetEnabled(true);
}

void TXClipboard::Convert(xcb_atom_t Target) {
  // Received reads this to tell which attempt was refused.
  FPendingTarget = Target;
  xcb_convert_selection(FConn, FWindow, FPendingSelection, Target, XConnection::Atom("GLOWDOCK_SELECTION"),
                        XConnection::LastEventTime());
  XConnection::Flush();
}

void TXClipboard::Finish(const std::string& Text) {
  FTimeout.SetEnabled(false);
  // The state is cleared before the call because the handler may start another paste, which must
  // find nothing pending and must not be wiped afterwards.
  TTextHandler done = std::move(FPending);
  FPending = nullptr;
  FPendingSelection = FPendingTarget = XCB_NONE;
  if (done) done(Text);
}

void TXClipboard::HandleEvent(const xcb_generic_event_t& E) {
  // The top bit marks events sent by other clients, as an owner's SelectionNotify is; without the
  // mask those would match no case.
  switch (E.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
      const auto& r = reinterpret_cast<const xcb_selection_request_event_t&>(E);
      if (r.owner == FWindow) Answer(r);
      break;
    }
    case XCB_SELECTION_CLEAR: {
      const auto& c = reinterpret_cast<const xcb_selection_clear_event_t&>(E);
      if (c.owner != FWindow) break;
      // Another client has taken the selection: the text is dropped, and the next RequestText asks
      // the new owner.
      if (TOwned* o = OwnedFor(c.selection)) *o = TOwned{};
      break;
    }
    case XCB_SELECTION_NOTIFY: {
      const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(E);
      // After a timeout FPending is empty, so a late answer is ignored.
      if (n.requestor == FWindow && FPending && n.selection == FPendingSelection) Received(n);
      break;
    }
    default: break;
  }
}

void TXClipboard::Answer(const xcb_selection_request_event_t& R) {
  TOwned* o = OwnedFor(R.selection);
  // Obsolete clients name no property: the target then serves as one.
  const xcb_atom_t property = R.property == XCB_NONE ? R.target : R.property;
  bool ok = false;
  // A request dated before we took the selection is refused: with Since 5000, time 4990 fails and
  // 5000 passes. XCB_CURRENT_TIME on either side carries no date, so the comparison is skipped.
  if (o && o->Owned && (R.time == XCB_CURRENT_TIME || o->Since == XCB_CURRENT_TIME || R.time >= o->Since))
    ok = WriteReply(R, property);
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.time = R.time;
  n.requestor = R.requestor;
  n.selection = R.selection;
  n.target = R.target;
  n.property = ok ? property : XCB_NONE;
  // The notice follows the property write because the requestor reads the property on receiving
  // it. It is sent after a refusal too, with property None, so the requestor need not wait for a
  // timeout. An empty event mask delivers it to the client that created the window.
  xcb_send_event(FConn, 0, R.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
  XConnection::Flush();
}

bool TXClipboard::WriteReply(const xcb_selection_request_event_t& R, xcb_atom_t Property) {
  // Answer has already checked that OwnedFor finds an entry for this selection.
  const TOwned& o = *OwnedFor(R.selection);
  const xcb_atom_t utf8 = XConnection::Atom("UTF8_STRING");
  const xcb_atom_t plain = XConnection::Atom("text/plain;charset=utf-8");
  if (R.target == XConnection::Atom("TARGETS")) {
    // This list must match the targets handled below, since requestors choose from it.
    const xcb_atom_t targets[] = {XConnection::Atom("TARGETS"), XConnection::Atom("TIMESTAMP"), utf8, plain};
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, R.requestor, Property, XCB_ATOM_ATOM, 32, 4, targets);
    return true;
  }
  if (R.target == XConnection::Atom("TIMESTAMP")) {
    xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, R.requestor, Property, XCB_ATOM_INTEGER, 32, 1, &o.Since);
    return true;
  }
  if (R.target != utf8 && R.target != plain) return false;
  // Text beyond one request would need the incremental protocol; an editor's line never
  // comes near it, so such a request is refused rather than half answered.
  const std::size_t limit = std::size_t(xcb_get_maximum_request_length(FConn)) * 4 - 64;
  if (o.Text.size() > limit) {
    LogWarning("clipboard: %zu bytes are too many to offer in one piece", o.Text.size());
    return false;
  }
  xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, R.requestor, Property, R.target, 8,
                      std::uint32_t(o.Text.size()), o.Text.data());
  return true;
}

void TXClipboard::Received(const xcb_selection_notify_event_t& N) {
  const xcb_atom_t utf8 = XConnection::Atom("UTF8_STRING");
  if (N.property == XCB_NONE) {
    // Older owners may offer only Latin-1 text.
    if (FPendingTarget == utf8) {
      // This happens at most once: Convert changes FPendingTarget, so a second refusal ends the
      // paste with empty text.
      Convert(XCB_ATOM_STRING);
      return;
    }
    Finish({});
    return;
  }
  // The 1 deletes the property once it is read to its end, leaving the name free for the next
  // paste. The length counts 4-byte units, so up to 64 MiB are read.
  auto r = Reply(xcb_get_property_reply(
      FConn, xcb_get_property(FConn, 1, FWindow, N.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1000000), nullptr));
  if (!r) {
    LogWarning("clipboard: the pasted text could not be read");
    Finish({});
    return;
  }
  if (r->type == XConnection::Atom("INCR")) {
    LogWarning("clipboard: the owner sends its text in pieces, which is not read");
    Finish({});
    return;
  }
  const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
  // The value has no terminating zero, so the length is passed; the copy also outlives the reply.
  std::string text(data, std::size_t(xcb_get_property_value_length(r.get())));
  // The type the owner reports decides the decoding, not the target we asked for.
  Finish(r->type == XCB_ATOM_STRING ? Latin1ToUtf8(text) : text);
}
