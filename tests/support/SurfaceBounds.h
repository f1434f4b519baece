#pragma once
// Bounding boxes of pixels, for tests that check where something was drawn rather than every
// pixel of it.
#include <algorithm>
#include <climits>

#include "pixels/Surface.h"

// The smallest rectangle holding every pixel (x, y) of a Width by Height area for which
// Test(x, y) holds; empty when none does.
template <class TTest>
TRect BoundsWhere(int Width, int Height, TTest&& Test) {
  TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (Test(x, y))
        bounds = TRect{std::min(bounds.Left, x), std::min(bounds.Top, y),
                       std::max(bounds.Right, x + 1), std::max(bounds.Bottom, y + 1)};
  return bounds.IsEmpty() ? TRect{} : bounds;
}

// Every pixel that is not Background.
inline TRect InkBounds(const TSurface& Surface, TPixel Background) {
  return BoundsWhere(Surface.Width(), Surface.Height(),
                     [&](int X, int Y) { return Surface.At(X, Y) != Background; });
}

// Every pixel where A and B differ; surfaces of two sizes differ everywhere in the larger.
inline TRect DifferenceBounds(const TSurface& A, const TSurface& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return TRect{0, 0, std::max(A.Width(), B.Width()), std::max(A.Height(), B.Height())};
  return BoundsWhere(A.Width(), A.Height(), [&](int X, int Y) { return A.At(X, Y) != B.At(X, Y); });
}
