#include "graphics/ColumnGather.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Rows of Width source pixels mapped onto Count destination pixels the way a stretch maps
// them, in either direction; the source is allocated to its exact size, so that a load past
// its last pixel is caught by the address sanitizer.
struct TGatherCase {
  int Width;
  int Count;
  bool Mirrored;
};

std::vector<int32_t> NearestColumns(const TGatherCase& Case) {
  std::vector<int32_t> columns(size_t(Case.Count));
  for (int x = 0; x < Case.Count; ++x) {
    const int32_t column = int32_t(int64_t(x) * Case.Width / Case.Count);
    columns[size_t(x)] = Case.Mirrored ? Case.Width - 1 - column : column;
  }
  return columns;
}

void ExpectGathered(const std::vector<int32_t>& Columns, int Width, const char* What) {
  std::unique_ptr<TPixel[]> source(new TPixel[size_t(Width)]);
  for (int x = 0; x < Width; ++x) source[size_t(x)] = 0xFF000000u | uint32_t(x * 2654435761u >> 8);
  std::unique_ptr<TPixel[]> next(new TPixel[size_t(Width)]());
  const TPixel* aheads[] = {nullptr, next.get()};
  for (const TPixel* ahead : aheads) {
    std::vector<TPixel> dest(Columns.size() + 1, 0x12345678u);
    Raster::GatherColumns(dest.data(), source.get(), Columns.data(), Columns.size(), ahead);
    for (size_t i = 0; i < Columns.size(); ++i)
      ASSERT_EQ(dest[i], source[size_t(Columns[i])]) << What << ", pixel " << i;
    EXPECT_EQ(dest.back(), 0x12345678u) << What << ": written past the row";
  }
}

// Shrinks by less than two take the two-load path wherever a group of eight spans 7 to 15
// columns; shrinks by more, enlargements and mirrored rows take the general loop; a row that
// ends inside a group finishes one pixel at a time.
TEST(GatherColumns, TakesTheSourcePixelEachColumnNames) {
  const TGatherCase cases[] = {
      {4000, 1920, false}, {4000, 1920, true}, {16, 8, false},   {15, 8, false},
      {17, 8, false},      {640, 292, false},  {640, 300, false}, {300, 640, false},
      {2000, 1000, false}, {2100, 1000, false}, {5000, 1000, false}, {23, 13, false},
      {1, 9, false},       {9, 1, false},      {33, 31, true},  {7, 8, false},
      {14, 8, false},      {8, 8, true},
  };
  for (const TGatherCase& c : cases)
    ExpectGathered(NearestColumns(c), c.Width,
                   (std::to_string(c.Width) + " onto " + std::to_string(c.Count) +
                    (c.Mirrored ? " mirrored" : ""))
                       .c_str());
}

// Columns out of order within a group (no stretch makes them, but the loop must not trust
// the first and last to bound the rest).
TEST(GatherColumns, ColumnsOutOfOrderAreTakenOneByOne) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int width = 16 + int(random() % 48);
    std::vector<int32_t> columns(size_t(8 + random() % 40));
    for (int32_t& column : columns) column = int32_t(random() % uint32_t(width));
    ExpectGathered(columns, width, ("random round " + std::to_string(round)).c_str());
  }
}

}  // namespace
