/*
 * Turns short source strings into drawers that paint a font glyph, a bitmap or a solid colour into
 * a rectangle. The source is parsed once, in the constructor; options arrive separately through
 * SetOptions and are looked up by name in each Draw, so a changed option shows at the next
 * painting. Malformed text leads to a fallback (size 0, no picture, black, arc 1), while a missing
 * resource raises EResNotFound.
 */
#include "toolkit/KxImageDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/TextEncoding.h"
#include "resources/Resources.h"
#include "toolkit/KxTypes.h"
#include "toolkit/PainterBase.h"

namespace {

std::string Lower(std::string S) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // UTF-8 bytes would give where char is signed.
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return S;
}

// Returns at least one part, even for an empty string, so callers may read Parts[0] unchecked.
// Empty parts are kept: "a,,b" gives three.
std::vector<std::string> SplitCommas(const std::string& S) {
  std::vector<std::string> Parts;
  std::string Cur;
  for (char C : S) {
    if (C == ',') {
      Parts.push_back(Cur);
      Cur.clear();
    } else {
      Cur += C;
    }
  }
  Parts.push_back(Cur);
  return Parts;
}

int ParseInt(const std::string& S, bool& Ok) {
  unsigned long long V = 0;
  std::string T = S;
  bool Neg = !T.empty() && T[0] == '-';
  if (Neg) T.erase(0, 1);
  // The limit keeps the conversion to int from overflowing; on failure the result is 0 with Ok
  // false. "-$10" gives -16, as the sign is removed before the hexadecimal mark is looked for.
  Ok = TryParseUInt(T, V) && V <= 0x7FFFFFFFull;
  return Ok ? (Neg ? -int(V) : int(V)) : 0;
}

}  // namespace

bool TryParseUInt(const std::string& S, unsigned long long& Value) {
  std::size_t I = 0;
  while (I < S.size() && S[I] == ' ') ++I;
  std::size_t E = S.size();
  while (E > I && S[E - 1] == ' ') --E;
  if (I >= E) return false;
  bool Hex = S[I] == '$';
  if (Hex) ++I;
  // More than two characters are required, so a bare "0x" is read as decimal and fails at the "x".
  if (!Hex && E - I > 2 && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Hex = true;
    I += 2;
  }
  if (I >= E) return false;
  unsigned long long V = 0;
  for (; I < E; ++I) {
    int D;
    char C = S[I];
    if (C >= '0' && C <= '9') D = C - '0';
    else if (Hex && C >= 'a' && C <= 'f') D = C - 'a' + 10;
    else if (Hex && C >= 'A' && C <= 'F') D = C - 'A' + 10;
    else return false;
    unsigned long long Base = Hex ? 16 : 10;
    // Tests for overflow before multiplying. With V = 1844674407370955161 in decimal, a next digit
    // of 5 just fits into 64 bits and 6 is rejected.
    if (V > (~0ull - D) / Base) return false;
    V = V * Base + D;
  }
  // Value is written only on success, so a caller's default survives a failed parse.
  Value = V;
  return true;
}

void TKxImageDrawer::SetOptions(const std::string& Options) {
  // Each call replaces the earlier options; nothing is merged.
  FOptions.clear();
  std::size_t I = 0;
  const std::size_t N = Options.size();
  while (I < N) {
    while (I < N && (Options[I] == ',' || Options[I] == ' ')) ++I;
    if (I >= N) break;
    std::string Item;
    // A quote counts only at the start of an item. Inside, blanks and commas are kept and a
    // doubled quote stands for one; an unclosed quote runs to the end of the text.
    if (Options[I] == '"') {
      ++I;
      while (I < N) {
        if (Options[I] == '"') {
          if (I + 1 < N && Options[I + 1] == '"') {
            Item += '"';
            I += 2;
            continue;
          }
          ++I;
          break;
        }
        Item += Options[I++];
      }
    } else {
      while (I < N && Options[I] != ',' && Options[I] != ' ') Item += Options[I++];
    }
    // Splits at the first "=", so "A=b=c" stores the value "b=c". An item without "=" is stored
    // with an empty value, which GetOption cannot tell from an absent one.
    std::size_t Eq = Item.find('=');
    if (Eq == std::string::npos)
      FOptions.emplace_back(Item, "");
    else
      FOptions.emplace_back(Item.substr(0, Eq), Item.substr(Eq + 1));
  }
}

std::string TKxImageDrawer::GetOption(const std::string& Name) const {
  const std::string Key = Lower(Name);
  // With duplicate names the first one wins.
  for (const auto& [K, V] : FOptions)
    if (Lower(K) == Key) return V;
  return {};
}

int TKxImageDrawer::CornerArc() const {
  bool Ok = false;
  int R = ParseInt(GetOption("CornerRadius"), Ok);
  return Ok ? std::max(1, R) : 1;
}

// ---------------------------------------------------------------- font

TImageDrawerFont::TImageDrawerFont(const std::string& Source) {
  // "Symbols,20,AB" gives size 20 and glyph "A". A comma cannot be the glyph, because it is always
  // taken as a separator.
  std::vector<std::string> Parts = SplitCommas(Source);
  FFontFamily = Parts[0];
  if (Parts.size() > 1) {
    bool Ok = false;
    FSize = ParseInt(Parts[1], Ok);
  }
  if (Parts.size() > 2 && !Parts[2].empty()) {
    // The first character (a whole UTF-8 sequence).
    std::size_t Len = 0;
    NextCodePoint(Parts[2], Len);
    FGlyph = Parts[2].substr(0, Len);
  }
}

void TImageDrawerFont::Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) {
  if (!CurrentPainter || FGlyph.empty()) return;
  unsigned long long V = 0;
  // The option "Color" overrides the caller's colour, also the one passed for a disabled state.
  if (TryParseUInt(GetOption("Color"), V)) Color = TARGB(V);
  CurrentPainter->DrawSymbol2(Dpi, Gr, R, FGlyph, Color, FSize);
}

// ---------------------------------------------------------------- bitmap

TImageDrawerBitmap::TImageDrawerBitmap(const std::string& Source) {
  if (Lower(Source.substr(0, 4)) == "res:") {
    std::vector<std::string> Parts = SplitCommas(Source.substr(4));
    // Without a type part no bitmap is loaded: IsValid returns false and Draw does nothing.
    if (Parts.size() < 2) return;
    std::string_view Data = FindResource(Parts[0], Parts[1]);
    if (Data.data() == nullptr) throw EResNotFound("Resource " + Parts[0] + " not found");
    FBitmap = TGPBitmap::FromPng(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size());
    return;
  }
  FBitmap = TGPBitmap::FromFile(Source);
}

bool TImageDrawerBitmap::IsValid() { return FBitmap && FBitmap->Ok(); }

void TImageDrawerBitmap::Draw(TCanvas& Gr, const TRect& R, TARGB /*Color*/, int /*Dpi*/) {
  if (!IsValid()) return;
  const int Arc = CornerArc();
  const float L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
  const float Bw = FBitmap->Width(), Bh = FBitmap->Height();
  const std::string Stretch = Lower(GetOption("Stretch"));
  TGPRectF Dest;
  if (Stretch == "fill") {
    Dest = {L, T, W, H};
  } else if (Stretch == "uniform" || Stretch == "uniformtofill") {
    // For a 200 x 100 bitmap in a 100 x 100 box, uniform takes 0.5 and draws 100 x 50 with 25
    // pixels free above and below; uniformtofill takes 1 and overhangs by 50 on the left and
    // right, which the clip cuts off.
    float S = Stretch == "uniform" ? std::min(W / Bw, H / Bh) : std::max(W / Bw, H / Bh);
    Dest = {L + (W - Bw * S) / 2, T + (H - Bh * S) / 2, Bw * S, Bh * S};
  } else {
    // Natural size, centred. The integer division keeps the offset on whole pixels, so the bitmap
    // is not blurred by a half-pixel shift.
    Dest = {L + float((R.Width() - int(Bw)) / 2), T + float((R.Height() - int(Bh)) / 2), Bw, Bh};
  }
  Gr.SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
  Gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Gr.SetClip(TPainter::GetRoundRectPath({L, T, W, H}, Arc, Arc, Arc, Arc));
  Gr.DrawImage(*FBitmap, Dest);
  Gr.ResetClip();
}

// ---------------------------------------------------------------- solid

TImageDrawerSolid::TImageDrawerSolid(const std::string& Source) {
  unsigned long long V = 0;
  // The top byte is alpha, so "$FF0000" is fully transparent and "$FFFF0000" is opaque red. Text
  // that is no number gives opaque black.
  FBrush.SetColor(TryParseUInt(Source, V) ? TARGB(V & 0xFFFFFFFFull) : 0xFF000000u);
}

void TImageDrawerSolid::Draw(TCanvas& Gr, const TRect& R, TARGB /*Color*/, int /*Dpi*/) {
  const int Arc = CornerArc();
  Gr.SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
  Gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  Gr.FillPath(FBrush, TPainter::GetRoundRectPath(MakeRectF(R.Left, R.Top, R.Width() - 1, R.Height() - 1), Arc, Arc,
                                                 Arc, Arc));
}
