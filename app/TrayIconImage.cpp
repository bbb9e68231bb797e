/*
 * Turns pictures into the tray's pixmaps of packed ARGB values. One path reads the entries of an
 * ICO stream, the other draws the program's own SVG icon, and both end in PixmapFromBitmap, which
 * copies the pixels so that the result outlives its source. Failure shows as an empty list or an
 * empty pixmap, not as an exception raised here.
 */
#include "app/TrayIconImage.h"

#include "imaging/IcoIO.h"
#include "imaging/KxIcon.h"
#include "imaging/KxImage.h"
#include "platform/SvgDocument.h"
#include "themes/IconUtils.h"

TTrayPixmap PixmapFromBitmap(const TArgbBitmap& Bitmap) {
  TTrayPixmap p;
  p.Width = Bitmap.Width();
  p.Height = Bitmap.Height();
  p.Pixels.resize(Bitmap.PixelCount());
  for (std::size_t i = 0; i < Bitmap.PixelCount(); ++i) p.Pixels[i] = ARGBFromQuad(Bitmap.Bits()[i]);
  return p;
}

std::vector<TTrayPixmap> PixmapsFromIcoStream(TStream& Stream) {
  // A stream just written stands at its end, so reading from there would find nothing.
  Stream.SetPosition(0);
  TKxIcon icon;
  TIcoIO io;
  std::vector<TTrayPixmap> out;
  if (!io.LoadFromStream(Stream, icon)) return out;
  for (int i = 0; i < icon.ImageCount(); ++i)
    if (const Icon::TKxImage* img = icon.Images(i)) out.push_back(PixmapFromBitmap(img->Bitmap()));
  return out;
}

namespace {

// A battery with a glowing charge bar: the icon of the program itself, shown by the
// fallback tray icon.
constexpr const char* kAppIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="1" y="4" width="12.5" height="8" rx="1.6" fill="#1f2a36" stroke="#e8f1f8" stroke-width="1"/>
<rect x="13.5" y="6.3" width="1.6" height="3.4" rx="0.6" fill="#e8f1f8"/>
<rect x="2.6" y="5.6" width="7.4" height="4.8" rx="0.8" fill="#35c46a"/>
</svg>)";

}  // namespace

TTrayPixmap ApplicationIconPixmap(int Size) {
  // Parsed on the first call and kept, so later sizes reuse one document.
  static const ISVGRoot doc = [] {
    ISVGRoot d = NewSVGRoot();
    d->Parse(kAppIconSvg);
    return d;
  }();
  auto bmp = TIconCreator::RenderBatteryBitmap(doc, Size, Size, 100);
  return bmp ? PixmapFromBitmap(*bmp) : TTrayPixmap{};
}
