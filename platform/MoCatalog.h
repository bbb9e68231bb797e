// A GNU message catalog (.mo file) read into memory: the same catalogs on every system,
// without libintl.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TMoCatalog {
 public:
  // Reads a catalog of either byte order. False (with Error set and the catalog left empty)
  // when the data is not a catalog or a table points outside it. The header entry (empty
  // msgid) and untranslated entries are not kept; of a plural entry the singular is.
  bool Load(const std::vector<std::uint8_t>& Data, std::string& Error);

  // The translation of Original, or null when the catalog has none.
  const std::string* Find(std::string_view Original) const;
  std::size_t Count() const { return FEntries.size(); }

 private:
  std::unordered_map<std::string, std::string> FEntries;
};
