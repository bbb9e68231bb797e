/*
 * Finds the settings manager through its per-screen selection, fetches the property with all its
 * settings and searches that for one string. ReadString runs the chain: OwnerWindow, the property,
 * then FindString, which walks the entries with a TReader. Nothing is cached, so each read asks
 * the server again, and failures on the way come out as an unset value.
 */
#include "platform/linux/XSettings.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/linux/XConnection.h"
#include "platform/linux/XcbReply.h"

namespace XSettings {

namespace {

// Reads the wire format with either byte order; every read is bounds-checked.
class TReader {
public:
  TReader(const std::string& Data, bool BigEndian) : FData(Data), FBig(BigEndian) {}
  bool Skip(std::size_t N) {
    // FPos never passes the end, so the subtraction cannot wrap; comparing this way also avoids an
    // overflow of FPos + N for a huge N.
    if (N > FData.size() - FPos) return false;
    FPos += N;
    return true;
  }
  bool Card8(std::uint32_t& V) { return Number(1, V); }
  bool Card16(std::uint32_t& V) { return Number(2, V); }
  bool Card32(std::uint32_t& V) { return Number(4, V); }
  // N bytes, then padding to a multiple of four.
  bool Text(std::size_t N, std::string& S) {
    if (N > FData.size() - FPos) return false;
    S = FData.substr(FPos, N);
    FPos += N;
    // A length of 5 skips 3 more bytes, a length of 8 none. Missing padding counts as malformed
    // data.
    return Skip((4 - N % 4) % 4);
  }

private:
  bool Number(std::size_t N, std::uint32_t& V) {
    if (N > FData.size() - FPos) return false;
    V = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const std::uint32_t byte = static_cast<unsigned char>(FData[FPos + i]);
      // The bytes 01 02 give 258 with the big end first and 513 with the little end first.
      V |= FBig ? byte << (8 * (N - 1 - i)) : byte << (8 * i);
    }
    FPos += N;
    return true;
  }

  const std::string& FData;
  bool FBig;
  std::size_t FPos = 0;
};

enum : std::uint32_t { stInteger = 0, stString = 1, stColor = 2 };

}  // namespace

std::optional<std::string> FindString(const std::string& Data, const std::string& Name) {
  if (Data.empty()) return std::nullopt;
  // The first byte tells the byte order of all numbers that follow; 1 means most significant byte
  // first.
  TReader r(Data, Data[0] == 1);
  std::uint32_t count = 0;
  // The eight bytes are the order byte, three of padding and the serial of the whole set.
  if (!r.Skip(8) || !r.Card32(count)) return std::nullopt;
  // count comes from the data, but a wrong one cannot run on: the first read past the end returns.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t type = 0, nameLength = 0, serial = 0;
    std::string name;
    if (!r.Card8(type) || !r.Skip(1) || !r.Card16(nameLength) || !r.Text(nameLength, name) || !r.Card32(serial))
      return std::nullopt;
    std::uint32_t length = 0;
    std::string value;
    switch (type) {
      case stInteger:
        if (!r.Skip(4)) return std::nullopt;
        break;
      case stString:
        if (!r.Card32(length) || !r.Text(length, value)) return std::nullopt;
        // An entry of this name with another type is stepped over and the search goes on.
        if (name == Name) return value;
        break;
      case stColor:
        if (!r.Skip(8)) return std::nullopt;
        break;
      default:
        return std::nullopt;  // the size of an unknown type is unknown
    }
  }
  return std::nullopt;
}

std::string SelectionName() {
  int screen = 0;
  if (xcb_connection_t* conn = XConnection::Get())
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(conn)); it.rem; xcb_screen_next(&it), ++screen)
      if (it.data->root == XConnection::Root()) break;
  return "_XSETTINGS_S" + std::to_string(screen);
}

std::uint32_t OwnerWindow() {
  xcb_connection_t* conn = XConnection::Get();
  if (!conn) return 0;
  const xcb_atom_t selection = XConnection::Atom(SelectionName());
  const auto reply = Reply(xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, selection), nullptr));
  return reply ? reply->owner : 0;
}

std::optional<std::string> ReadString(const std::string& Name) {
  const std::uint32_t owner = OwnerWindow();
  if (!owner) return std::nullopt;
  xcb_connection_t* conn = XConnection::Get();
  const xcb_atom_t property = XConnection::Atom("_XSETTINGS_SETTINGS");
  // The length is in units of four bytes, so up to 16 MiB are fetched.
  const auto reply = Reply(xcb_get_property_reply(
      conn, xcb_get_property(conn, 0, owner, property, property, 0, 4 * 1024 * 1024), nullptr));
  if (!reply) return std::nullopt;  // the manager went away meanwhile
  std::string data;
  // Any other format leaves data empty, which FindString answers with unset.
  if (reply->format == 8)
    data.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  return FindString(data, Name);
}

}  // namespace XSettings
