#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/Surface.h"

namespace {

TEST(Surface, ZeroedIsTransparentBlackAtEverySize) {
  // Small pictures come from the heap; a block just freed with other content may come back.
  for (int side : {1, 7, 100, 1000}) {
    { TSurface dirty(side, side, 0xFFFFFFFF); }
    const TSurface surface = TSurface::Zeroed(side, side);
    ASSERT_EQ(surface.Width(), side);
    ASSERT_EQ(surface.Height(), side);
    const size_t count = size_t(side) * side;
    EXPECT_EQ(size_t(std::count(surface.Data(), surface.Data() + count, TPixel(0))), count) << side;
  }
  EXPECT_TRUE(TSurface::Zeroed(-3, 5).IsEmpty());
}

}  // namespace
