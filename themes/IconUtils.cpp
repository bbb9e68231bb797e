/*
 * Turns a theme's SVG document and a battery percentage or three lock-key states into a
 * straight-alpha bitmap or an ICO stream. The render functions edit elements found by id,
 * RenderDocument draws premultiplied pixels into a shared buffer, and BitmapToGPBitmap converts
 * them; previews stop there, while icons go on through MakeIconStream. The caller's document is
 * changed on the way: bar geometry is put back, but the percent text, the visibilities and the
 * root's size stay as last set.
 */
#include "themes/IconUtils.h"

#include <cmath>
#include <vector>

#include "imaging/IcoIO.h"
#include "imaging/KxIcon.h"
#include "platform/Dpi.h"

namespace {

// The render target, reused between renders (they never overlap: one thread).
std::vector<std::uint32_t>& RenderBuffer(int W, int H) {
  // Keeps its memory between calls, and resize does not clear old pixels, so blanking the canvas
  // is left to Doc.Render. A later, larger request may move the data, so the reference is good for
  // one render only.
  static std::vector<std::uint32_t> Buffer;
  Buffer.resize(std::size_t(W) * H);
  return Buffer;
}

// Renders the prepared document; null without a root element.
std::unique_ptr<TArgbBitmap> RenderDocument(TSVGRootVCL& Doc, int W, int H) {
  ISVG Root = Doc.Root();
  if (!Root || W <= 0 || H <= 0) return nullptr;
  // Must come before the size becomes 100 %: the view box takes the theme's own width and height,
  // which are lost afterwards. On the next render the box is already defined and is left alone.
  if (IsUndefined(Root.ViewBox())) {
    // Rounds through single precision, so 0.1 becomes about 0.100000001.
    auto Single = [](const TSVGDimension& D) { return double(float(D.Value)); };
    Root.SetViewBox({Single(Root.X()), Single(Root.Y()), Single(Root.Width()), Single(Root.Height())});
  }
  Root.SetWidth({100, dimPerc});
  Root.SetHeight({100, dimPerc});
  std::vector<std::uint32_t>& Pixels = RenderBuffer(W, H);
  Doc.Render(Pixels.data(), W, H, W * 4);
  auto Bitmap = std::make_unique<TArgbBitmap>(W, H);
  TIconCreator::BitmapToGPBitmap(Pixels.data(), W * 4, *Bitmap);
  return Bitmap;
}

void SetVisibility(TSVGRootVCL& Doc, const char* Id, bool Visible) {
  // A theme may leave out any of these ids; the state is then simply not shown.
  ISVGElement E = Doc.FindElement(Id);
  if (E) E.SetAttribute("visibility", Visible ? "visible" : "hidden");
}

}  // namespace

TDpiQuery TIconCreator::DpiQuery = PrimaryMonitorPixelsPerInch;

int TIconCreator::PixelsPerInch() const {
  if (FPixelsPerInch > 0) return FPixelsPerInch;
  int Dpi = DpiQuery ? DpiQuery() : 0;
  return Dpi > 0 ? Dpi : 96;
}

std::unique_ptr<TArgbBitmap> TIconCreator::RenderBatteryBitmap(const ISVGRoot& SvgImage, int Width, int Height,
                                                               int Percent) {
  TSVGRootVCL& Doc = *SvgImage;
  if (ISVGElement Text = Doc.FindElement("percent")) Text.SetText(std::to_string(Percent));

  ISVGRect BarH = Doc.FindRect("barH");
  TSVGDimension W0;
  if (BarH) {
    // W0 has to be the theme's full width. If the bar were not restored after each render, 50 %
    // drawn twice would leave a quarter. Percent is used as given, without a clamp.
    W0 = BarH.Width();
    BarH.SetWidth({W0.Value * Percent / 100.0, W0.DimType});
  }
  ISVGRect BarV = Doc.FindRect("barV");
  TSVGDimension H0, Y0;
  if (BarV) {
    H0 = BarV.Height();
    Y0 = BarV.Y();
    BarV.SetHeight({H0.Value * Percent / 100.0, H0.DimType});
    // Reads the height back so that Y fits what the element now holds. The bar shrinks towards its
    // bottom edge: with Y 5, height 20 and 25 %, the height is 5 and Y is 5 + 15 = 20, so the
    // bottom stays at 25.
    TSVGDimension H1 = BarV.Height();
    BarV.SetY({Y0.Value + (H0.Value - H1.Value), Y0.DimType});
  }

  // The theme's geometry comes back whether or not the render succeeds.
  auto Restore = [&] {
    if (BarH) BarH.SetWidth(W0);
    if (BarV) {
      BarV.SetHeight(H0);
      BarV.SetY(Y0);
    }
  };
  std::unique_ptr<TArgbBitmap> Bitmap;
  try {
    Bitmap = RenderDocument(Doc, Width, Height);
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
  return Bitmap;
}

std::unique_ptr<TArgbBitmap> TIconCreator::RenderToggleBitmap(const ISVGRoot& SvgImage, int Width, int Height,
                                                              bool Caps, bool Num, bool Scroll) {
  TSVGRootVCL& Doc = *SvgImage;
  // Both halves of each pair are set on every call, so nothing from an earlier state shows through
  // and no restore is needed.
  SetVisibility(Doc, "capsOn", Caps);
  SetVisibility(Doc, "capsOff", !Caps);
  SetVisibility(Doc, "numOn", Num);
  SetVisibility(Doc, "numOff", !Num);
  SetVisibility(Doc, "scrollOn", Scroll);
  SetVisibility(Doc, "scrollOff", !Scroll);
  return RenderDocument(Doc, Width, Height);
}

void TIconCreator::BitmapToGPBitmap(const std::uint32_t* Pixels, int Stride, TArgbBitmap& Bitmap) {
  for (int Y = 0; Y < Bitmap.Height(); ++Y) {
    // Stride counts bytes, so the row offset is taken on a byte pointer.
    const std::uint32_t* Src =
        reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(Pixels) + std::size_t(Y) * Stride);
    TRGBQuad* Dst = Bitmap.Scanline(Y);
    for (int X = 0; X < Bitmap.Width(); ++X) {
      std::uint32_t P = Src[X];
      std::uint8_t A = P >> 24;
      auto Straight = [A](std::uint8_t C) -> std::uint8_t {
        // Avoids dividing by zero. A colour of 0, the normal case at alpha 0, stays 0; others
        // wrap, so 2 gives 510, stored as 254.
        if (A == 0) return std::uint8_t(C * 255);
        // With alpha 128, a colour of 64 gives 127.5 and rounds to 128. A colour above its alpha
        // would pass 255 and is capped.
        double V = std::nearbyint(double(C) / A * 255.0);  // ties to even
        return std::uint8_t(V > 255 ? 255 : V);
      };
      Dst[X] = {Straight(std::uint8_t(P)), Straight(std::uint8_t(P >> 8)), Straight(std::uint8_t(P >> 16)), A};
    }
  }
}

void TIconCreator::AddBitmapToIcon(TKxIcon& Icon, const TArgbBitmap& Bitmap, int BitCount) {
  // A negative index means no entry was added, so the icon is left as it was.
  int Index = Icon.InsertNewImage(Bitmap.Width(), Bitmap.Height(), BitCount);
  if (Index < 0) return;
  // Source over a fully transparent entry of the same size is a plain copy.
  Icon.Images(Index)->Bitmap() = Bitmap;
  Icon.BitCount(BitCount, BitCount == 1 || BitCount == 4 ? 1 : 0);
}

std::unique_ptr<TMemoryStream> TIconCreator::MakeIconStream(std::unique_ptr<TArgbBitmap> Bitmap, int Size) {
  auto Stream = std::make_unique<TMemoryStream>();
  TKxIcon Icon;
  // A document without a root still gives a loadable (transparent) icon.
  if (!Bitmap) Bitmap = std::make_unique<TArgbBitmap>(Size, Size);
  AddBitmapToIcon(Icon, *Bitmap, 32);
  TIcoIO Writer(false);
  Writer.SaveToStream(Icon, *Stream);
  return Stream;
}

std::unique_ptr<TMemoryStream> TIconCreator::GetIconStream(const ISVGRoot& SvgImage, int Percent) {
  // The division truncates: 120 DPI gives 20 pixels, 100 DPI gives 16. The same S goes to
  // MakeIconStream so that the blank fallback has the size the render would have had.
  int S = IconSizeFor(PixelsPerInch());
  return MakeIconStream(RenderBatteryBitmap(SvgImage, S, S, Percent), S);
}

std::unique_ptr<TMemoryStream> TIconCreator::GetIconStream(const ISVGRoot& SvgImage, bool Caps, bool Num,
                                                           bool Scroll) {
  int S = IconSizeFor(PixelsPerInch());
  return MakeIconStream(RenderToggleBitmap(SvgImage, S, S, Caps, Num, Scroll), S);
}

std::unique_ptr<TArgbBitmap> TIconCreator::GetIconPreview(const ISVGRoot& SvgImage, int Percent, int Dpi) {
  // A positive Dpi applies to this call only and leaves the stored setting alone.
  int S = IconSizeFor(Dpi > 0 ? Dpi : PixelsPerInch());
  return RenderBatteryBitmap(SvgImage, S, S, Percent);
}

std::unique_ptr<TArgbBitmap> TIconCreator::GetIconPreview(const ISVGRoot& SvgImage, bool Caps, bool Num, bool Scroll,
                                                          int Dpi) {
  int S = IconSizeFor(Dpi > 0 ? Dpi : PixelsPerInch());
  return RenderToggleBitmap(SvgImage, S, S, Caps, Num, Scroll);
}
