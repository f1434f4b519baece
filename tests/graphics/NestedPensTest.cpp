// The vector writer of nested pens gives the row the exact runs give, over the brush: nested
// spans touching or apart, pens of no pixels to longer than a vector, figures without a pen,
// innermost spans at and past the narrowest the vector writer takes. The vector cutting of
// the pens from the figures' parts gives the pens one figure at a time gives: rows nested
// throughout, with figures that write nothing, that cover the area, that are not nested or
// whose pen reaches across the span above, at every count around the vector's eight.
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

TEST(NestedPens, VectorCuttingGivesThePensOfOneFigureAtATime) {
  std::mt19937 random(11);
  auto between = [&](int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(random);
  };
  const int32_t areaLeft = 0, areaRight = 300;
  int decided = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    const size_t count = size_t(between(1, 40));
    const size_t padded = Raster::NestedPadding(count);
    std::vector<Raster::TNestedParts> parts(padded, Raster::NestedSentinel);
    std::vector<int32_t> hasPen(padded, 0);
    std::vector<TPixel> colors(padded, 0);
    // Outermost first, each span within the one before it, from a little beyond the area in.
    int32_t left = areaLeft - between(0, 3), right = areaRight + between(0, 3);
    const int oddity = between(0, 3);  // how often a figure is made amiss: never to often
    for (size_t k = 0; k < count; ++k) {
      const bool pen = between(0, 4) != 0;
      const int32_t width = std::max(right - left, 0);
      const int32_t p0 = left, p3 = right;
      const int32_t p1 = p0 + (pen ? between(0, std::min(width / 2, 10)) : 0);
      const int32_t p2 = p3 - (pen ? between(0, std::min(width / 2, 10)) : 0);
      Raster::TNestedParts figure{p0, p1, p2, p3};
      if (!pen) figure = Raster::TNestedParts{between(-5, 5), p0, p3, between(-5, 5)};
      switch (oddity == 0 ? 0 : between(0, 12 / oddity)) {
        case 1:  // writes nothing
          figure = pen ? Raster::TNestedParts{p0, p0, p0, p0} : Raster::TNestedParts{0, p2, p1, 0};
          break;
        case 2:  // reaches outside the figure below it
          (pen ? figure.P0 : figure.P1) -= between(1, 3);
          break;
        case 3:  // a pen into the middle of the row
          if (pen) figure.P1 = figure.P2 = (p0 + p3) / 2;
          break;
        case 4:  // covers the whole area
          figure.P0 = figure.P1 = areaLeft - between(0, 2);
          figure.P2 = figure.P3 = areaRight + between(0, 2);
          break;
        default:
          break;
      }
      parts[k] = figure;
      hasPen[k] = pen ? -1 : 0;
      colors[k] = 0xFF000000u | uint32_t(between(0, 0xFFFFFF));
      // The next span in starts past this figure's pen, or level with it.
      left = std::max(left, p1 + between(0, 2));
      right = std::min(right, p2 - between(0, 2));
    }
    std::vector<Raster::TNestedPen> exact(padded), vector(padded);
    const size_t first = Raster::NestPensExact(parts.data(), hasPen.data(), colors.data(), count,
                                               areaLeft, areaRight, exact.data());
    ASSERT_EQ(Raster::NestPens(parts.data(), hasPen.data(), colors.data(), count, areaLeft,
                               areaRight, vector.data()),
              first)
        << "trial " << trial;
    size_t got = 0;
    if (!Raster::NestPensVector(parts.data(), hasPen.data(), colors.data(), count, areaLeft,
                                areaRight, vector.data(), got))
      continue;
    ++decided;
    ASSERT_EQ(got, first) << "trial " << trial;
    for (size_t k = first; k < count; ++k) {
      const Raster::TNestedPen& a = exact[k];
      const Raster::TNestedPen& b = vector[k];
      ASSERT_TRUE(a.Left == b.Left && a.Right == b.Right && a.LeftCount == b.LeftCount &&
                  a.RightCount == b.RightCount && a.Color == b.Color)
          << "trial " << trial << ", pen " << k << " of " << count;
    }
  }
  // Most rows made nested throughout are decided by the vector cutting itself.
  if (__builtin_cpu_supports("avx2")) EXPECT_GT(decided, 10000);
}

}  // namespace
