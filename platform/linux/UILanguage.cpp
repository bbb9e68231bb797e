#include "platform/UILanguage.h"

#include <cstdlib>

#include "platform/linux/LocaleEnvironment.h"

namespace {

bool IsSet(const char* V) { return V && *V; }

// "de_DE.UTF-8@euro" -> "de_DE"
std::string LocaleName(std::string V) {
  const std::size_t cut = V.find_first_of(".@");
  if (cut != std::string::npos) V.resize(cut);
  return V;
}

bool IsPlainLocale(const std::string& V) { return V == "C" || V == "POSIX"; }

}  // namespace

std::vector<std::string> LanguagesFromEnvironment(const char* Language, const char* LcAll, const char* LcMessages,
                                                  const char* Lang) {
  const char* locale = IsSet(LcAll) ? LcAll : IsSet(LcMessages) ? LcMessages : IsSet(Lang) ? Lang : nullptr;
  // The C library ignores LANGUAGE in the plain "C" locale (not in "C.UTF-8"); an unset locale
  // is not "C" here, so that a session that sets only LANGUAGE still gets its language.
  if (locale && IsPlainLocale(locale)) return {};
  std::string base = locale ? LocaleName(locale) : std::string();
  if (IsPlainLocale(base)) base.clear();
  std::vector<std::string> out;
  if (IsSet(Language)) {
    const std::string list = Language;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string name = LocaleName(list.substr(start, end - start));
      if (!name.empty() && !IsPlainLocale(name)) out.push_back(name);
      start = end + 1;
    }
  }
  if (!base.empty()) out.push_back(base);
  return out;
}

namespace UILanguage {

std::vector<std::string> Preferred() {
  return LanguagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                  std::getenv("LANG"));
}

}  // namespace UILanguage
