// Files compiled into the program, found by name and type ("NORMAL", "RCDATA").
#pragma once

#include <cstddef>
#include <string_view>

struct TResourceEntry {
  const char* Name;
  const char* Type;
  const unsigned char* Data;
  std::size_t Size;
};

// The bytes of a resource; empty (data() == nullptr) when there is none.
// Names and types compare exactly.
std::string_view FindResource(std::string_view Name, std::string_view Type);
