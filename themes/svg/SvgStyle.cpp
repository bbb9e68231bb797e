/*
 * Turns CSS text into data the renderer can apply: style declarations, colours, and stylesheet
 * rules matched against XML nodes. A style sheet first goes through Add, which strips comments,
 * cuts the text into rules and stores one rule per selector, its body split by
 * ParseSvgDeclarations. Match then filters the stored rules for a node and appends their
 * declarations, weakest selector first. ParseSvgColor works on its own, on a single value. Parsing
 * walks string views over a local cleaned copy, so whatever outlives the call is copied into
 * strings.
 */
#include "themes/svg/SvgStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "themes/svg/SvgPathData.h"

namespace {

bool IsSpace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f'; }

// The result is a view into the caller's buffer and is valid only as long as that buffer is.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && IsSpace(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsSpace(S.back())) S.remove_suffix(1);
  return S;
}

// Changes ASCII letters only, independent of the locale, so the bytes of UTF-8 text pass through
// intact.
std::string Lower(std::string_view S) {
  std::string Out(S);
  for (char& C : Out)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return Out;
}

std::string StripComments(std::string_view S) {
  std::string Out;
  for (std::size_t I = 0; I < S.size();) {
    if (S.compare(I, 2, "/*") == 0) {
      std::size_t End = S.find("*/", I + 2);
      // An unclosed comment swallows the rest of the text.
      if (End == std::string_view::npos) break;
      I = End + 2;
    } else {
      Out += S[I++];
    }
  }
  return Out;
}

// Rgb holds no alpha; ParseSvgColor adds an opaque one. Names must be lower case, because the
// lookup compares them with lowered input.
struct TNamedColor {
  const char* Name;
  std::uint32_t Rgb;
};

// The CSS colour keywords.
constexpr TNamedColor NamedColors[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"grey", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899}, {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00},
    {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD}, {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000},
    {"olivedrab", 0x6B8E23}, {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F},
    {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080},
    {"rebeccapurple", 0x663399}, {"red", 0xFF0000}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD}, {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C}, {"teal", 0x008080},
    {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// Returns -1 for a character that isn't a hex digit; callers must test for it before doing
// arithmetic.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Clamping comes before the cast, so a result always fits in 8 bits and can be shifted into a
// colour without spilling into its neighbour.
std::uint32_t Channel(double V) { return std::uint32_t(std::lround(std::clamp(V, 0.0, 255.0))); }

// Arguments of rgb()/hsl(): numbers, each perhaps a percentage, separated by commas,
// spaces or a slash before alpha.
bool FunctionArgs(std::string_view S, std::vector<std::pair<double, bool>>& Args) {
  S = Trim(S);
  while (!S.empty()) {
    double V;
    // Commas are not removed in this loop; one standing before a number is left for TakeSvgNumber
    // to deal with.
    if (!TakeSvgNumber(S, V)) return false;
    bool Percent = !S.empty() && S.front() == '%';
    if (Percent) S.remove_prefix(1);
    else if (S.starts_with("deg")) S.remove_prefix(3);
    // The percent flag travels with the number, since its scale depends on the position: 100 for
    // alpha, 255 for an rgb channel.
    Args.push_back({V, Percent});
    S = Trim(S);
    if (!S.empty() && S.front() == '/') S.remove_prefix(1);
  }
  // Three channels, or three and an alpha; callers index A[0] to A[2] relying on this.
  return Args.size() == 3 || Args.size() == 4;
}

// Gives one channel, 0 to 1, at hue position T. Over a full turn it climbs from P to Q in the
// first sixth, stays at Q until a half, falls back to P by two thirds and stays there. A single
// wrap is enough, as callers pass a hue of 0 to 1 shifted by at most a third.
double HueToRgb(double P, double Q, double T) {
  if (T < 0) T += 1;
  if (T > 1) T -= 1;
  if (T < 1.0 / 6) return P + (Q - P) * 6 * T;
  if (T < 0.5) return Q;
  if (T < 2.0 / 3) return P + (Q - P) * (2.0 / 3 - T) * 6;
  return P;
}

}  // namespace

// Keeps duplicates and source order, leaving it to the caller to decide which one wins. Names are
// lowered, while values keep their case, which matters for things like ids in url(#Id).
std::vector<TSvgDeclaration> ParseSvgDeclarations(std::string_view Text) {
  std::vector<TSvgDeclaration> Out;
  std::string Clean = StripComments(Text);
  std::string_view S = Clean;
  while (!S.empty()) {
    std::size_t End = S.find(';');
    std::string_view Decl = S.substr(0, End);
    S.remove_prefix(End == std::string_view::npos ? S.size() : End + 1);
    std::size_t Colon = Decl.find(':');
    // Also drops the empty pieces left by ";;" or by blanks after the last semicolon.
    if (Colon == std::string_view::npos) continue;
    // Splits at the first colon only, so later colons stay in the value.
    std::string_view Name = Trim(Decl.substr(0, Colon)), Value = Trim(Decl.substr(Colon + 1));
    if (std::size_t Bang = Value.find("!important"); Bang != std::string_view::npos) Value = Trim(Value.substr(0, Bang));
    if (!Name.empty()) Out.push_back({Lower(Name), std::string(Value)});
  }
  return Out;
}

// Reads hex, rgb(), hsl() and keyword colours into Color, with alpha in the top byte. On failure
// Color is left untouched. It is also untouched for currentColor, which returns true with
// CurrentColor set, so the caller must check that flag before using Color.
bool ParseSvgColor(std::string_view Text, TARGB& Color, bool& CurrentColor) {
  std::string_view S = Trim(Text);
  CurrentColor = false;
  if (S.empty()) return false;
  if (S.front() == '#') {
    S.remove_prefix(1);
    int D[8];
    if (S.size() != 3 && S.size() != 4 && S.size() != 6 && S.size() != 8) return false;
    for (std::size_t I = 0; I < S.size(); ++I)
      if ((D[I] = HexDigit(S[I])) < 0) return false;
    if (S.size() <= 4) {
      // Multiplying by 17 doubles a hex digit: A is 10, and 10 * 17 = 170 = 0xAA.
      std::uint32_t A = S.size() == 4 ? D[3] * 17 : 255;
      Color = (A << 24) | (std::uint32_t(D[0] * 17) << 16) | (std::uint32_t(D[1] * 17) << 8) | std::uint32_t(D[2] * 17);
    } else {
      std::uint32_t A = S.size() == 8 ? D[6] * 16 + D[7] : 255;
      Color = (A << 24) | (std::uint32_t(D[0] * 16 + D[1]) << 16) | (std::uint32_t(D[2] * 16 + D[3]) << 8) |
              std::uint32_t(D[4] * 16 + D[5]);
    }
    return true;
  }
  std::string L = Lower(S);
  if (L == "currentcolor") {
    CurrentColor = true;
    return true;
  }
  if (L == "transparent") {
    Color = 0;
    return true;
  }
  std::size_t Open = L.find('(');
  // The closing bracket is the last character and comes after Open, so the length L.size() - Open
  // - 2 below can't go under zero.
  if (Open != std::string::npos && L.back() == ')') {
    std::string Fn(Trim(std::string_view(L).substr(0, Open)));
    std::vector<std::pair<double, bool>> A;
    if (!FunctionArgs(std::string_view(L).substr(Open + 1, L.size() - Open - 2), A)) return false;
    double Alpha = 1;
    if (A.size() == 4) Alpha = A[3].second ? A[3].first / 100 : A[3].first;
    // An alpha of 50% becomes 0.5, then 127.5, which rounds to 128.
    std::uint32_t Al = Channel(std::clamp(Alpha, 0.0, 1.0) * 255);
    if (Fn == "rgb" || Fn == "rgba") {
      // A percentage is scaled to 255: 20% gives 51.
      auto C = [&](int I) { return Channel(A[I].second ? A[I].first * 2.55 : A[I].first); };
      Color = (Al << 24) | (C(0) << 16) | (C(1) << 8) | C(2);
      return true;
    }
    if (Fn == "hsl" || Fn == "hsla") {
      // Brings the hue into one turn: 400 becomes 40 degrees, and -90 gives -0.25, which the next
      // line lifts to 0.75.
      double H = std::fmod(A[0].first, 360.0) / 360.0;
      if (H < 0) H += 1;
      double Sat = std::clamp(A[1].first / 100, 0.0, 1.0), Lig = std::clamp(A[2].first / 100, 0.0, 1.0);
      // Q and P are the highest and lowest channel values. For hsl(120, 100%, 50%) Q is 1 and P is
      // 0; red is read at 2/3 and gives 0, green at 1/3 gives 1, blue at 0 gives 0, so the colour
      // is 0xFF00FF00.
      double Q = Lig < 0.5 ? Lig * (1 + Sat) : Lig + Sat - Lig * Sat, P = 2 * Lig - Q;
      Color = (Al << 24) | (Channel(HueToRgb(P, Q, H + 1.0 / 3) * 255) << 16) | (Channel(HueToRgb(P, Q, H) * 255) << 8) |
              Channel(HueToRgb(P, Q, H - 1.0 / 3) * 255);
      return true;
    }
    return false;
  }
  for (const TNamedColor& N : NamedColors)
    if (L == N.Name) {
      Color = 0xFF000000u | N.Rgb;
      return true;
    }
  return false;
}

// May be called repeatedly: rules are appended, so later sheets come after earlier ones. What
// can't be used is described in Skipped.
void TSvgStyleSheet::Add(std::string_view Css, std::vector<std::string>& Skipped) {
  std::string Clean = StripComments(Css);
  std::string_view S = Clean;
  while (!S.empty()) {
    std::size_t Open = S.find('{');
    if (Open == std::string_view::npos) break;
    std::size_t Close = S.find('}', Open);
    // A last rule without its closing brace runs to the end of the text; the min below keeps the
    // cut within bounds.
    if (Close == std::string_view::npos) Close = S.size();
    std::string_view Selectors = Trim(S.substr(0, Open));
    std::string_view Body = S.substr(Open + 1, Close - Open - 1);
    S.remove_prefix(std::min(S.size(), Close + 1));
    if (Selectors.starts_with("@")) {
      // At-rules (@media, @font-face) hold nested blocks: skip to the block's end.
      Skipped.push_back("style rule " + std::string(Selectors));
      if (Body.find('{') != std::string_view::npos) {
        std::size_t More = S.find('}');
        S.remove_prefix(More == std::string_view::npos ? S.size() : More + 1);
      }
      continue;
    }
    std::vector<TSvgDeclaration> Decls = ParseSvgDeclarations(Body);
    while (!Selectors.empty()) {
      std::size_t Comma = Selectors.find(',');
      std::string_view One = Trim(Selectors.substr(0, Comma));
      Selectors = Comma == std::string_view::npos ? std::string_view() : Selectors.substr(Comma + 1);
      TSelector Sel;
      bool Ok = !One.empty();
      std::size_t I = 0;
      auto Ident = [&]() {
        std::size_t B = I;
        while (I < One.size() && (std::isalnum(static_cast<unsigned char>(One[I])) || One[I] == '-' || One[I] == '_' ||
                                  One[I] == ':' || static_cast<unsigned char>(One[I]) >= 0x80))
          ++I;
        return std::string(One.substr(B, I - B));
      };
      if (I < One.size() && One[I] == '*') {
        Sel.Tag = "*";
        ++I;
      } else {
        Sel.Tag = Ident();
        if (!Sel.Tag.empty()) Sel.Specificity += 1;
      }
      // Each round takes one ".class" or "#id". A space, ">" or "[" is neither, so "g rect" is
      // rejected instead of being matched as something broader. For "rect.a#b" the specificity
      // adds up to 1 + 100 + 10000 = 10101.
      while (Ok && I < One.size()) {
        char C = One[I++];
        std::string Name = Ident();
        if (Name.empty() || (C != '.' && C != '#')) Ok = false;
        else if (C == '.') Sel.Classes.push_back(Name), Sel.Specificity += 100;
        else if (Sel.Id.empty()) Sel.Id = Name, Sel.Specificity += 10000;
        else Ok = false;
      }
      if (!Ok) {
        Skipped.push_back("style selector " + std::string(One));
        continue;
      }
      // Selectors in a comma list become separate rules, each with its own specificity and its own
      // copy of the declarations. The size before the push serves as the rule's running number.
      FRules.push_back({std::move(Sel), FRules.size(), Decls});
    }
  }
}

// Appends to Out without clearing it. Stronger rules come last, so a caller that applies the list
// in order ends up with their values.
void TSvgStyleSheet::Match(pugi::xml_node Node, std::vector<TSvgDeclaration>& Out) const {
  std::vector<const TRule*> Hits;
  std::string_view Class = Node.attribute("class").value();
  // Looks for C as a whole word of the class list. In "big-icon icon" a search for "icon" first
  // hits position 4, is refused because of the hyphen before it, and succeeds at 9.
  auto HasClass = [&](const std::string& C) {
    std::size_t P = 0;
    while ((P = Class.find(C, P)) != std::string_view::npos) {
      bool Start = P == 0 || IsSpace(Class[P - 1]);
      bool End = P + C.size() == Class.size() || IsSpace(Class[P + C.size()]);
      if (Start && End) return true;
      ++P;
    }
    return false;
  };
  for (const TRule& R : FRules) {
    const TSelector& S = R.Selector;
    // A part the selector leaves out is empty and restricts nothing; the parts present must all
    // match, with case respected.
    if (!S.Tag.empty() && S.Tag != "*" && S.Tag != Node.name()) continue;
    if (!S.Id.empty() && S.Id != Node.attribute("id").value()) continue;
    if (!std::all_of(S.Classes.begin(), S.Classes.end(), HasClass)) continue;
    Hits.push_back(&R);
  }
  // The sort has to be stable: rules of equal specificity keep their sheet order, so the later one
  // stays behind the earlier.
  std::stable_sort(Hits.begin(), Hits.end(), [](const TRule* A, const TRule* B) {
    return A->Selector.Specificity < B->Selector.Specificity;
  });
  for (const TRule* R : Hits) Out.insert(Out.end(), R->Declarations.begin(), R->Declarations.end());
}
