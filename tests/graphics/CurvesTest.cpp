// Flattened Béziers against the plainest statement of their rule: n equal steps of t, n the
// ceiling of the square root of 3/4 of the longer second difference of the control points over
// the tolerance, at most 256. However the count is found, the points must be exactly these.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/Curves.h"

namespace {

std::vector<TPointF> ReferenceFlattening(TPointF P0, TPointF P1, TPointF P2, TPointF P3) {
  const double bend = std::max(std::hypot(P0.X - 2 * P1.X + P2.X, P0.Y - 2 * P1.Y + P2.Y),
                               std::hypot(P1.X - 2 * P2.X + P3.X, P1.Y - 2 * P2.Y + P3.Y));
  double wanted = std::ceil(std::sqrt(0.75 * bend / 0.3));
  if (!std::isfinite(wanted)) wanted = 256;
  const int steps = int(std::clamp(wanted, 1.0, 256.0));
  std::vector<TPointF> out;
  for (int i = 1; i < steps; ++i) {
    const double t = double(i) / steps, s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    out.push_back(TPointF{a * P0.X + b * P1.X + c * P2.X + d * P3.X,
                          a * P0.Y + b * P1.Y + c * P2.Y + d * P3.Y});
  }
  out.push_back(P3);
  return out;
}

bool Same(const std::vector<TPointF>& A, const std::vector<TPointF>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::memcmp(&A[i], &B[i], sizeof(TPointF)) != 0) return false;
  return true;
}

// Random curves of every size, and curves whose step count falls exactly on a whole number
// (a second difference of 0.4 n^2 along an axis), where a rounding of the length shows.
TEST(Curves, FlattensBeziersIntoTheStepsTheirBendAsks) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int round = 0; round < 20000; ++round) {
    const double scale = std::pow(10.0, round % 7 - 1);
    TPointF p[4];
    for (TPointF& point : p) point = TPointF{unit(random) * scale, unit(random) * scale};
    if (round % 3 == 0) {
      // Second difference of P0 P1 P2 exactly 0.4 n^2 (or a hair off it) along one axis.
      const double n = 1 + double(random() % 255);
      const double bend = 0.4 * n * n + (round % 2 ? 0 : std::ldexp(1.0, -40) * n);
      p[2] = TPointF{2 * p[1].X - p[0].X + (round % 6 == 0 ? bend : 0),
                     2 * p[1].Y - p[0].Y + (round % 6 == 0 ? 0 : bend)};
    }
    std::vector<TPointF> actual;
    Curves::FlattenBezier(p[0], p[1], p[2], p[3], actual);
    ASSERT_TRUE(Same(actual, ReferenceFlattening(p[0], p[1], p[2], p[3]))) << "round " << round;
  }
  // Not a number and far beyond: the most steps.
  for (double far : {double(NAN), 1e300, -1e308}) {
    std::vector<TPointF> actual;
    const TPointF a{0, 0}, b{far, 1}, c{2, 2}, d{3, 0};
    Curves::FlattenBezier(a, b, c, d, actual);
    EXPECT_EQ(actual.size(), 256u) << far;
  }
}

}  // namespace
