// The program's texts in the user's language. The English text is the key: it is what
// Tr gives when the language is English, no catalog was found or the catalog lacks it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogs where it is defined; Tr translates it where it is shown.
#define N_(Text) Text

// The text in the language loaded by LoadTranslation.
std::string Tr(std::string_view English);

// A number as the language writes it. Every language with a catalog writes Western digits,
// and the numbers shown (percentages, hours and minutes) stay below a thousand, so no
// grouping is needed; the language's placing of a number and a sign lives in the patterns.
std::string LocaleNumber(long long N);

// Fills a printf-style pattern: %d and %s take the next argument, %N$d and %N$s argument N
// (so a translation may reorder them), %% is a percent sign. A missing argument gives
// nothing, anything else after % stays as it is.
std::string FormatText(std::string_view Pattern, const std::vector<std::string>& Args);

inline std::string FormatArg(long long N) { return LocaleNumber(N); }
inline std::string FormatArg(std::string_view S) { return std::string(S); }

// The translated pattern filled with the arguments: numbers through LocaleNumber.
template <class... TArgs>
std::string TrFormat(std::string_view Pattern, const TArgs&... Args) {
  return FormatText(Tr(Pattern), {FormatArg(Args)...});
}

// Loads the catalog of the first language of Preferred that has one ("de_DE" tries
// "de_DE", then "de"); an English entry ends the search with English. Catalogs are
// looked up as <folder>/<language>/LC_MESSAGES/glowdock.mo in each of Folders. Returns the
// language loaded, empty for English. A catalog that cannot be read is logged and skipped.
std::string LoadTranslation(const std::vector<std::string>& Preferred, const std::vector<std::string>& Folders);

// Where catalogs are looked for: <executable folder>/locale (portable and development
// builds), <executable folder>/../share/locale (an installed program), then locale/ under
// each system data folder.
std::vector<std::string> TranslationFolders();

// The user's languages (UILanguage::Preferred) in TranslationFolders(); once, at start-up.
void LoadUserTranslation();
