// The column kernels of a stretch: the vector expansion of an enlarged row gives exactly what
// its scalar twin gives, for every start within the column list and every length, with the
// columns stepping by 0 or 1 as an enlargement makes them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/ColumnGather.h"

namespace {

TEST(ExpandColumns, VectorAndScalarAgreeAtEveryStartAndLength) {
  if (!Raster::SpanFillDetail::HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Columns that step by 0 or 1, as an enlargement by anything from 1 to 4 gives.
    const int repeat = 1 + round % 4;
    std::vector<int32_t> columns;
    int32_t column = 0;
    for (int i = 0; i < 90; ++i) {
      columns.push_back(column);
      if (std::uniform_int_distribution<int>(0, repeat - 1)(random) == 0) ++column;
    }
    // Room for seven pixels past the last column, as the kernel reads.
    std::vector<TPixel> source(size_t(column) + 8);
    for (TPixel& pixel : source) pixel = TPixel(random());
    for (size_t start = 0; start < 16; ++start) {
      for (size_t count = 0; start + count <= columns.size(); ++count) {
        std::vector<TPixel> scalar(count + 2, 0x12345678u), vector(count + 2, 0x12345678u);
        Raster::ExpandColumnsScalar(scalar.data() + 1, source.data(), columns.data() + start,
                                    count);
        Raster::ExpandColumnsAvx2(vector.data() + 1, source.data(), columns.data() + start,
                                  count);
        ASSERT_EQ(scalar, vector) << "start " << start << ", count " << count;
        // Only the pixels asked for are written.
        EXPECT_EQ(vector.front(), 0x12345678u);
        EXPECT_EQ(vector.back(), 0x12345678u);
      }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      TPixel one = 0;
      Raster::ExpandColumnsScalar(&one, source.data(), columns.data() + i, 1);
      ASSERT_EQ(one, source[size_t(columns[i])]);
    }
  }
}

}  // namespace
