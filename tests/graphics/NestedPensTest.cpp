// The vector writer of nested pens gives the row the exact runs give, over the brush: nested
// spans touching or apart, pens of no pixels to longer than a vector, figures without a pen,
// innermost spans at and past the narrowest the vector writer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/NestedPens.h"

namespace {

TEST(NestedPens, VectorWriterGivesTheRowOfExactRuns) {
  std::mt19937 random(7);
  auto between = [&](int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(random);
  };
  const TPixel brush = 0xFFF0F0F0u;
  for (int trial = 0; trial < 20000; ++trial) {
    const int width = between(Raster::MinInnerSpan, 400);
    // Spans from the outermost in, each within the one before.
    std::vector<Raster::TNestedPen> pens;
    int left = 0, right = width;
    const int count = between(1, 30);
    for (int k = 0; k < count && right - left >= Raster::MinInnerSpan; ++k) {
      Raster::TNestedPen pen{left, right, 0, 0, 0xFF000000u | uint32_t(between(0, 0xFFFFFF))};
      // The next span in, at least MinInnerSpan wide; the pens stop short of it.
      const int room = right - left - Raster::MinInnerSpan;
      const int nextLeft = left + between(0, std::min(room, 12));
      const int nextRight = right - between(0, std::min(room - (nextLeft - left), 12));
      const bool last = k + 1 == count || between(0, 9) == 0;
      const int leftLimit = last ? (right - left) / 2 : nextLeft - left;
      const int rightLimit = last ? (right - left) / 2 : right - nextRight;
      if (between(0, 5) != 0) {
        pen.LeftCount = between(0, leftLimit);
        pen.RightCount = between(0, rightLimit);
      }
      pens.push_back(pen);
      if (last) break;
      left = nextLeft;
      right = nextRight;
    }
    std::vector<TPixel> exact(size_t(width), brush), vector(size_t(width), brush);
    Raster::WriteNestedPensExact(exact.data(), pens.data(), pens.size());
    Raster::WriteNestedPens(vector.data(), pens.data(), pens.size(), brush);
    ASSERT_EQ(vector, exact) << "trial " << trial << ", " << pens.size() << " figures";
  }
}

}  // namespace
