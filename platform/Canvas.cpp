#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
}  // namespace

void TGPPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle) {
  TOp Op{TOpKind::Arc, X, Y, Width, Height, StartAngle, SweepAngle};
  Op.NewFigure = !FOpen;
  FOps.push_back(Op);
  FOpen = true;
}

void TGPPath::AddLine(float X1, float Y1, float X2, float Y2) {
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
  if (FOpen) FOps.push_back({TOpKind::Close, 0, 0, 0, 0, 0, 0});
  FOpen = false;
}

TGPRectF TGPPath::GetBounds() const {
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
    } else if (Op.Kind == TOpKind::Arc) {
      double Cx = Op.A + Op.C / 2.0, Cy = Op.B + Op.D / 2.0, Rx = Op.C / 2.0, Ry = Op.D / 2.0;
      double S = std::min(Op.E, Op.E + Op.F), E = std::max(Op.E, Op.E + Op.F);
      auto At = [&](double Deg) { Add(Cx + Rx * std::cos(Deg * Pi / 180), Cy + Ry * std::sin(Deg * Pi / 180)); };
      At(S);
      At(E);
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

float PixelOffsetShift(TPixelOffsetMode Mode) {
  switch (Mode) {
    case TPixelOffsetMode::Default:
    case TPixelOffsetMode::HighSpeed:
    case TPixelOffsetMode::None: return 0.5f;
    case TPixelOffsetMode::HighQuality:
    case TPixelOffsetMode::Half: break;
  }
  return 0;
}
