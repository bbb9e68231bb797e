// The POSIX locale variables read as a list of languages.
#pragma once

#include <string>
#include <vector>

// The languages named by LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and LANG, as
// the C library reads them: LC_ALL overrides LC_MESSAGES, which overrides LANG; LANGUAGE
// comes first unless the locale is exactly "C" or "POSIX" (then every text stays English). A null
// pointer stands for an unset variable.
std::vector<std::string> LanguagesFromEnvironment(const char* Language, const char* LcAll, const char* LcMessages,
                                                  const char* Lang);
