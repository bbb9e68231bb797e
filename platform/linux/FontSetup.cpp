#include "platform/FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <thread>

namespace {

std::thread& WarmUpThread() {
  static std::thread Thread;
  return Thread;
}

bool& Started() {
  static bool Flag = false;
  return Flag;
}

// Pango draws no Type 1 fonts, and where a family is installed both as Type 1 and as
// OpenType, a font sort may keep only the Type 1 copy, losing the family altogether
// (the narrow face of the theme text is such a family). The process's configuration
// therefore leaves Type 1 files out.
const char* RejectType1 = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <selectfont><rejectfont><pattern>
    <patelt name="fontformat"><string>Type 1</string></patelt>
  </pattern></rejectfont></selectfont>
</fontconfig>)";

void InstallConfig() {
  FcConfig* Config = FcInitLoadConfig();
  if (!Config) return;
  if (!FcConfigParseAndLoadFromMemory(Config, reinterpret_cast<const FcChar8*>(RejectType1), FcFalse) ||
      !FcConfigBuildFonts(Config) || !FcConfigSetCurrent(Config)) {
    FcConfigDestroy(Config);
    return;
  }
  FcConfigDestroy(Config);  // the current configuration holds its own reference
}

std::once_flag& ConfigOnce() {
  static std::once_flag Flag;
  return Flag;
}

// Loads the configuration and the font caches and resolves the theme text's families once.
void WarmUp() {
  std::call_once(ConfigOnce(), InstallConfig);
  FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Segoe UI,Nimbus Sans Narrow,sans-serif"));
  if (!Pattern) return;
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result;
  if (FcFontSet* Set = FcFontSort(nullptr, Pattern, FcFalse, nullptr, &Result)) FcFontSetDestroy(Set);
  FcPatternDestroy(Pattern);
}

}  // namespace

void EnsureFontSetup() {
  std::call_once(ConfigOnce(), InstallConfig);
  // Text is drawn through the thread's default Pango font map, which may have been
  // made (by other text of the program) before the configuration was in place: the
  // next one is made afresh and so takes the configuration. Maps in use stay valid.
  static thread_local bool Fresh = false;
  if (Fresh) return;
  Fresh = true;
  pango_cairo_font_map_set_default(nullptr);
}

void StartFontWarmUp() {
  if (Started()) return;
  Started() = true;
  try {
    WarmUpThread() = std::thread(WarmUp);
  } catch (const std::system_error&) {
    // No thread to spare: the first drawing loads the fonts itself.
  }
}

void WaitFontWarmUp() {
  if (WarmUpThread().joinable()) WarmUpThread().join();
  EnsureFontSetup();
}
