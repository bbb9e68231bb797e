/*
 * Turns the text of SVG attributes into numbers, path figures and matrices with small readers that
 * take what they recognise off the front of a string view. Path data and transform lists both draw
 * their numbers from TakeSvgNumber, so separators, signs and exponents follow one grammar. The
 * path parser keeps a current point, a figure start and a last control point in doubles, and
 * narrows to float as it appends to the path. Elliptical arcs and quadratic curves are rewritten
 * as cubic ones on the way. An error ends the parse and leaves the figures already appended in
 * place.
 */
#include "themes/svg/SvgPathData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

bool IsSpace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f'; }

void SkipSpace(std::string_view& S) {
  while (!S.empty() && IsSpace(S.front())) S.remove_prefix(1);
}

// Takes at most one comma, so in "1,,2" the second comma stays and the next number fails.
void SkipSeparator(std::string_view& S) {
  SkipSpace(S);
  if (!S.empty() && S.front() == ',') {
    S.remove_prefix(1);
    SkipSpace(S);
  }
}

// SVG's number: sign, digits, fraction, exponent; "1.5.5" is two numbers, "-1-2" too.
bool TakeRawNumber(std::string_view& S, double& Value) {
  std::size_t I = 0;
  // The sign belongs to the number, so in "-1-2" the second minus ends the first number and starts
  // the next without a separator.
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
  std::size_t Digits = 0;
  while (I < S.size() && S[I] >= '0' && S[I] <= '9') ++I, ++Digits;
  if (I < S.size() && S[I] == '.') {
    ++I;
    while (I < S.size() && S[I] >= '0' && S[I] <= '9') ++I, ++Digits;
  }
  // A lone sign or dot is not a number. S is still untouched here, and the test also covers an
  // empty S before S[0] is read below.
  if (Digits == 0) return false;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    // The exponent is looked at through J and taken once a digit is found. In "2em" the e has no
    // digit after it, so the number is 2 and "em" stays in S.
    std::size_t J = I + 1;
    if (J < S.size() && (S[J] == '+' || S[J] == '-')) ++J;
    if (J < S.size() && S[J] >= '0' && S[J] <= '9') {
      while (J < S.size() && S[J] >= '0' && S[J] <= '9') ++J;
      I = J;
    }
  }
  // from_chars: the process locale must not turn "3.6" into 3 or 36.
  auto [Ptr, Ec] = std::from_chars(S.data() + (S[0] == '+' ? 1 : 0), S.data() + I, Value);
  // A number beyond the range of a double reads as 0 and parsing goes on, while other conversion
  // failures stop the caller.
  if (Ec == std::errc::result_out_of_range) Value = 0;
  else if (Ec != std::errc() || Ptr != S.data() + I || !std::isfinite(Value)) return false;
  S.remove_prefix(I);
  return true;
}

// Arc flags may be written without separators ("a1 1 0 00 1 1").
bool TakeFlag(std::string_view& S, bool& Flag) {
  // Exactly one character is taken, which is why flags can't go through TakeSvgNumber: it would
  // read "00" as a single 0.
  SkipSeparator(S);
  if (S.empty() || (S.front() != '0' && S.front() != '1')) return false;
  Flag = S.front() == '1';
  S.remove_prefix(1);
  return true;
}

// The endpoint arc of SVG as cubic Bézier curves (the centre parameterisation of the
// SVG implementation notes, at most a quarter turn per curve).
void ArcTo(TGPPath& Path, double X0, double Y0, double Rx, double Ry, double Angle, bool Large, bool Sweep,
           double X, double Y) {
  // An arc that ends where it starts has no defined centre, so nothing is added.
  if (X0 == X && Y0 == Y) return;
  Rx = std::abs(Rx);
  Ry = std::abs(Ry);
  if (Rx == 0 || Ry == 0) {
    Path.LineTo(float(X), float(Y));
    return;
  }
  const double Pi = std::numbers::pi;
  double Phi = std::fmod(Angle, 360.0) * Pi / 180, CosP = std::cos(Phi), SinP = std::sin(Phi);
  double Dx = (X0 - X) / 2, Dy = (Y0 - Y) / 2;
  double X1 = CosP * Dx + SinP * Dy, Y1 = -SinP * Dx + CosP * Dy;
  // L above 1 means the ellipse is too small to reach both ends. Radii of 1 over a chord of 4 give
  // L = 4, so both grow by its root to 2 and the arc becomes a half ellipse.
  double L = X1 * X1 / (Rx * Rx) + Y1 * Y1 / (Ry * Ry);
  if (L > 1) {
    Rx *= std::sqrt(L);
    Ry *= std::sqrt(L);
  }
  double Num = Rx * Rx * Ry * Ry - Rx * Rx * Y1 * Y1 - Ry * Ry * X1 * X1;
  double Den = Rx * Rx * Y1 * Y1 + Ry * Ry * X1 * X1;
  // Rounding can push Num slightly below zero after the radii have been enlarged, so it is held at
  // 0 before the root.
  double Co = Den > 0 ? std::sqrt(std::max(0.0, Num / Den)) : 0;
  // Two ellipses pass through both ends; the sign of Co picks the centre that fits the two flags.
  if (Large == Sweep) Co = -Co;
  double Cx1 = Co * Rx * Y1 / Ry, Cy1 = -Co * Ry * X1 / Rx;
  double Cx = CosP * Cx1 - SinP * Cy1 + (X0 + X) / 2, Cy = SinP * Cx1 + CosP * Cy1 + (Y0 + Y) / 2;
  auto AngleOf = [](double Ux, double Uy, double Vx, double Vy) {
    // Signed angle from U to V by cross and dot product, in the range of atan2, so DT may still
    // run the wrong way round until the sweep corrections below.
    return std::atan2(Ux * Vy - Uy * Vx, Ux * Vx + Uy * Vy);
  };
  double T1 = AngleOf(1, 0, (X1 - Cx1) / Rx, (Y1 - Cy1) / Ry);
  double DT = AngleOf((X1 - Cx1) / Rx, (Y1 - Cy1) / Ry, (-X1 - Cx1) / Rx, (-Y1 - Cy1) / Ry);
  if (!Sweep && DT > 0) DT -= 2 * Pi;
  if (Sweep && DT < 0) DT += 2 * Pi;
  // A half turn gives 2 curves. The small subtraction keeps rounding noise just above a whole
  // number of quarters from adding another curve.
  int N = std::max(1, int(std::ceil(std::abs(DT) / (Pi / 2) - 1e-9)));
  // K is the handle length on the unit circle for one step, about 0.5523 for a quarter turn. Step
  // is signed, so K follows the direction of the arc.
  double Step = DT / N, K = 4.0 / 3.0 * std::tan(Step / 4);
  auto Map = [&](double Ex, double Ey) {
    return TGPPointF{float(CosP * Rx * Ex - SinP * Ry * Ey + Cx), float(SinP * Rx * Ex + CosP * Ry * Ey + Cy)};
  };
  for (int I = 0; I < N; ++I) {
    double A = T1 + I * Step, B = A + Step;
    TGPPointF P1 = Map(std::cos(A) - K * std::sin(A), std::sin(A) + K * std::cos(A));
    TGPPointF P2 = Map(std::cos(B) + K * std::sin(B), std::sin(B) - K * std::cos(B));
    // The last curve ends on the given point instead of the computed one, so the next segment
    // joins without a gap.
    TGPPointF P3 = I + 1 == N ? TGPPointF{float(X), float(Y)} : Map(std::cos(B), std::sin(B));
    Path.BezierTo(P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y);
  }
}

}  // namespace

bool TakeSvgNumber(std::string_view& S, double& Value) {
  // The separator is taken off S even when no number follows.
  SkipSeparator(S);
  return TakeRawNumber(S, Value);
}

std::vector<double> ParseSvgNumberList(std::string_view Text) {
  std::vector<double> Out;
  double V;
  while (TakeSvgNumber(Text, V)) Out.push_back(V);
  return Out;
}

bool ParseSvgPathData(std::string_view S, TGPPath& Path) {
  double X = 0, Y = 0, StartX = 0, StartY = 0;  // current point, figure start
  double CtlX = 0, CtlY = 0;                    // last control point (for S and T)
  char Last = 0;
  char Cmd = 0;
  bool NeedMove = false;  // after a close, the next segment starts at the figure's start
  std::size_t Segments = 0;
  SkipSpace(S);
  while (!S.empty()) {
    // Counted once per segment, before its numbers are read, so implicit repeats such as the pairs
    // after one L count too.
    if (++Segments > MaxSvgPathSegments) return false;
    char C = S.front();
    if (std::string_view("MmZzLlHhVvCcSsQqTtAa").find(C) != std::string_view::npos) {
      Cmd = C;
      S.remove_prefix(1);
    } else if (Cmd == 0 || Cmd == 'z' || Cmd == 'Z') {
      return false;  // numbers without a command
    } else if (Cmd == 'M') {
      Cmd = 'L';  // further pairs after a moveto are linetos
    } else if (Cmd == 'm') {
      Cmd = 'l';
    }
    // Last is 0 until a segment has been completed, so data that does not open with a moveto is
    // refused before anything is appended.
    if (Last == 0 && Cmd != 'M' && Cmd != 'm') return false;
    bool Rel = Cmd >= 'a';
    // Taken before the cases change X and Y, so the control points and the end of one relative
    // segment share the same origin.
    double Ox = Rel ? X : 0, Oy = Rel ? Y : 0;
    double V[7];
    // From lets the arc case fill V[0..2], read its two flags, and then go on with V[3..4].
    auto Take = [&](int N, int From = 0) {
      for (int I = From; I < From + N; ++I)
        if (!TakeSvgNumber(S, V[I])) return false;
      return true;
    };
    // In "M0 0 L9 0 Z L5 5" the second line needs a figure of its own starting at 0,0. A moveto
    // opens one itself, and a repeated close needs none.
    if (NeedMove && Cmd != 'M' && Cmd != 'm' && Cmd != 'Z' && Cmd != 'z') {
      Path.MoveTo(float(X), float(Y));
      NeedMove = false;
    }
    switch (Cmd) {
      case 'M':
      case 'm':
        if (!Take(2)) return false;
        X = Ox + V[0];
        Y = Oy + V[1];
        Path.MoveTo(float(X), float(Y));
        NeedMove = false;
        StartX = X;
        StartY = Y;
        CtlX = X, CtlY = Y;
        break;
      case 'Z':
      case 'z':
        Path.CloseFigure();
        X = StartX;
        Y = StartY;
        CtlX = X, CtlY = Y;
        NeedMove = true;
        break;
      case 'L':
      case 'l':
        if (!Take(2)) return false;
        X = Ox + V[0];
        Y = Oy + V[1];
        Path.LineTo(float(X), float(Y));
        CtlX = X, CtlY = Y;
        break;
      case 'H':
      case 'h':
        if (!Take(1)) return false;
        X = Ox + V[0];
        Path.LineTo(float(X), float(Y));
        CtlX = X, CtlY = Y;
        break;
      case 'V':
      case 'v':
        if (!Take(1)) return false;
        Y = Oy + V[0];
        Path.LineTo(float(X), float(Y));
        CtlX = X, CtlY = Y;
        break;
      case 'C':
      case 'c':
      case 'S':
      case 's': {
        bool Smooth = Cmd == 'S' || Cmd == 's';
        if (!Take(Smooth ? 4 : 6)) return false;
        double X1, Y1;
        int I = 0;
        if (Smooth) {
          bool Follows = Last == 'C' || Last == 'c' || Last == 'S' || Last == 's';
          // The handle is the previous one mirrored in the current point: with X = 10 and CtlX = 8
          // it is 12. After a segment that is not cubic it falls on the current point.
          X1 = Follows ? 2 * X - CtlX : X;
          Y1 = Follows ? 2 * Y - CtlY : Y;
        } else {
          X1 = Ox + V[0];
          Y1 = Oy + V[1];
          I = 2;
        }
        double X2 = Ox + V[I], Y2 = Oy + V[I + 1], X3 = Ox + V[I + 2], Y3 = Oy + V[I + 3];
        Path.BezierTo(float(X1), float(Y1), float(X2), float(Y2), float(X3), float(Y3));
        CtlX = X2, CtlY = Y2;
        X = X3, Y = Y3;
        break;
      }
      case 'Q':
      case 'q':
      case 'T':
      case 't': {
        bool Smooth = Cmd == 'T' || Cmd == 't';
        if (!Take(Smooth ? 2 : 4)) return false;
        double Qx, Qy;
        int I = 0;
        if (Smooth) {
          bool Follows = Last == 'Q' || Last == 'q' || Last == 'T' || Last == 't';
          Qx = Follows ? 2 * X - CtlX : X;
          Qy = Follows ? 2 * Y - CtlY : Y;
        } else {
          Qx = Ox + V[0];
          Qy = Oy + V[1];
          I = 2;
        }
        double X3 = Ox + V[I], Y3 = Oy + V[I + 1];
        // A quadratic equals the cubic whose handles lie two thirds of the way to Qx,Qy. From 0
        // over 3 to 6 the handles are 2 and 4.
        Path.BezierTo(float(X + 2.0 / 3 * (Qx - X)), float(Y + 2.0 / 3 * (Qy - Y)), float(X3 + 2.0 / 3 * (Qx - X3)),
                      float(Y3 + 2.0 / 3 * (Qy - Y3)), float(X3), float(Y3));
        // The quadratic control point is kept, not the cubic handles, because a following T
        // mirrors this one.
        CtlX = Qx, CtlY = Qy;
        X = X3, Y = Y3;
        break;
      }
      case 'A':
      case 'a': {
        bool Large, Sweep;
        if (!Take(3) || !TakeFlag(S, Large) || !TakeFlag(S, Sweep) || !Take(2, 3)) return false;
        double X3 = Ox + V[3], Y3 = Oy + V[4];
        ArcTo(Path, X, Y, V[0], V[1], V[2], Large, Sweep, X3, Y3);
        X = X3, Y = Y3;
        CtlX = X, CtlY = Y;
        break;
      }
    }
    Last = Cmd;
    // Takes trailing space too, so the loop ends on an empty S instead of failing at a blank.
    SkipSeparator(S);
  }
  return true;
}

// M is written on success only, so a caller's matrix survives a malformed list. An empty text
// succeeds with the starting matrix.
bool ParseSvgTransform(std::string_view S, TGPMatrix& M) {
  TGPMatrix Out;
  SkipSpace(S);
  while (!S.empty()) {
    std::size_t Open = S.find('(');
    if (Open == std::string_view::npos) return false;
    std::string_view Name = S.substr(0, Open);
    while (!Name.empty() && IsSpace(Name.back())) Name.remove_suffix(1);
    S.remove_prefix(Open + 1);
    double V[6];
    int N = 0;
    for (; N < 6; ++N)
      if (!TakeSvgNumber(S, V[N])) break;
    SkipSpace(S);
    if (S.empty() || S.front() != ')') return false;
    S.remove_prefix(1);
    TGPMatrix T;
    const double Pi = std::numbers::pi;
    if (Name == "matrix" && N == 6) {
      T = {V[0], V[1], V[2], V[3], V[4], V[5]};
    } else if (Name == "translate" && (N == 1 || N == 2)) {
      T = TGPMatrix::Translate(V[0], N == 2 ? V[1] : 0);
    } else if (Name == "scale" && (N == 1 || N == 2)) {
      T = TGPMatrix::Scale(V[0], N == 2 ? V[1] : V[0]);
    } else if (Name == "rotate" && (N == 1 || N == 3)) {
      T = TGPMatrix::Rotate(V[0]);
      // Moves the centre to the origin, turns, and moves it back.
      if (N == 3)
        T = TGPMatrix::Translate(-V[1], -V[2]).Then(T).Then(TGPMatrix::Translate(V[1], V[2]));
    } else if (Name == "skewX" && N == 1) {
      T = {1, 0, std::tan(V[0] * Pi / 180), 1, 0, 0};
    } else if (Name == "skewY" && N == 1) {
      T = {1, std::tan(V[0] * Pi / 180), 0, 1, 0, 0};
    } else {
      return false;
    }
    // For "translate(10) scale(2)" the point 1 is first doubled and then moved, giving 12.
    Out = T.Then(Out);  // later entries apply first, inside the earlier ones
    SkipSeparator(S);
  }
  M = Out;
  return true;
}
