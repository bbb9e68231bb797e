// The cost of the inputs that once hung or stalled start-up: colour pairs that change the
// text's length, a settings file of many sections, and theme SVGs near the size limits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SvgDocument.h"
#include "settings/MemIniFile.h"
#include "themes/Theme.h"
#include "themes/ThemeText.h"

namespace {

// One million replacements of a -> bb (a "dark" line that changes the length).
void BM_ReplaceAllGrowing(benchmark::State& State) {
  const std::string Text(1000000, 'a');
  for (auto _ : State) {
    std::string S = Text;
    ReplaceAll(S, "a", "bb");
    benchmark::DoNotOptimize(S);
  }
}
BENCHMARK(BM_ReplaceAllGrowing)->Unit(benchmark::kMillisecond);

// Settings text of N distinct sections, each with one key.
void BM_IniDistinctSections(benchmark::State& State) {
  std::vector<std::string> Lines;
  for (int I = 0; I < State.range(0); ++I) {
    Lines.push_back("[s" + std::to_string(I) + "]");
    Lines.push_back("Key=" + std::to_string(I));
  }
  TMemIniFile Ini("");
  for (auto _ : State) {
    Ini.SetStrings(Lines);
    benchmark::DoNotOptimize(Ini.ReadString("Global", "ShowBattery", ""));
  }
}
BENCHMARK(BM_IniDistinctSections)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond);

TThemeColors Colors(bool) { return {0xFF00FF00, 0xFF0000FF}; }

// Both variants of one SVG: a 900 kB comment with the pair a=bb, and the most elements a
// document may have.
void LoadVariants(benchmark::State& State, const std::string& Svg, const std::string& DarkFile) {
  TBatteryTheme Theme;
  Theme.SetColorSource(Colors);
  const std::string DarkName = std::filesystem::temp_directory_path() / "glowdock-bench-dark";
  std::ofstream(DarkName, std::ios::trunc) << DarkFile;
  Theme.LoadColorPairs(DarkName);
  std::filesystem::remove(DarkName);
  ISVGRoot Normal = NewSVGRoot(), Dark = NewSVGRoot();
  for (auto _ : State) {
    Theme.LoadVariants(Svg, true, 0xFF00FF00, 0xFF0000FF, Normal, Dark);
    benchmark::DoNotOptimize(Dark->Root());
  }
}

const char* Head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">";

void BM_ThemeSvgWithLargeComment(benchmark::State& State) {
  LoadVariants(State, std::string(Head) + "<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/><!--" +
                          std::string(900000, 'a') + "--></svg>", "a=bb\n");
}
BENCHMARK(BM_ThemeSvgWithLargeComment)->Unit(benchmark::kMillisecond);

std::string ManyRects() {
  std::string Svg = Head;
  for (std::size_t I = 0; I + 1 < MaxSVGElements; ++I) Svg += "<rect x=\"1\" y=\"1\" width=\"14\" height=\"14\" fill=\"#ffffff\"/>";
  return Svg + "</svg>";
}

void BM_ThemeSvgMostElements(benchmark::State& State) { LoadVariants(State, ManyRects(), ""); }
BENCHMARK(BM_ThemeSvgMostElements)->Unit(benchmark::kMillisecond);

// One battery-change render of that document at tray size.
void BM_RenderMostElements(benchmark::State& State) {
  TSVGRootVCL Doc;
  Doc.Parse(ManyRects());
  std::vector<std::uint32_t> Pixels(22 * 22);
  for (auto _ : State) benchmark::DoNotOptimize(Doc.Render(Pixels.data(), 22, 22, 22 * 4));
}
BENCHMARK(BM_RenderMostElements)->Unit(benchmark::kMillisecond);

}  // namespace
