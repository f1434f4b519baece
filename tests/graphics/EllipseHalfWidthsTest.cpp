// The half width of every row is the largest m with m*m*H*H <= W*W*(H*H - A*A), whatever
// the box: checked against a search in 128 bits for every row of every box up to 160 by 160
// and for rows of boxes at the edge of 64-bit products.
#include <gtest/gtest.h>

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

}  // namespace
