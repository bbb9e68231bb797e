/*
 * Looks up interface texts in one loaded catalog and fills their placeholders, falling back to the
 * English text whenever no usable translation exists. LoadTranslation picks the catalog and
 * replaces the shared one; Tr reads it, and FormatText then puts arguments into the pattern Tr
 * returned. Until a load succeeds, Tr returns its input.
 */
#include "platform/Translation.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MoCatalog.h"
#include "platform/SpecialFolders.h"
#include "platform/UILanguage.h"

namespace {

// The one catalog in use; null for English.
std::unique_ptr<TMoCatalog>& Current() {
  static std::unique_ptr<TMoCatalog> c;
  return c;
}

constexpr std::size_t MaxCatalogSize = 4 << 20;

// The placeholders of a pattern in order ("d", "s", "2$d"), so that a translation whose
// placeholders differ from the English ones is refused rather than filled wrongly.
std::vector<std::string> Placeholders(std::string_view P) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < P.size(); ++i) {
    if (P[i] != '%') continue;
    std::size_t j = i + 1;
    // "%%" is a literal percent sign and takes no argument, so both characters are skipped.
    if (P[j] == '%') {
      i = j;
      continue;
    }
    while (j < P.size() && (std::isdigit(static_cast<unsigned char>(P[j])) || P[j] == '$')) ++j;
    if (j < P.size()) out.emplace_back(P.substr(i + 1, j - i));
    i = j;
  }
  return out;
}

// Unnumbered placeholders in order, numbered ones by number: the conversions each
// argument gets, which a translation must keep.
std::vector<char> Conversions(std::string_view P) {
  std::vector<char> out;
  std::size_t next = 0;
  for (const std::string& ph : Placeholders(P)) {
    std::size_t index = next++;
    const std::size_t dollar = ph.find('$');
    // Numbers count from 1. "%2$s of %1$d" gives {d, s}, the same as "%d of %s", so a translation
    // may reorder its arguments. An argument that is passed over leaves a 0, which makes the lists
    // differ.
    if (dollar != std::string::npos) index = std::size_t(std::atoi(ph.c_str())) - 1;
    // Keeps a huge number in a catalog from growing the list. Number 0 wraps around to a very
    // large index and ends here too.
    if (index >= 16) return {'?'};
    if (out.size() <= index) out.resize(index + 1, 0);
    out[index] = ph.back();
  }
  return out;
}

}  // namespace

std::string Tr(std::string_view English) {
  if (const auto& c = Current()) {
    if (const std::string* t = c->Find(English)) {
      // A mismatch falls back to English, since the caller supplies arguments for the English
      // pattern.
      if (Conversions(*t) == Conversions(English)) return *t;
    }
  }
  return std::string(English);
}

std::string LocaleNumber(long long N) { return std::to_string(N); }

std::string FormatText(std::string_view Pattern, const std::vector<std::string>& Args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < Pattern.size(); ++i) {
    if (Pattern[i] != '%' || i + 1 == Pattern.size()) {
      out += Pattern[i];
      continue;
    }
    if (Pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1, number = 0;
    // Reading stops once the number reaches 1000, so a long run of digits cannot overflow.
    while (j < Pattern.size() && std::isdigit(static_cast<unsigned char>(Pattern[j])) && number < 1000)
      number = number * 10 + std::size_t(Pattern[j++] - '0');
    std::size_t index = next;
    if (j > i + 1) {
      if (j >= Pattern.size() || Pattern[j] != '$' || number == 0) {
        // Text that is no placeholder stays as written: only the percent sign is copied here, and
        // the loop carries on with the character after it.
        out += Pattern[i];
        continue;
      }
      index = number - 1;
      ++j;
    }
    if (j >= Pattern.size() || (Pattern[j] != 'd' && Pattern[j] != 's')) {
      out += Pattern[i];
      continue;
    }
    if (index == next) ++next;
    // A placeholder without a matching argument vanishes from the output.
    if (index < Args.size()) out += Args[index];
    i = j;
  }
  return out;
}

std::string LoadTranslation(const std::vector<std::string>& Preferred, const std::vector<std::string>& Folders) {
  // Cleared first, so each return without a new catalog leaves the program in English.
  Current().reset();
  for (const std::string& lang : Preferred) {
    // English needs no catalog, and reaching it ends the search: with de_AT, en, fr, French is not
    // tried.
    if (lang == "en" || lang.rfind("en_", 0) == 0) return {};
    std::vector<std::string> names{lang};
    const std::size_t region = lang.find('_');
    // The region's own catalog goes first: for pt_BR, "pt_BR" is sought in all folders before
    // "pt".
    if (region != std::string::npos) names.push_back(lang.substr(0, region));
    for (const std::string& name : names) {
      for (const std::string& folder : Folders) {
        const std::string file = folder + "/" + name + "/LC_MESSAGES/glowdock.mo";
        if (!FileSystem::FileExists(file)) continue;
        std::vector<std::uint8_t> data;
        std::string error;
        auto catalog = std::make_unique<TMoCatalog>();
        if (!FileSystem::ReadWholeFile(file, data, error, MaxCatalogSize) || !catalog->Load(data, error)) {
          LogWarning("translation %s not used: %s", file.c_str(), error.c_str());
          // An unusable catalog is logged and the search moves on to the next folder.
          continue;
        }
        Current() = std::move(catalog);
        return name;
      }
    }
  }
  return {};
}

std::vector<std::string> TranslationFolders() {
  const std::string exe = SpecialFolders::ExecutableFolder();
  // Folders placed relative to the executable come before the system's, so a program's own
  // catalogs win over installed ones.
  std::vector<std::string> out{exe + "/locale", exe + "/../share/locale"};
  for (const std::string& d : SpecialFolders::DataDirs()) out.push_back(d + "/locale");
  return out;
}

void LoadUserTranslation() { LoadTranslation(UILanguage::Preferred(), TranslationFolders()); }
