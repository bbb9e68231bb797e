// The languages the user wants the program's texts in, most wanted first.
#pragma once

#include <string>
#include <vector>

namespace UILanguage {

// Locale-style names ("de_DE", "pt_BR", "ja"), without encoding or modifier. Empty when the
// user asked for no language ("C", "POSIX") or for none at all: the texts stay English.
std::vector<std::string> Preferred();

}  // namespace UILanguage
