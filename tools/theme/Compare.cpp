/*
 * Parses one SVG text twice, once for each renderer, draws both into equal pixel buffers and
 * measures how far they differ channel by channel. The system picture is made first and serves as
 * the reference, also for deciding whether the drawing is blank. A parse error ends the comparison
 * early, with Parsed still false and the message in Error. The optional picture is built from the
 * same buffers afterwards.
 */
#include "Compare.h"

#include <algorithm>
#include <cstdlib>

#include "platform/SvgRenderer.h"
#include "themes/IconUtils.h"
#include "themes/svg/SvgRender.h"

void FitToTarget(TSVGRootVCL& Doc) {
  ISVG Root = Doc.Root();
  if (!Root) return;
  // Must run before the sizes are overwritten below, since it reads them: a 32 x 16 document
  // without a viewBox gets 0 0 32 16. Percentages and sizes of zero give no usable box.
  if (IsUndefined(Root.ViewBox()) && Root.Width().DimType != dimPerc && Root.Height().DimType != dimPerc &&
      Root.Width().Value > 0 && Root.Height().Value > 0)
    Root.SetViewBox({0, 0, Root.Width().Value, Root.Height().Value});
  Root.SetWidth({100, dimPerc});
  Root.SetHeight({100, dimPerc});
}

namespace {

bool Draw(const std::string& Text, int Size, bool Own, std::vector<std::uint32_t>& Px, std::string& Error,
          std::vector<std::string>* Unsupported) {
  TSVGRootVCL Doc;
  Doc.SetRenderer(Own ? NewOwnSvgRenderer() : NewSystemSvgRenderer());
  try {
    Doc.Parse(Text);
  } catch (const ESVGParseError& E) {
    Error = E.what();
    return false;
  }
  if (Unsupported) *Unsupported = SvgUnsupportedFeatures(Doc);
  FitToTarget(Doc);
  // Starts fully transparent; the Blank test relies on untouched pixels being 0.
  Px.assign(std::size_t(Size) * Size, 0);
  Doc.Render(Px.data(), Size, Size, Size * 4);
  return true;
}

}  // namespace

TEngineComparison CompareEngines(const std::string& Text, int Size, TArgbBitmap* Picture) {
  TEngineComparison R;
  std::vector<std::uint32_t> Own, System;
  if (!Draw(Text, Size, false, System, R.Error, nullptr) || !Draw(Text, Size, true, Own, R.Error, &R.Unsupported))
    return R;
  R.Parsed = true;
  R.Blank = std::all_of(System.begin(), System.end(), [](std::uint32_t P) { return P == 0; });
  std::vector<std::uint32_t> Diff(Own.size());
  for (std::size_t I = 0; I < Own.size(); ++I) {
    int Worst = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
      Worst = std::max(Worst, std::abs(int((Own[I] >> Shift) & 0xFF) - int((System[I] >> Shift) & 0xFF)));
    R.MaxDifference = std::max(R.MaxDifference, Worst);
    if (Worst > 16) ++R.Differing;
    // Four times the worst channel difference as an opaque grey: 16 shows as 64, and 64 or more as
    // white.
    std::uint32_t D = std::uint32_t(std::min(255, Worst * 4));
    Diff[I] = 0xFF000000u | (D << 16) | (D << 8) | D;
  }
  if (Picture) {
    // Three panels on a mid grey, so that white and black shapes both show.
    const int Gap = 4, W = Size * 3 + Gap * 4, H = Size + Gap * 2;
    *Picture = TArgbBitmap(W, H);
    Picture->Clear(0xFF808080);
    TArgbBitmap Panel(Size, Size);
    const std::vector<std::uint32_t>* Panels[] = {&Own, &System, &Diff};
    for (int K = 0; K < 3; ++K) {
      TIconCreator::BitmapToGPBitmap(Panels[K]->data(), Size * 4, Panel);
      for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
          TARGB C = Panel.Pixel(X, Y);
          unsigned A = C >> 24;
          // Blends over grey 0x80 by alpha: 0 leaves 128, 255 leaves the icon's own channel.
          auto Mix = [&](int Shift) { return (((C >> Shift) & 0xFF) * A + 0x80 * (255 - A)) / 255; };
          Picture->SetPixel(Gap + K * (Size + Gap) + X, Gap + Y,
                            0xFF000000u | (Mix(16) << 16) | (Mix(8) << 8) | Mix(0));
        }
    }
  }
  return R;
}
