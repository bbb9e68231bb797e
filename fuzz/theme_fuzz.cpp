// Feeds a theme's "dark" file and SVG text to the theme loader: the input is the "dark"
// file, a zero byte, then the SVG (without a zero byte, all of it is the SVG). Both
// variants are built and, when they parse, drawn as the tray draws them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SvgDocument.h"
#include "themes/Theme.h"

namespace {

std::string DarkFile() {
  static const std::string Name = [] {
    std::string Folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/glowdock-fuzz-") +
                         std::to_string(getpid());
    mkdir(Folder.c_str(), 0700);
    return Folder + "/dark";
  }();
  return Name;
}

TThemeColors FixedColors(bool) { return {0xFF336699, 0xFF996633}; }

void Draw(const ISVGRoot& Doc) {
  if (!Doc->Root()) __builtin_trap();  // a document that parsed has its svg root
  std::vector<std::uint32_t> Pixels(16 * 16);
  Doc->Render(Pixels.data(), 16, 16, 16 * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const char* Text = reinterpret_cast<const char*>(Data);
  const void* Zero = std::memchr(Data, 0, Size);
  const std::size_t DarkSize = Zero ? static_cast<const std::uint8_t*>(Zero) - Data : 0;
  const std::string Svg(Zero ? Text + DarkSize + 1 : Text, Zero ? Size - DarkSize - 1 : Size);
  std::ofstream(DarkFile(), std::ios::binary | std::ios::trunc).write(Text, static_cast<std::streamsize>(DarkSize));

  TBatteryTheme Theme;
  Theme.SetColorSource(FixedColors);
  ISVGRoot Normal = NewSVGRoot(), Dark = NewSVGRoot();
  try {
    Theme.LoadColorPairs(DarkFile());
    Theme.LoadVariants(Svg, true, 0xFF336699, 0xFF996633, Normal, Dark);
  } catch (const std::exception&) {
    return 0;  // refused as the program refuses it: the built-in theme takes its place
  }
  Draw(Normal);
  Draw(Dark);
  return 0;
}
