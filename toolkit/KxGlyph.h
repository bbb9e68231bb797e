// The picture of a control or item: an image type, a source and options, from
// which one image drawer is built.
#pragma once

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Types.h"
#include "toolkit/KxImageDrawer.h"
#include "toolkit/KxTypes.h"

class TKxGlyph : public TObject {
public:
  TKxGlyph() = default;
  TKxImageType ImageType() const { return FImageType; }
  void SetImageType(TKxImageType Value);      // rebuilds the drawer
  const std::string& ImageSource() const { return FImageSource; }
  void SetImageSource(const std::string& Value);  // rebuilds the drawer; may throw EResNotFound
  const std::string& ImageOptions() const { return FImageOptions; }
  void SetImageOptions(const std::string& Value);  // passed to the drawer, not rebuilt
  void Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi);
  bool IsValid() const;
  TKxImageDrawer* ImageDrawer() const { return FImageDrawer.get(); }

private:
  void Rebuild();
  TKxImageType FImageType = itNone;
  std::string FImageSource;
  std::string FImageOptions;
  std::unique_ptr<TKxImageDrawer> FImageDrawer;
};

// The drawer for a type and source; null for itNone or an empty source.
std::unique_ptr<TKxImageDrawer> CreateImageDrawer(TKxImageType ImageType, const std::string& Source,
                                                  const std::string& Options);
// "SymbolFont,Size,Glyph" for the font drawer.
std::string SymbolFontSource(char32_t Glyph, int Size);
// The code point of a symbol name of the 197-entry table (case-insensitive); 0 when absent.
char32_t FindSymbol(const std::string& Name);
