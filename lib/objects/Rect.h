#pragma once
// Points and rectangles in pixels. A TRect holds Left, Top, Right, Bottom as 32-bit signed
// integers with the right and bottom edges outside it, so Width = Right - Left.
#include <algorithm>
#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return TRect{Left, Top, Right, Bottom};
}
inline TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
inline TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline TRect UnionRect(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B.IsEmpty() ? TRect{} : B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

// True when every pixel of Inner lies in Outer; an empty Inner lies in anything.
inline bool ContainsRect(const TRect& Outer, const TRect& Inner) {
  return Inner.IsEmpty() || (Inner.Left >= Outer.Left && Inner.Top >= Outer.Top &&
                             Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom);
}

// Moves *R by (Dx, Dy) in place. False, changing nothing, when R is null.
inline bool OffsetRect(TRect* R, int Dx, int Dy) {
  if (!R) return false;
  R->Left += Dx;
  R->Right += Dx;
  R->Top += Dy;
  R->Bottom += Dy;
  return true;
}

// Grows *R by Dx on the left and right and Dy on the top and bottom; negative amounts shrink
// it, with no clamping, so it may end up empty or inverted.
inline bool InflateRect(TRect* R, int Dx, int Dy) {
  if (!R) return false;
  R->Left -= Dx;
  R->Right += Dx;
  R->Top -= Dy;
  R->Bottom += Dy;
  return true;
}
