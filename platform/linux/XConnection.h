// The process's one X connection, joined to the main loop. Opened on first use.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>

namespace XConnection {

// The connection, or nullptr when there is no display (the program then runs without
// anything that needs X).
xcb_connection_t* Get();
xcb_screen_t* Screen();
xcb_window_t Root();

// Interned atom, cached.
xcb_atom_t Atom(const std::string& Name);

// Every X event is offered to every handler, in the order they were added. A handler
// added while an event is handled first sees the next event; one removed meanwhile is
// not called any more (it may remove itself).
using THandler = std::function<void(const xcb_generic_event_t& Event)>;
int AddEventHandler(THandler Handler);
void RemoveEventHandler(int Id);
// Offers Event to the handlers as if it came from the server (tests).
void Dispatch(const xcb_generic_event_t& Event);

// The server time of the latest user input or property change seen (XCB_CURRENT_TIME
// before any): what selection ownership is claimed with, as the protocol asks.
xcb_timestamp_t LastEventTime();

// First event code of an extension (0 when the server lacks it).
std::uint8_t ExtensionEventBase(xcb_extension_t* Extension);

void Flush();

// Closes the connection (tests; the program keeps it until it ends).
void Close();

}  // namespace XConnection
