// One render of each shipped battery and lock-key document at 16, 24 and 32 px, by the
// built-in renderer and by the system's SVG library, as the composer draws a state (the
// state written into the document, then drawn). Compare the "own" and "system" lines of
// one document and size; run with --benchmark_repetitions=9 for medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SvgRenderer.h"
#include "themes/IconUtils.h"
#include "themes/svg/SvgRender.h"


namespace fs = std::filesystem;

namespace {

void Render(benchmark::State& State, std::string Text, bool Battery, bool Own, int Size) {
  ISVGRoot Doc = NewSVGRoot();
  Doc->SetRenderer(Own ? NewOwnSvgRenderer() : NewSystemSvgRenderer());
  Doc->Parse(Text);
  for (auto _ : State) {
    auto B = Battery ? TIconCreator::RenderBatteryBitmap(Doc, Size, Size, 50)
                     : TIconCreator::RenderToggleBitmap(Doc, Size, Size, true, false, true);
    benchmark::DoNotOptimize(B);
  }
}

int Register() {
  fs::path Root = fs::path(GLOWDOCK_SOURCE_DIR) / "Themes";
  std::vector<fs::path> Files;
  for (const auto& E : fs::recursive_directory_iterator(Root))
    if (E.path().extension() == ".svg") Files.push_back(E.path());
  std::sort(Files.begin(), Files.end());
  for (const fs::path& F : Files) {
    std::ifstream In(F, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    bool Battery = F.parent_path().parent_path().filename() == "Battery";
    std::string Name = fs::relative(F, Root).string();
    for (int Size : {16, 24, 32})
      for (bool Own : {true, false})
        benchmark::RegisterBenchmark((Name + "/" + std::to_string(Size) + (Own ? "/own" : "/system")).c_str(), Render,
                                     S.str(), Battery, Own, Size)
            ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}

const int Registered = Register();

}  // namespace
