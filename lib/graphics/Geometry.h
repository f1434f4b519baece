#pragma once
// Points and affine maps in floating point, for the shapes the metafile player maps from
// logical units to pixels. Device coordinate (x, y) is the centre of pixel (x, y).
#include <algorithm>
#include <cmath>
#include <cstdint>

struct TPointF {
  double X = 0;
  double Y = 0;
};

inline TPointF operator+(TPointF A, TPointF B) { return TPointF{A.X + B.X, A.Y + B.Y}; }
inline TPointF operator-(TPointF A, TPointF B) { return TPointF{A.X - B.X, A.Y - B.Y}; }
inline TPointF operator*(TPointF A, double S) { return TPointF{A.X * S, A.Y * S}; }
inline double Dot(TPointF A, TPointF B) { return A.X * B.X + A.Y * B.Y; }
inline double Cross(TPointF A, TPointF B) { return A.X * B.Y - A.Y * B.X; }
inline double Length(TPointF A) { return std::hypot(A.X, A.Y); }

// V rounded to the nearest whole number within [Low, High]; not-a-number gives 0 (or Low when
// 0 lies outside the range).
inline int32_t RoundedWithin(double V, double Low = -1e9, double High = 1e9) {
  if (std::isnan(V)) return int32_t(std::clamp(0.0, Low, High));
  // The cast truncates towards zero; one less below zero makes it the floor, without a call
  // into the maths library on processors that lack a rounding instruction.
  const double shifted = std::clamp(V + 0.5, Low, High);
  const int32_t whole = int32_t(shifted);
  return whole - (double(whole) > shifted);
}

// x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy: the layout of the platform's XFORM.
struct TAffine {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

  TPointF Apply(TPointF P) const {
    return TPointF{M11 * P.X + M21 * P.Y + Dx, M12 * P.X + M22 * P.Y + Dy};
  }
  // Maps a direction: the linear part only.
  TPointF ApplyLinear(TPointF V) const {
    return TPointF{M11 * V.X + M21 * V.Y, M12 * V.X + M22 * V.Y};
  }
  double Determinant() const { return M11 * M22 - M12 * M21; }
  // How much the map scales lengths on average: the square root of the area factor.
  double Scale() const { return std::sqrt(std::fabs(Determinant())); }
  // True when axis-parallel rectangles stay axis-parallel.
  bool KeepsAxes() const { return M12 == 0 && M21 == 0; }
  bool IsFinite() const {
    return std::isfinite(M11) && std::isfinite(M12) && std::isfinite(M21) && std::isfinite(M22) &&
           std::isfinite(Dx) && std::isfinite(Dy);
  }
  // The map back; the identity for a map that loses a dimension.
  TAffine Inverse() const {
    const double det = Determinant();
    if (det == 0 || !std::isfinite(det)) return TAffine{};
    const double a = M22 / det, b = -M12 / det, c = -M21 / det, d = M11 / det;
    return TAffine{a, b, c, d, -(a * Dx + c * Dy), -(b * Dx + d * Dy)};
  }
};

// First A, then B.
inline TAffine Then(const TAffine& A, const TAffine& B) {
  return TAffine{A.M11 * B.M11 + A.M12 * B.M21,      A.M11 * B.M12 + A.M12 * B.M22,
                 A.M21 * B.M11 + A.M22 * B.M21,      A.M21 * B.M12 + A.M22 * B.M22,
                 A.Dx * B.M11 + A.Dy * B.M21 + B.Dx, A.Dx * B.M12 + A.Dy * B.M22 + B.Dy};
}
