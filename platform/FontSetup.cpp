#include "platform/FontSetup.h"

#include <fontconfig/fontconfig.h>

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

// Loads the configuration and the font caches and resolves the theme text's families once.
void WarmUp() {
  if (!FcInit()) return;
  FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Segoe UI,Nimbus Sans Narrow,sans-serif"));
  if (!Pattern) return;
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result;
  if (FcFontSet* Set = FcFontSort(nullptr, Pattern, FcFalse, nullptr, &Result)) FcFontSetDestroy(Set);
  FcPatternDestroy(Pattern);
}

}  // namespace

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
}
