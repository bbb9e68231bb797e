// Feeds any text to the built-in SVG renderer: parsed as a document and, when it parses,
// drawn at two sizes (the first byte picks how the root's size is treated). Nothing it
// holds may crash, hang or read outside the pixels.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/SvgDocument.h"
#include "themes/svg/SvgRender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 1) return 0;
  const bool Fill = Data[0] & 1;
  std::string_view Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  TSVGRootVCL Doc;
  Doc.SetRenderer(NewOwnSvgRenderer());
  try {
    Doc.Parse(Text);
  } catch (const ESVGParseError&) {
    return 0;
  }
  SvgUnsupportedFeatures(Doc);
  if (Fill) {
    Doc.Root().SetWidth({100, dimPerc});
    Doc.Root().SetHeight({100, dimPerc});
  }
  for (int S : {16, 37}) {
    std::vector<std::uint32_t> Pixels(std::size_t(S) * S);
    Doc.Render(Pixels.data(), S, S, S * 4);
  }
  return 0;
}
