// The X selections CLIPBOARD and PRIMARY as the process's text clipboard: owns a selection
// while it offers text and answers other clients' requests (UTF8_STRING, TARGETS); reads
// another owner's text through ConvertSelection, answered later on the main loop.
#pragma once

#include <xcb/xcb.h>

#include <string>

#include "platform/Clipboard.h"
#include "platform/Timer.h"

class TXClipboard : public IClipboard {
public:
  // How long a paste waits for the owner's answer.
  static constexpr unsigned ReplyTimeoutMs = 1000;

  explicit TXClipboard(xcb_connection_t* C);
  ~TXClipboard() override;
  TXClipboard(const TXClipboard&) = delete;
  TXClipboard& operator=(const TXClipboard&) = delete;

  void SetText(TSelection Which, const std::string& Text) override;
  void RequestText(TSelection Which, TTextHandler Done) override;

private:
  struct TOwned {
    bool Owned = false;
    xcb_timestamp_t Since = XCB_CURRENT_TIME;
    std::string Text;
  };

  xcb_atom_t SelectionAtom(TSelection Which) const;
  TOwned* OwnedFor(xcb_atom_t Selection);
  void HandleEvent(const xcb_generic_event_t& E);
  void Answer(const xcb_selection_request_event_t& R);
  bool WriteReply(const xcb_selection_request_event_t& R, xcb_atom_t Property);
  void Received(const xcb_selection_notify_event_t& N);
  void Convert(xcb_atom_t Target);
  void Finish(const std::string& Text);

  xcb_connection_t* FConn;
  xcb_window_t FWindow = XCB_NONE;
  int FHandler = 0;
  TOwned FOwned[2];
  // The paste waiting for an answer.
  TTextHandler FPending;
  xcb_atom_t FPendingSelection = XCB_NONE;
  xcb_atom_t FPendingTarget = XCB_NONE;
  TTimer FTimeout;
};
