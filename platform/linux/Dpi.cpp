/*
 * Finds the screen's pixel density from the Xft.dpi entry of the resource text stored on the X
 * root window. One function fetches the text, one parses it and answers 0 for anything unusable,
 * and the last rounds the number and turns that 0 into 96.
 */
#include "platform/Dpi.h"
#include "platform/linux/XftDpi.h"

#include <xcb/xcb.h>
#include <xcb/xcb_xrm.h>

#include <cmath>
#include <cstdlib>

#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"
#include "platform/linux/XrmDatabase.h"

double XftDpiFromResources(const std::string& Resources) {
  const TXrmDatabasePtr db(xcb_xrm_database_from_string(Resources.c_str()));
  if (!db) return 0;
  double dpi = 0;
  char* text = nullptr;
  const int found = xcb_xrm_resource_get_string(db.get(), "Xft.dpi", nullptr, &text);
  const auto value = Reply(text);
  if (found == 0 && value) {
    char* end = nullptr;
    dpi = std::strtod(value.get(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Trailing junk or a value no screen has is no answer.
    if (end == value.get() || *end != '\0' || !std::isfinite(dpi) || dpi <= 0 || dpi > 10000) dpi = 0;
  }
  return dpi;
}

double XftDpi() {
  xcb_connection_t* conn = XConnection::Get();
  if (!conn) return 0;
  // The property is read whole: resource databases are small.
  auto cookie = xcb_get_property(conn, 0, XConnection::Root(), XCB_ATOM_RESOURCE_MANAGER,
                                 XCB_ATOM_STRING, 0, 16 * 1024 * 1024);
  const auto reply = Reply(xcb_get_property_reply(conn, cookie, nullptr));
  if (!reply) return 0;
  std::string text;
  // A property that is not set comes back with format 0, so the text stays empty and the parse
  // ends in 0.
  if (reply->format == 8)
    text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  return XftDpiFromResources(text);
}

int PrimaryMonitorPixelsPerInch() {
  const long dpi = std::lround(XftDpi());
  // A value of 143.6 gives 144, while 0.4 rounds to 0 and so gives 96.
  return dpi >= 1 ? static_cast<int>(dpi) : 96;
}
