// The half width of every row is the largest m with m*m*H*H <= W*W*(H*H - A*A), whatever
// the box: checked against a search in 128 bits for every row of every box up to 160 by 160
// and for rows of boxes at the edge of 64-bit products. Rows asked for a run at a time are
// those asked for one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "graphics/EllipseHalfWidths.h"

namespace {

int64_t Exact(uint64_t W, uint64_t H, uint64_t A) {
  using TWide = unsigned __int128;
  const TWide limit = TWide(W) * W * ((H - A) * (H + A));
  auto inside = [&](uint64_t M) { return TWide(M) * M * (TWide(H) * H) <= limit; };
  uint64_t low = 0, high = W;  // the answer lies in [low, high]
  while (low < high) {
    const uint64_t middle = low + (high - low + 1) / 2;
    if (inside(middle))
      low = middle;
    else
      high = middle - 1;
  }
  return int64_t(low);
}

TEST(EllipseHalfWidths, EveryRowOfSmallBoxesFollowsTheIntegerRule) {
  for (uint64_t w = 1; w <= 160; ++w) {
    for (uint64_t h = 1; h <= 160; ++h) {
      const Raster::TEllipseHalfWidths widths{int64_t(w), int64_t(h)};
      for (uint64_t a = 0; a < h; ++a)
        ASSERT_EQ(widths.At(a), Exact(w, h, a)) << w << "x" << h << " offset " << a;
      EXPECT_EQ(widths.At(h), -1);
    }
  }
}

TEST(EllipseHalfWidths, RowsOfBoxesAtTheEdgeOf64BitProductsFollowTheIntegerRule) {
  const std::pair<uint64_t, uint64_t> boxes[] = {
      {65535, 65535}, {65535, 3}, {3, 65535}, {65534, 65533}, {65536, 65535}, {40000, 65535}};
  for (const auto& [w, h] : boxes) {
    const Raster::TEllipseHalfWidths widths{int64_t(w), int64_t(h)};
    for (uint64_t a = 0; a < h; a += 1 + a / 7)
      ASSERT_EQ(widths.At(a), Exact(w, h, a)) << w << "x" << h << " offset " << a;
    ASSERT_EQ(widths.At(h - 1), Exact(w, h, h - 1)) << w << "x" << h;
  }
}

// Every row of both halves' parities, from outside the box (where At gives -1) to the centre,
// in runs of every length, for every box up to 160 by 160 (circles among them, whose roots
// are often whole) and for a sweep of boxes up to full HD and past 16 bits.
TEST(EllipseHalfWidths, RowsAskedForInARunAreThoseAskedForOneByOne) {
  auto check = [](uint64_t W, uint64_t H) {
    const Raster::TEllipseHalfWidths widths{int64_t(W), int64_t(H)};
    std::vector<int64_t> run;
    for (uint64_t first : {2 * H + 1, 2 * H, H + 1, H, H - 1, H - 2}) {
      if (first > 2 * H + 1) continue;  // H - 1 or H - 2 wrapped below zero
      const size_t count = size_t(first / 2 + 1);
      for (size_t length : {count, count - 1, size_t(5)}) {
        length = std::min(length, count);
        run.assign(length + 1, -7);
        widths.Descending(first, length, run.data());
        for (size_t i = 0; i < length; ++i)
          ASSERT_EQ(run[i], widths.At(first - 2 * i))
              << W << "x" << H << " from " << first << " row " << i;
        ASSERT_EQ(run[length], -7) << "wrote past the run";
      }
    }
  };
  for (uint64_t w = 0; w <= 160; ++w)
    for (uint64_t h = 1; h <= 160; ++h) check(w, h);
  for (uint64_t w = 161; w <= 2000; w += 37)
    for (uint64_t h = 161; h <= 1200; h += 23) check(w, h);
  for (const auto& [w, h] : {std::pair<uint64_t, uint64_t>{1928, 1088}, {300, 300}, {65535, 401},
                             {65536, 300}, {70000, 70001}})
    check(w, h);
}

}  // namespace
