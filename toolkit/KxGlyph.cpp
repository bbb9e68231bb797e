/*
 * Turns an image type, a source string and options into one drawer that paints the picture. A
 * symbol name is looked up in the table and becomes a font source, so symbols and font glyphs
 * share a drawer class. TKxGlyph keeps the three settings and builds a new drawer when type or
 * source changes.
 */
#include "toolkit/KxGlyph.h"

#include <algorithm>
#include <cctype>

#include "platform/Fonts.h"
#include "platform/TextEncoding.h"

namespace {

struct TSymbolRow {
  const char* Name;
  char32_t CodePoint;
};

// The symbol names and their code points in the Windows symbol fonts.
constexpr TSymbolRow SymbolTable[] = {
#include "toolkit/KxSymbolTable.inc"
};

bool SameText(const char* A, const std::string& B) {
  std::size_t I = 0;
  // The casts matter because tolower is undefined for negative char values. Both texts must end
  // together: "Add" against "AddTo" stops at 3 and fails the length test.
  for (; A[I] && I < B.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
      return false;
  return A[I] == 0 && I == B.size();
}

}  // namespace

char32_t FindSymbol(const std::string& Name) {
  for (const TSymbolRow& R : SymbolTable)
    if (SameText(R.Name, Name)) return R.CodePoint;
  return 0;
}

std::string SymbolFontSource(char32_t Glyph, int Size) {
  return SymbolFontName() + "," + std::to_string(Size) + "," + Utf8(Glyph);
}

std::unique_ptr<TKxImageDrawer> CreateImageDrawer(TKxImageType ImageType, const std::string& Source,
                                                  const std::string& Options) {
  if (ImageType == itNone || Source.empty()) return nullptr;
  std::unique_ptr<TKxImageDrawer> D;
  switch (ImageType) {
    case itSymbol: {
      char32_t C = FindSymbol(Source);
      // An unknown name gives a blank glyph instead of an error.
      D = std::make_unique<TImageDrawerFont>(SymbolFontSource(C ? C : U' ', 16));
      break;
    }
    case itFont: D = std::make_unique<TImageDrawerFont>(Source); break;
    case itBitmap: D = std::make_unique<TImageDrawerBitmap>(Source); break;
    case itSolid: D = std::make_unique<TImageDrawerSolid>(Source); break;
    case itNone: break;
  }
  if (D) D->SetOptions(Options);
  return D;
}

void TKxGlyph::SetImageType(TKxImageType Value) {
  FImageType = Value;
  Rebuild();
}

void TKxGlyph::SetImageSource(const std::string& Value) {
  FImageSource = Value;
  Rebuild();
}

void TKxGlyph::SetImageOptions(const std::string& Value) {
  FImageOptions = Value;
  // Without a drawer the options just wait in FImageOptions for the next Rebuild.
  if (FImageDrawer) FImageDrawer->SetOptions(Value);
}

void TKxGlyph::Rebuild() {
  // Dropped first, so if creation throws, no drawer of the previous source remains.
  FImageDrawer.reset();
  FImageDrawer = CreateImageDrawer(FImageType, FImageSource, FImageOptions);
}

void TKxGlyph::Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) {
  if (FImageDrawer) FImageDrawer->Draw(Gr, R, Color, Dpi);
}

bool TKxGlyph::IsValid() const { return FImageDrawer && FImageDrawer->IsValid(); }
