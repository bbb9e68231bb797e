/*
 * Searches a table linearly until an entry with a null Name, which must therefore close it.
 */
#include "resources/Resources.h"

extern const TResourceEntry ResourceTable[];

std::string_view FindResource(std::string_view Name, std::string_view Type) {
  // The first match wins; the view points into the table's data, nothing is copied.
  for (const TResourceEntry* E = ResourceTable; E->Name; ++E)
    if (Name == E->Name && Type == E->Type) return {reinterpret_cast<const char*>(E->Data), E->Size};
  return {};
}
