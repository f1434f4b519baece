#include "graphics/Curves.h"

#include <algorithm>
#include <cmath>

namespace Curves {
namespace {

constexpr double Tolerance = 0.3;
constexpr int MostSegments = 256;

// The steps for a curve whose larger second difference of control points is Bend long.
double WantedSteps(double Bend) { return std::ceil(std::sqrt(0.75 * Bend / Tolerance)); }

// WantedSteps of the longer of A and B, the lengths taken without hypot, which costs as much
// as the rest of a short curve's flattening: a square root of the squares differs from it by
// an ulp or so, which moves the count only when it falls next to a whole number, and there the
// lengths are taken again as hypot takes them.
double WantedSteps(TPointF A, TPointF B) {
  const double squared = std::max(A.X * A.X + A.Y * A.Y, B.X * B.X + B.Y * B.Y);
  const double steps = std::sqrt(0.75 * std::sqrt(squared) / Tolerance);
  if (steps < MostSegments) {
    const double whole = double(int(steps)), part = steps - whole;
    if (part > 1e-6 && part < 1 - 1e-6) return whole + 1;
  }
  return WantedSteps(std::max(Length(A), Length(B)));
}

// The Bernstein weights of the four control points at t = I / Steps.
struct TWeights {
  double A, B, C, D;
};
TWeights WeightsAt(int I, int Steps) {
  const double t = double(I) / Steps, s = 1 - t;
  return TWeights{s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
}

// The weights of the step counts most curves take, worked out once: they cost as much as the
// rest of a point. Count n's are at FirstTabled(n), for steps 1 to n - 1.
constexpr int TabledSteps = 32;
constexpr size_t FirstTabled(int Steps) { return size_t((Steps - 1) * (Steps - 2) / 2); }
const std::vector<TWeights>& Tabled() {
  static const std::vector<TWeights> table = [] {
    std::vector<TWeights> weights;
    for (int steps = 1; steps <= TabledSteps; ++steps)
      for (int i = 1; i < steps; ++i) weights.push_back(WeightsAt(i, steps));
    return weights;
  }();
  return table;
}

}  // namespace

void FlattenBezier(TPointF P0, TPointF P1, TPointF P2, TPointF P3, std::vector<TPointF>& Out) {
  // Cut into n equal steps of t, the error is at most 3/4 of the largest second difference of
  // the control points over n squared.
  double wanted = WantedSteps(P0 - P1 * 2 + P2, P1 - P2 * 2 + P3);
  if (!std::isfinite(wanted)) wanted = MostSegments;
  const int steps = int(std::clamp(wanted, 1.0, double(MostSegments)));
  const size_t at = Out.size();
  Out.resize(at + size_t(steps));
  TPointF* out = Out.data() + at;
  auto put = [&](const TWeights& W) {
    *out++ = TPointF{W.A * P0.X + W.B * P1.X + W.C * P2.X + W.D * P3.X,
                     W.A * P0.Y + W.B * P1.Y + W.C * P2.Y + W.D * P3.Y};
  };
  if (steps <= TabledSteps) {
    const TWeights* weights = Tabled().data() + FirstTabled(steps);
    for (int i = 1; i < steps; ++i) put(weights[i - 1]);
  } else {
    for (int i = 1; i < steps; ++i) put(WeightsAt(i, steps));
  }
  *out = P3;
}

TPointF TEllipse::At(double T) const { return Center + U * std::cos(T) + V * std::sin(T); }

double TEllipse::ParameterOf(TPointF P) const {
  // Solve P - Center = U a + V b for (a, b); a degenerate ellipse takes the angle as it is.
  const TPointF d = P - Center;
  const double det = Cross(U, V);
  if (det == 0) return std::atan2(d.Y, d.X);
  return std::atan2(Cross(U, d) / det, Cross(d, V) / det);
}

void AppendArc(const TEllipse& E, double From, double To, std::vector<TPointF>& Out) {
  const double sweep = To - From;
  const int pieces = std::clamp(int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)), 1, 8);
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double t0 = From + step * i, t1 = t0 + step;
    const TPointF d0 = E.U * -std::sin(t0) + E.V * std::cos(t0);
    const TPointF d1 = E.U * -std::sin(t1) + E.V * std::cos(t1);
    const TPointF p0 = E.At(t0), p3 = E.At(t1);
    Out.push_back(p0 + d0 * k);
    Out.push_back(p3 - d1 * k);
    Out.push_back(p3);
  }
}

}  // namespace Curves
