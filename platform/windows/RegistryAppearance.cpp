/*
 * Answers questions about theme, accent color and desktop background from the registry below the
 * root key it was given. Each query opens its key anew, so it sees the current values and keeps no
 * handle open between calls. Both scheme queries share Scheme, and SetColorScheme writes the two
 * values they read. Colors leave here as opaque ARGB, whatever order the registry holds them in.
 */
#include "platform/windows/RegistryAppearance.h"

#include <charconv>
#include <vector>

#include "platform/SpecialFolders.h"
#include "platform/windows/RegistryKey.h"
#include "platform/windows/WideText.h"

namespace {

const wchar_t* const PersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t* const DwmKey = L"Software\\Microsoft\\Windows\\DWM";
const wchar_t* const DesktopKey = L"Control Panel\\Desktop";
const wchar_t* const ColorsKey = L"Control Panel\\Colors";

// "R G B", split at every blank: exactly three decimal numbers, each taken modulo 256.
std::optional<std::uint32_t> ParseBackground(const std::string& Text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = Text.find(' ', start);
    // For the last part blank is npos, and substr cuts the oversized length to what is left. Two
    // blanks in a row give an empty part, which is refused below.
    parts.push_back(Text.substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  std::uint32_t color = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const std::string& p = parts[std::size_t(i)];
    long long n = 0;
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
    // The end check refuses trailing characters, as in "12x".
    if (p.empty() || ec != std::errc() || end != p.data() + p.size()) return std::nullopt;
    // The second modulo brings negatives into range: -1 becomes 255, 300 becomes 44. Red lands in
    // bits 16 to 23, so "45 125 154" gives 0xFF2D7D9A.
    color |= std::uint32_t(((n % 256) + 256) % 256) << (16 - 8 * i);
  }
  return color;
}

}  // namespace

TRegistryAppearanceSource::TRegistryAppearanceSource(HKEY Root, std::string AppData)
    : FRoot(Root), FAppData(AppData.empty() ? SpecialFolders::AppData() : std::move(AppData)) {}

TColorScheme TRegistryAppearanceSource::Scheme(const wchar_t* Name) {
  const TRegistryKey key = TRegistryKey::Open(FRoot, PersonalizeKey, KEY_READ);
  // A missing key reads as 0 (dark); a missing value leaves the choice to the caller.
  if (!key.Ok()) return TColorScheme::csDark;
  const std::optional<std::uint32_t> value = key.ReadDword(Name);
  if (!value) return TColorScheme::csNoPreference;
  // Any number other than 1 counts as dark.
  return *value == 1 ? TColorScheme::csLight : TColorScheme::csDark;
}

TColorScheme TRegistryAppearanceSource::SystemColorScheme() { return Scheme(L"SystemUsesLightTheme"); }

TColorScheme TRegistryAppearanceSource::AppsColorScheme() { return Scheme(L"AppsUseLightTheme"); }

bool TRegistryAppearanceSource::SetColorScheme(TColorScheme Scheme) {
  if (Scheme == TColorScheme::csNoPreference) return false;
  const TRegistryKey key = TRegistryKey::Open(FRoot, PersonalizeKey, KEY_SET_VALUE);
  const std::uint32_t light = Scheme == TColorScheme::csLight ? 1 : 0;
  // Stops at the first failure, so false can also mean that the system value was written and the
  // apps value was not.
  return key.Ok() && key.WriteDword(L"SystemUsesLightTheme", light) && key.WriteDword(L"AppsUseLightTheme", light);
}

bool TRegistryAppearanceSource::TransparencyEnabled() {
  // An unset value does not equal 1, so a missing setting reads as off.
  return TRegistryKey::Open(FRoot, PersonalizeKey, KEY_READ).ReadDword(L"EnableTransparency") == 1u;
}

std::optional<std::uint32_t> TRegistryAppearanceSource::AccentColor() {
  const std::optional<std::uint32_t> abgr = TRegistryKey::Open(FRoot, DwmKey, KEY_READ).ReadDword(L"AccentColor");
  if (!abgr) return std::nullopt;
  // The stored value has red in the lowest byte: 0xFF9A7D2D becomes 0xFF2D7D9A. Its own top byte
  // is dropped and the result is made opaque.
  const std::uint32_t r = *abgr & 0xFF, g = (*abgr >> 8) & 0xFF, b = (*abgr >> 16) & 0xFF;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

bool TRegistryAppearanceSource::AutoColorization() {
  const std::optional<std::uint32_t> value =
      TRegistryKey::Open(FRoot, DesktopKey, KEY_READ).ReadDword(L"AutoColorization");
  return value.value_or(0) != 0;
}

std::optional<TDesktopBackground> TRegistryAppearanceSource::DesktopBackground() {
  TDesktopBackground background;
  const std::optional<std::wstring> wallpaper =
      TRegistryKey::Open(FRoot, DesktopKey, KEY_READ).ReadString(L"WallPaper");
  // The value only tells whether a picture is set. The path returned is that of the transcoded
  // copy in the user's application data, not the one in the registry.
  if (wallpaper && !wallpaper->empty()) {
    background.PictureFile = FAppData + "\\Microsoft\\Windows\\Themes\\TranscodedWallpaper";
    return background;
  }
  const std::optional<std::wstring> colors = TRegistryKey::Open(FRoot, ColorsKey, KEY_READ).ReadString(L"Background");
  // The default color stands in only for a missing value; text that cannot be parsed leaves the
  // color unset.
  background.SolidColor = ParseBackground(colors ? WideToUtf8(*colors) : std::string("45 125 154"));
  return background;
}
