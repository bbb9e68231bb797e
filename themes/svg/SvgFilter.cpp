/*
 * Reads an SVG filter element into a list of primitives and runs that list over a layer of 32-bit
 * pixels. Load fixes the region and the parameters in user units and refuses what it cannot draw;
 * Apply may follow only when Load returned true, since a refusal can leave the list half filled.
 * Apply maps the region to layer pixels, works on float copies and writes the last primitive's
 * picture back. Input names stay text until Apply, where they are looked up among the results
 * produced so far.
 */
#include "themes/svg/SvgFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/SvgDocument.h"
#include "themes/svg/SvgPathData.h"
#include "themes/svg/SvgStyle.h"

namespace {

// Tested after the push in Load, so 16 primitives pass and the 17th refuses the filter.
constexpr std::size_t MaxPrimitives = 16;

// Premultiplied RGBA in floats, 0..1.
struct TPx {
  float R = 0, G = 0, B = 0, A = 0;
};
// Rows one after another, starting fully transparent. The cast comes before the product so that it
// is not computed in int.
struct TImage {
  int W = 0, H = 0;
  std::vector<TPx> P;
  TImage(int W_, int H_) : W(W_), H(H_), P(std::size_t(W_) * H_) {}
};

// Strips the "svg:" prefix alone; an element under another prefix keeps it and matches no known
// name.
std::string_view Local(pugi::xml_node N) {
  std::string_view Name = N.name();
  return Name.starts_with("svg:") ? Name.substr(4) : Name;
}

// An attribute or the same property in the style attribute.
std::string Property(pugi::xml_node N, const char* Name) {
  // The style attribute wins over the plain attribute, and a later declaration over an earlier
  // one.
  std::string V = N.attribute(Name).value();
  for (const TSvgDeclaration& D : ParseSvgDeclarations(N.attribute("style").value()))
    if (D.Name == Name) V = D.Value;
  return V;
}

// The sRGB transfer curve, for values from 0 to 1: 0.5 becomes about 0.214. ToSrgb is its inverse.
float ToLinear(float C) { return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float C) { return C <= 0.0031308f ? C * 12.92f : 1.055f * std::pow(C, 1 / 2.4f) - 0.055f; }

void ConvertColours(TImage& Im, float (*F)(float)) {
  for (TPx& P : Im.P) {
    // The curve applies to the plain colour, so alpha is divided out first and multiplied back
    // after. A fully transparent pixel has no colour to recover and would divide by zero.
    if (P.A <= 0) continue;
    P.R = F(std::clamp(P.R / P.A, 0.0f, 1.0f)) * P.A;
    P.G = F(std::clamp(P.G / P.A, 0.0f, 1.0f)) * P.A;
    P.B = F(std::clamp(P.B / P.A, 0.0f, 1.0f)) * P.A;
  }
}

// One direction of a blur: three box blurs of the width SVG gives for the deviation (a box
// of one pixel or less leaves the image as it is). Even boxes sit half a pixel left, then
// right, and the third pass is one wider and centred.
void Blur1D(TImage& Im, double Sigma, bool Horizontal) {
  // Written as a negation so that NaN returns here too.
  if (!(Sigma > 0)) return;
  int Len = Horizontal ? Im.W : Im.H, Lines = Horizontal ? Im.H : Im.W;
  // The box width is about 1.88 times the deviation, rounded: a deviation of 2 gives 3.76 and so a
  // box of 4. Below about 0.8 the width is 1 or less and nothing is blurred.
  int D = int(std::floor(Sigma * 3 * std::sqrt(2 * 3.14159265358979) / 4 + 0.5));
  // A centred box of 2 * Len + 1 already covers the whole line from every position, so a wider one
  // would add only empty pixels and time.
  D = std::min(D, 2 * Len + 1);
  if (D <= 1) return;
  std::vector<TPx> Line(Len), Tmp(Len);
  auto At = [&](int L, int I) -> TPx& {
    return Horizontal ? Im.P[std::size_t(L) * Im.W + I] : Im.P[std::size_t(I) * Im.W + L];
  };
  for (int L = 0; L < Lines; ++L) {
    for (int I = 0; I < Len; ++I) Line[I] = At(L, I);
    for (int Pass = 0; Pass < 3; ++Pass) {
      // For D = 4 the passes reach 2 left and 1 right, then 1 left and 2 right, then 2 on both
      // sides with width 5, so the shifts cancel. An odd D is centred in all three passes.
      int Width = D, Left = D / 2;
      if (D % 2 == 0) {
        if (Pass == 1) Left = D / 2 - 1;
        if (Pass == 2) Width = D + 1;
      }
      int Right = Width - 1 - Left;
      double R = 0, G = 0, B = 0, A = 0;
      // Pixels beyond the ends count as transparent, so the blur fades at the region's edge.
      auto Get = [&](int I) { return I < 0 || I >= Len ? TPx{} : Line[I]; };
      for (int I = -Left; I <= Right; ++I) {
        TPx P = Get(I);
        R += P.R, G += P.G, B += P.B, A += P.A;
      }
      // The sums slide along the line: one pixel enters and one leaves at each step, so the cost
      // per pixel does not depend on the box width.
      for (int I = 0; I < Len; ++I) {
        Tmp[I] = {float(R / Width), float(G / Width), float(B / Width), float(A / Width)};
        TPx Out = Get(I - Left), In = Get(I + Right + 1);
        R += In.R - Out.R, G += In.G - Out.G, B += In.B - Out.B, A += In.A - Out.A;
      }
      // The result becomes the next pass's input; after the third pass it is in Line.
      std::swap(Line, Tmp);
    }
    for (int I = 0; I < Len; ++I) At(L, I) = Line[I];
  }
}

}  // namespace

bool TSvgFilter::Load(pugi::xml_node F, const TGPRectF& Box) {
  FPrimitives.clear();
  bool UserUnits = std::string_view(F.attribute("filterUnits").value()) == "userSpaceOnUse";
  bool PrimitiveBox = std::string_view(F.attribute("primitiveUnits").value()) == "objectBoundingBox";
  // In box units a percentage becomes a fraction: "120%" gives 1.2, the same as a plain 1.2.
  auto Num = [&](const char* Name, double Default, double Ref) {
    TSVGDimension D;
    if (!ParseSVGDimension(F.attribute(Name).value(), D)) return Default;
    return D.DimType == dimPerc ? D.Value / 100 * (UserUnits ? Ref : 1) : D.Value;
  };
  double X = Num("x", -0.1, Box.Width), Y = Num("y", -0.1, Box.Height);
  double W = Num("width", 1.2, Box.Width), H = Num("height", 1.2, Box.Height);
  if (!UserUnits) {
    // Fractions of a box without width or height, such as that of a horizontal line, give no
    // region.
    if (Box.Width <= 0 || Box.Height <= 0) return false;
    // With the defaults, a box at X 10 and 20 wide gives a region from 8, 24 wide.
    X = Box.X + X * Box.Width, Y = Box.Y + Y * Box.Height, W *= Box.Width, H *= Box.Height;
  }
  if (!(W > 0) || !(H > 0)) return false;
  FRegion = {float(X), float(Y), float(W), float(H)};
  FLinear = Property(F, "color-interpolation-filters") != "sRGB";
  for (pugi::xml_node N = F.first_child(); N; N = N.next_sibling()) {
    if (N.type() != pugi::node_element) continue;
    std::string_view Name = Local(N);
    TPrimitive P{};
    P.In = N.attribute("in").value();
    P.In2 = N.attribute("in2").value();
    P.Result = N.attribute("result").value();
    // One flag serves the whole chain: a single primitive asking for sRGB turns linear light off
    // for all of them.
    if (Property(N, "color-interpolation-filters") == "sRGB") FLinear = false;
    if (Name == "feGaussianBlur") {
      std::vector<double> D = ParseSvgNumberList(N.attribute("stdDeviation").value());
      P.Kind = TKind::Blur;
      P.A = D.empty() ? 0 : D[0];
      // One number serves both axes; "2 0" blurs horizontally only.
      P.B = D.size() > 1 ? D[1] : P.A;
      if (PrimitiveBox) P.A *= Box.Width, P.B *= Box.Height;
      if (P.A < 0 || P.B < 0) return false;
    } else if (Name == "feOffset") {
      P.Kind = TKind::Offset;
      ParseSVGNumber(N.attribute("dx").value(), P.A);
      ParseSVGNumber(N.attribute("dy").value(), P.B);
      if (PrimitiveBox) P.A *= Box.Width, P.B *= Box.Height;
    } else if (Name == "feFlood") {
      P.Kind = TKind::Flood;
      TARGB C = 0xFF000000;
      bool Current;
      std::string Colour = Property(N, "flood-color");
      if (!Colour.empty() && !ParseSvgColor(Colour, C, Current)) C = 0xFF000000;
      double O = 1;
      if (std::string Op = Property(N, "flood-opacity"); !Op.empty()) ParseSVGNumber(Op, O);
      // The opacity scales the colour's own alpha: 0.5 on an opaque colour gives lround(127.5) =
      // 128.
      P.Flood = (TARGB(std::lround(std::clamp(O, 0.0, 1.0) * (C >> 24))) << 24) | (C & 0xFFFFFF);
    } else if (Name == "feComposite") {
      P.Kind = TKind::Composite;
      P.Operator = N.attribute("operator").value();
      if (P.Operator.empty()) P.Operator = "over";
      const char* Ks[] = {"k1", "k2", "k3", "k4"};
      for (int I = 0; I < 4; ++I) ParseSVGNumber(N.attribute(Ks[I]).value(), P.K[I]);
    } else if (Name == "feMerge") {
      P.Kind = TKind::Merge;
      for (pugi::xml_node M = N.first_child(); M; M = M.next_sibling())
        if (Local(M) == "feMergeNode") P.Inputs.push_back(M.attribute("in").value());
    } else {
      // One unknown primitive refuses the whole filter, since the ones after it may depend on its
      // result.
      return false;
    }
    FPrimitives.push_back(std::move(P));
    // Each primitive keeps a picture the size of the layer: a drop shadow needs five.
    if (FPrimitives.size() > MaxPrimitives) return false;
  }
  return true;
}

void TSvgFilter::Apply(std::uint32_t* Pixels, int Width, int Height, int Stride, const TGPMatrix& M) const {
  // The region in layer pixels (its bounding box when the map rotates).
  TGPPointF C[4] = {M.Apply(FRegion.X, FRegion.Y), M.Apply(FRegion.Right(), FRegion.Y),
                    M.Apply(FRegion.X, FRegion.Bottom()), M.Apply(FRegion.Right(), FRegion.Bottom())};
  double X0 = C[0].X, Y0 = C[0].Y, X1 = C[0].X, Y1 = C[0].Y;
  for (const TGPPointF& P : C) X0 = std::min<double>(X0, P.X), Y0 = std::min<double>(Y0, P.Y), X1 = std::max<double>(X1, P.X), Y1 = std::max<double>(Y1, P.Y);
  // Rounded outwards so that partly covered pixels belong to the region: 3.2 to 7.5 becomes 3 to
  // 8. The clamp keeps the indexes inside the layer.
  int Rx0 = std::clamp(int(std::floor(X0)), 0, Width), Ry0 = std::clamp(int(std::floor(Y0)), 0, Height);
  int Rx1 = std::clamp(int(std::ceil(X1)), 0, Width), Ry1 = std::clamp(int(std::ceil(Y1)), 0, Height);
  int RW = Rx1 - Rx0, RH = Ry1 - Ry0;
  // Stride counts bytes, hence the step through a byte pointer.
  auto Row = [&](int Y) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(Pixels) + std::size_t(Y) * Stride); };
  // Nothing outside the region survives a filter, so an empty region clears the layer.
  if (RW <= 0 || RH <= 0) {
    for (int Y = 0; Y < Height; ++Y) std::memset(Row(Y), 0, std::size_t(Width) * 4);
    return;
  }
  TImage Source(RW, RH);
  for (int Y = 0; Y < RH; ++Y)
    for (int X = 0; X < RW; ++X) {
      std::uint32_t V = Row(Y + Ry0)[X + Rx0];
      Source.P[std::size_t(Y) * RW + X] = {((V >> 16) & 0xFF) / 255.0f, ((V >> 8) & 0xFF) / 255.0f, (V & 0xFF) / 255.0f,
                                           (V >> 24) / 255.0f};
    }
  if (FLinear) ConvertColours(Source, ToLinear);
  // The lengths of the mapped unit vectors, so a rotation leaves the deviation unchanged: at scale
  // 2, a deviation of 3 becomes 6 pixels.
  double ScaleX = std::hypot(M.M11, M.M12), ScaleY = std::hypot(M.M21, M.M22);

  std::map<std::string, TImage> Results;
  // Makes the source the input of a first primitive that names none.
  TImage Last = Source;
  // Returns a copy, which the blur then changes in place. The two reserved names come first, so a
  // result of the same name cannot hide them; an empty or unknown name gives the previous
  // primitive's picture.
  auto Input = [&](const std::string& Name) -> TImage {
    if (Name == "SourceGraphic") return Source;
    if (Name == "SourceAlpha") {
      TImage A = Source;
      for (TPx& P : A.P) P = {0, 0, 0, P.A};
      return A;
    }
    if (auto It = Results.find(Name); It != Results.end()) return It->second;
    return Last;
  };
  auto Over = [](const TPx& S, const TPx& D) {
    // With premultiplied colours the lower pixel is just scaled by what the upper one lets
    // through.
    float K = 1 - S.A;
    return TPx{S.R + D.R * K, S.G + D.G * K, S.B + D.B * K, S.A + D.A * K};
  };
  for (const TPrimitive& P : FPrimitives) {
    TImage Out(RW, RH);
    switch (P.Kind) {
      case TKind::Blur:
        Out = Input(P.In);
        // The cap also keeps a huge deviation within int range when Blur1D computes its box.
        Blur1D(Out, std::min(P.A * ScaleX, double(RW)), true);
        Blur1D(Out, std::min(P.B * ScaleY, double(RH)), false);
        break;
      case TKind::Offset: {
        TImage In = Input(P.In);
        // The offset is a direction, so the map's translation is left out. It is rounded to whole
        // pixels: at scale 2, a dx of 1.4 moves by 3.
        int Dx = int(std::lround(M.M11 * P.A + M.M21 * P.B)), Dy = int(std::lround(M.M12 * P.A + M.M22 * P.B));
        for (int Y = 0; Y < RH; ++Y)
          for (int X = 0; X < RW; ++X) {
            // Each target pixel fetches its source; where that lies outside the region, the target
            // stays transparent.
            int SX = X - Dx, SY = Y - Dy;
            if (SX >= 0 && SY >= 0 && SX < RW && SY < RH) Out.P[std::size_t(Y) * RW + X] = In.P[std::size_t(SY) * RW + SX];
          }
        break;
      }
      case TKind::Flood: {
        float A = (P.Flood >> 24) / 255.0f;
        float Ch[3] = {((P.Flood >> 16) & 0xFF) / 255.0f, ((P.Flood >> 8) & 0xFF) / 255.0f, (P.Flood & 0xFF) / 255.0f};
        // Converted before the alpha is multiplied in, to match the source pixels, which are in
        // linear light by now.
        if (FLinear)
          for (float& V : Ch) V = ToLinear(V);
        std::fill(Out.P.begin(), Out.P.end(), TPx{Ch[0] * A, Ch[1] * A, Ch[2] * A, A});
        break;
      }
      case TKind::Composite: {
        TImage A = Input(P.In), B = Input(P.In2);
        for (std::size_t I = 0; I < Out.P.size(); ++I) {
          const TPx &S = A.P[I], &D = B.P[I];
          TPx R;
          // The operators weigh premultiplied pixels by each other's alpha. A name not tested here
          // is drawn as "over".
          if (P.Operator == "in") R = {S.R * D.A, S.G * D.A, S.B * D.A, S.A * D.A};
          else if (P.Operator == "out") R = {S.R * (1 - D.A), S.G * (1 - D.A), S.B * (1 - D.A), S.A * (1 - D.A)};
          else if (P.Operator == "atop")
            R = {S.R * D.A + D.R * (1 - S.A), S.G * D.A + D.G * (1 - S.A), S.B * D.A + D.B * (1 - S.A), D.A};
          else if (P.Operator == "xor")
            R = {S.R * (1 - D.A) + D.R * (1 - S.A), S.G * (1 - D.A) + D.G * (1 - S.A), S.B * (1 - D.A) + D.B * (1 - S.A),
                 S.A * (1 - D.A) + D.A * (1 - S.A)};
          else if (P.Operator == "arithmetic") {
            auto F = [&](float X, float Y) {
              return std::clamp(float(P.K[0] * X * Y + P.K[1] * X + P.K[2] * Y + P.K[3]), 0.0f, 1.0f);
            };
            R.A = F(S.A, D.A);
            // The formula can give more colour than alpha; the limit keeps the pixel validly
            // premultiplied.
            R.R = std::min(R.A, F(S.R, D.R)), R.G = std::min(R.A, F(S.G, D.G)), R.B = std::min(R.A, F(S.B, D.B));
          } else
            R = Over(S, D);
          Out.P[I] = R;
        }
        break;
      }
      case TKind::Merge:
        for (const std::string& In : P.Inputs) {
          TImage L = Input(In);
          // Each input goes over what has been gathered, so the first merge node ends up at the
          // bottom.
          for (std::size_t I = 0; I < Out.P.size(); ++I) Out.P[I] = Over(L.P[I], Out.P[I]);
        }
        break;
    }
    // Stored before Out is moved away. A repeated name replaces the earlier picture for the
    // primitives that follow.
    if (!P.Result.empty()) Results.insert_or_assign(P.Result, Out);
    Last = std::move(Out);
  }
  if (FLinear) ConvertColours(Last, ToSrgb);
  for (int Y = 0; Y < Height; ++Y) {
    std::uint32_t* R = Row(Y);
    for (int X = 0; X < Width; ++X) {
      if (Y < Ry0 || Y >= Ry1 || X < Rx0 || X >= Rx1) {
        R[X] = 0;
        continue;
      }
      const TPx& P = Last.P[std::size_t(Y - Ry0) * RW + (X - Rx0)];
      auto B = [](float V) { return std::uint32_t(std::lround(std::clamp(V, 0.0f, 1.0f) * 255)); };
      std::uint32_t A = B(P.A);
      // Colour is limited to alpha after rounding as well, so the stored word stays valid
      // premultiplied ARGB.
      R[X] = (A << 24) | (std::min(A, B(P.R)) << 16) | (std::min(A, B(P.G)) << 8) | std::min(A, B(P.B));
    }
  }
}
