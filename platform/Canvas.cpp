/*
 * Records vector figures as a flat list of operations, with the affine arithmetic, brush set-up
 * and PNG unpacking that go with them. The path builders append to FOps and share FOpen, which
 * tells whether the next point continues the current figure or begins one, so the order of calls
 * shapes the result. GetBounds and Transform walk that list afterwards, and Transform replaces it
 * with a mapped one. Loading from a file goes through FromPng, which on success hands converted
 * colour words to FromPixels.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/PngCodec.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
}  // namespace

void TGPPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle) {
  TOp Op{TOpKind::Arc, X, Y, Width, Height, StartAngle, SweepAngle};
  // Decided now from FOpen, because the op stores a box and angles, not a start point that a Move
  // could carry.
  Op.NewFigure = !FOpen;
  FOps.push_back(Op);
  FOpen = true;
}

void TGPPath::AddLine(float X1, float Y1, float X2, float Y2) {
  // In an open figure the first end is recorded as a Line, which joins it to the previous point;
  // otherwise it is the Move that starts the figure.
  FOps.push_back({FOpen ? TOpKind::Line : TOpKind::Move, X1, Y1, 0, 0, 0, 0});
  FOps.push_back({TOpKind::Line, X2, Y2, 0, 0, 0, 0});
  FOpen = true;
}

void TGPPath::AddLines(const std::vector<TGPPointF>& Points) {
  for (const TGPPointF& P : Points) {
    FOps.push_back({FOpen ? TOpKind::Line : TOpKind::Move, P.X, P.Y, 0, 0, 0, 0});
    FOpen = true;
  }
}

void TGPPath::AddRectangle(const TGPRectF& R) {
  // Clearing FOpen turns the first corner into a Move, so a figure still being built is neither
  // joined to the rectangle nor closed by it.
  FOpen = false;
  AddLines({{R.X, R.Y}, {R.Right(), R.Y}, {R.Right(), R.Bottom()}, {R.X, R.Bottom()}});
  CloseFigure();
}

void TGPPath::AddEllipse(const TGPRectF& R) {
  FOpen = false;
  AddArc(R, 0, 360);
  CloseFigure();
}

void TGPPath::CloseFigure() {
  // With no figure open nothing is recorded, so a repeated call adds no second Close.
  if (FOpen) FOps.push_back({TOpKind::Close, 0, 0, 0, 0, 0, 0});
  FOpen = false;
}

TGPRectF TGPPath::GetBounds() const {
  // The limits start inverted: the first point replaces them, and with no points X1 stays below
  // X0, which yields the zero rectangle at the end.
  float X0 = 1e30f, Y0 = 1e30f, X1 = -1e30f, Y1 = -1e30f;
  auto Add = [&](double X, double Y) {
    X0 = std::min(X0, float(X));
    Y0 = std::min(Y0, float(Y));
    X1 = std::max(X1, float(X));
    Y1 = std::max(Y1, float(Y));
  };
  for (const TOp& Op : FOps) {
    if (Op.Kind == TOpKind::Move || Op.Kind == TOpKind::Line) {
      Add(Op.A, Op.B);
    } else if (Op.Kind == TOpKind::Bezier) {  // the control points bound the curve
      Add(Op.A, Op.B);
      Add(Op.C, Op.D);
      Add(Op.E, Op.F);
    } else if (Op.Kind == TOpKind::Arc) {
      double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0, Rx = Op.C / 2.0, Ry = Op.D / 2.0;
      // A negative sweep runs backwards, so the ends are put in order: start 90 with sweep -60
      // covers 30 to 90.
      double S = std::min(Op.E, Op.E + Op.F), E = std::max(Op.E, Op.E + Op.F);
      auto At = [&](double Deg) { Add(Cx + Rx * std::cos(Deg * Pi / 180), Cy + Ry * std::sin(Deg * Pi / 180)); };
      At(S);
      At(E);
      // Between its ends an arc can reach an extreme only at a multiple of 90 degrees. From 45 to
      // 135 the loop starts at ceil(0.5) * 90 = 90 and adds the bottom point, which neither end
      // reaches.
      for (double K = std::ceil(S / 90) * 90; K < E; K += 90) At(K);
    }
  }
  if (X1 < X0) return {};
  return {X0, Y0, X1 - X0, Y1 - Y0};
}

TGPBrush TGPBrush::LinearGradient(const TGPRectF& R, TARGB Color1, TARGB Color2, bool Horizontal) {
  TGPBrush B(Color1);
  B.FColor2 = Color2;
  B.FGradient = true;
  B.FHorizontal = Horizontal;
  B.FRect = R;
  return B;
}

void TGPPath::MoveTo(float X, float Y) {
  FOps.push_back({TOpKind::Move, X, Y, 0, 0, 0, 0});
  FOpen = true;
}

void TGPPath::LineTo(float X, float Y) {
  FOps.push_back({FOpen ? TOpKind::Line : TOpKind::Move, X, Y, 0, 0, 0, 0});
  FOpen = true;
}

void TGPPath::BezierTo(float X1, float Y1, float X2, float Y2, float X3, float Y3) {
  if (!FOpen) MoveTo(X1, Y1);
  FOps.push_back({TOpKind::Bezier, X1, Y1, X2, Y2, X3, Y3});
}

// A box with angles cannot describe a rotated or sheared arc, so arcs leave as cubics and the new
// list holds no Arc. FOpen and the fill mode are kept: building can go on, but points added later
// are not mapped.
void TGPPath::Transform(const TGPMatrix& M) {
  std::vector<TOp> Out;
  Out.reserve(FOps.size());
  for (const TOp& Op : FOps) {
    switch (Op.Kind) {
      case TOpKind::Move:
      case TOpKind::Line: {
        TGPPointF P = M.Apply(Op.A, Op.B);
        Out.push_back({Op.Kind, P.X, P.Y, 0, 0, 0, 0});
        break;
      }
      case TOpKind::Close: Out.push_back(Op); break;
      case TOpKind::Bezier: {
        TGPPointF P1 = M.Apply(Op.A, Op.B), P2 = M.Apply(Op.C, Op.D), P3 = M.Apply(Op.E, Op.F);
        Out.push_back({Op.Kind, P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y});
        break;
      }
      case TOpKind::Arc: {
        // Quarter turns or less per cubic, on the unit circle scaled to the box.
        double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0, Rx = Op.C / 2.0, Ry = Op.D / 2.0;
        double A0 = Op.E * Pi / 180, Sweep = Op.F * Pi / 180;
        // A sweep of 100 degrees gives ceil(1.11) = 2 pieces of 50 each. The lower limit of 1
        // keeps the division below valid for a zero sweep.
        int N = std::clamp(int(std::ceil(std::abs(Sweep) / (Pi / 2))), 1, 64);
        // K is the control handle's length on the unit circle, about 0.5523 for a quarter turn. It
        // takes the sign of Step, so a backward sweep gets backward handles.
        double Step = Sweep / N, K = 4.0 / 3.0 * std::tan(Step / 4);
        auto At = [&](double A) { return TGPPointF{float(Cx + Rx * std::cos(A)), float(Cy + Ry * std::sin(A))}; };
        TGPPointF S = At(A0);
        TGPPointF Start = M.Apply(S.X, S.Y);
        // NewFigure becomes an explicit Move here; otherwise a Line keeps the join from the
        // previous point to the arc's start.
        Out.push_back({Op.NewFigure ? TOpKind::Move : TOpKind::Line, Start.X, Start.Y, 0, 0, 0, 0});
        for (int I = 0; I < N; ++I) {
          double T0 = A0 + I * Step, T1 = T0 + Step;
          TGPPointF P1{float(Cx + Rx * (std::cos(T0) - K * std::sin(T0))), float(Cy + Ry * (std::sin(T0) + K * std::cos(T0)))};
          TGPPointF P2{float(Cx + Rx * (std::cos(T1) + K * std::sin(T1))), float(Cy + Ry * (std::sin(T1) - K * std::cos(T1)))};
          TGPPointF P3 = At(T1);
          P1 = M.Apply(P1.X, P1.Y);
          P2 = M.Apply(P2.X, P2.Y);
          P3 = M.Apply(P3.X, P3.Y);
          Out.push_back({TOpKind::Bezier, P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y});
        }
        break;
      }
    }
  }
  FOps = std::move(Out);
}

TGPMatrix TGPMatrix::Rotate(double Degrees) {
  double A = Degrees * Pi / 180, C = std::cos(A), S = std::sin(A);
  return {C, S, -S, C, 0, 0};
}

// The offset passes through N as well: a shift by 10 followed by a scale of 2 gives DX = 10 * 2 +
// 0 = 20.
TGPMatrix TGPMatrix::Then(const TGPMatrix& N) const {
  return {M11 * N.M11 + M12 * N.M21,        M11 * N.M12 + M12 * N.M22,        M21 * N.M11 + M22 * N.M21,
          M21 * N.M12 + M22 * N.M22,        DX * N.M11 + DY * N.M21 + N.DX, DX * N.M12 + DY * N.M22 + N.DY};
}

bool TGPMatrix::Invert(TGPMatrix& Out) const {
  double D = M11 * M22 - M12 * M21;
  // The limit is absolute, so a very small scale also counts as singular: 1e-7 on both axes gives
  // a determinant of 1e-14.
  if (!std::isfinite(D) || std::abs(D) < 1e-12) return false;
  Out = {M22 / D, -M12 / D, -M21 / D, M11 / D, (M21 * DY - M22 * DX) / D, (M12 * DX - M11 * DY) / D};
  return true;
}

double TGPMatrix::MeanScale() const { return std::sqrt(std::abs(M11 * M22 - M12 * M21)); }

TGPBrush TGPBrush::Gradient(TGPGradient G) {
  // The first stop doubles as the plain colour and must be read before G is moved from. FGradient
  // stays false, so this kind is recognised by GetGradient, not IsGradient.
  TGPBrush B(G.Stops.empty() ? 0 : G.Stops.front().Color);
  B.FPaint = std::make_shared<const TGPGradient>(std::move(G));
  return B;
}

// The pen holds its own copy, so later changes to B do not reach it; copies of the pen share that
// one constant brush.
void TGPPen::SetBrush(const TGPBrush& B) { FBrush = std::make_shared<const TGPBrush>(B); }

namespace {
constexpr int MaxBitmapSide = 16384;
}  // namespace

std::unique_ptr<TGPBitmap> TGPBitmap::FromPng(const std::uint8_t* Data, std::size_t Size) {
  TPngImage Png;
  // Failure yields an empty bitmap object, not a null pointer, so callers test Ok().
  if (!Data || !DecodePng(Data, Size, MaxBitmapSide, Png)) return std::unique_ptr<TGPBitmap>(new TGPBitmap());
  std::vector<TARGB> Px(std::size_t(Png.Width) * Png.Height);
  for (std::size_t I = 0; I < Px.size(); ++I) {
    const std::uint8_t* S = &Png.Rgba[I * 4];
    // Reorders RGBA bytes into an ARGB word: 10 20 30 FF (hex) becomes 0xFF102030.
    Px[I] = (TARGB(S[3]) << 24) | (TARGB(S[0]) << 16) | (TARGB(S[1]) << 8) | S[2];
  }
  return FromPixels(Png.Width, Png.Height, Px.data());
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromFile(const std::string& FileName) {
  std::ifstream F(FileName, std::ios::binary);
  if (!F) return std::unique_ptr<TGPBitmap>(new TGPBitmap());
  std::vector<std::uint8_t> Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  return FromPng(Bytes.data(), Bytes.size());
}
