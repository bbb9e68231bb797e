/*
 * Turns the bytes of a message catalog into a hash map from original to translated text. Load
 * settles the byte order by the magic number, reads the header, then walks the two parallel string
 * tables, while TReader checks each offset before touching the data. A failed Load leaves the map
 * empty, so Find then returns null.
 */
#include "platform/MoCatalog.h"

namespace {

constexpr std::uint32_t Magic = 0x950412de;

struct TReader {
  const std::vector<std::uint8_t>& Data;
  bool BigEndian = false;

  bool U32(std::size_t At, std::uint32_t& V) const {
    // Subtracting after the first test avoids At + 4, which could wrap round for a huge At.
    if (At > Data.size() || Data.size() - At < 4) return false;
    const std::uint8_t* p = Data.data() + At;
    V = BigEndian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                  : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
    return true;
  }

  // The string of table entry I (length, then offset); the stored length leaves out the
  // terminating NUL, which must be there.
  bool String(std::uint32_t Table, std::uint32_t I, std::string_view& S) const {
    std::uint32_t len = 0, off = 0;
    const std::size_t at = std::size_t(Table) + std::size_t(I) * 8;
    if (!U32(at, len) || !U32(at + 4, off)) return false;
    // Needs len + 1 bytes from off: in 100 bytes, off 90 allows len 9 with its NUL at 99, but not
    // len 10.
    if (off > Data.size() || Data.size() - off <= len || Data[off + len] != 0) return false;
    S = std::string_view(reinterpret_cast<const char*>(Data.data()) + off, len);
    return true;
  }
};

}  // namespace

bool TMoCatalog::Load(const std::vector<std::uint8_t>& Data, std::string& Error) {
  FEntries.clear();
  TReader r{Data};
  std::uint32_t magic = 0;
  if (!r.U32(0, magic)) {
    Error = "too short for a message catalog";
    return false;
  }
  if (magic != Magic) {
    // A mismatch may only mean swapped bytes, so the magic is read again in the other order before
    // giving up.
    r.BigEndian = true;
    r.U32(0, magic);
    if (magic != Magic) {
      Error = "not a message catalog (wrong magic number)";
      return false;
    }
  }
  std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  if (!r.U32(4, revision) || !r.U32(8, count) || !r.U32(12, originals) || !r.U32(16, translations)) {
    Error = "truncated catalog header";
    return false;
  }
  // Major revisions other than 0 and 1 may change the layout.
  if ((revision >> 16) > 1) {
    Error = "unknown catalog revision " + std::to_string(revision >> 16);
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view from, to;
    if (!r.String(originals, i, from) || !r.String(translations, i, to)) {
      FEntries.clear();
      Error = "entry " + std::to_string(i) + " lies outside the catalog";
      return false;
    }
    // A plural entry holds its forms NUL-separated; the first one stands for the text.
    from = from.substr(0, from.find('\0'));
    to = to.substr(0, to.find('\0'));
    if (from.empty() || to.empty()) continue;
    // Of duplicate originals the first is kept, as emplace does not overwrite.
    FEntries.emplace(std::string(from), std::string(to));
  }
  return true;
}

// The pointer refers into the map, so the next Load invalidates it.
const std::string* TMoCatalog::Find(std::string_view Original) const {
  const auto it = FEntries.find(std::string(Original));
  return it == FEntries.end() ? nullptr : &it->second;
}
