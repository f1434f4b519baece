// The column kernels of a stretch: the vector expansion of an enlarged row gives exactly what
// its scalar twin gives, for every start within the column list and every length, with the
// columns stepping by 0 or 1 as an enlargement makes them; a shrunk or any other row takes
// the source pixel each column names and reads nothing past the columns it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/ColumnGather.h"
#include "pixels/Pixel.h"

namespace {

constexpr TPixel Guard = 0x12345678u;

// Expand(Dest, Start, Count) against the scalar twin over the columns [Start, Start + Count),
// for every start below Starts and every length that fits, with a guard pixel either side of
// Dest that must stay as it was.
template <typename TExpand>
::testing::AssertionResult AgreesWithScalar(const std::vector<int32_t>& Columns,
                                            const std::vector<TPixel>& Source, size_t Starts,
                                            TExpand&& Expand) {
  for (size_t start = 0; start < Starts; ++start) {
    for (size_t count = 0; start + count <= Columns.size(); ++count) {
      std::vector<TPixel> scalar(count + 2, Guard), vector(count + 2, Guard);
      Raster::ExpandColumnsScalar(scalar.data() + 1, Source.data(), Columns.data() + start, count);
      Expand(vector.data() + 1, start, count);
      if (vector != scalar || vector.front() != Guard || vector.back() != Guard)
        return ::testing::AssertionFailure() << "start " << start << ", count " << count;
    }
  }
  return ::testing::AssertionSuccess();
}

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
    ASSERT_TRUE(AgreesWithScalar(columns, source, 16,
                                 [&](TPixel* Dest, size_t Start, size_t Count) {
                                   Raster::ExpandColumnsAvx2(Dest, source.data(),
                                                             columns.data() + Start, Count);
                                 }))
        << "round " << round;
    for (size_t i = 0; i < columns.size(); ++i) {
      TPixel one = 0;
      Raster::ExpandColumnsScalar(&one, source.data(), columns.data() + i, 1);
      ASSERT_EQ(one, source[size_t(columns[i])]);
    }
  }
}

// The planned expansion of rows enlarged two to five times, exactly or not, from every start
// within the column list and for every length: what the scalar twin gives, and nothing
// written outside the pixels asked for. A list that shrinks anywhere gets no plan.
TEST(ExpandPlanned, PlannedAndScalarAgreeAtEveryStartAndLength) {
  if (!Raster::SpanFillDetail::HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  for (const double scale : {2.0, 2.25, 3.0, 3.7, 5.0}) {
    std::vector<int32_t> columns(96);
    for (size_t i = 0; i < columns.size(); ++i) columns[i] = int32_t(double(i) / scale);
    const Raster::TExpandPlan plan = Raster::PlanExpand(columns.data(), columns.size());
    ASSERT_TRUE(plan.Usable) << "scale " << scale;
    std::vector<TPixel> source(size_t(columns.back()) + 8);
    for (size_t i = 0; i < source.size(); ++i) source[i] = TPixel(0x9E3779B9u * (i + 1));
    ASSERT_TRUE(AgreesWithScalar(columns, source, 20,
                                 [&](TPixel* Dest, size_t Start, size_t Count) {
                                   Raster::ExpandPlanned(Dest, source.data(), plan, columns.data(),
                                                         Start, Count);
                                 }))
        << "scale " << scale;
  }
  std::vector<int32_t> shrinking(16);
  for (size_t i = 0; i < shrinking.size(); ++i) shrinking[i] = int32_t(i * 2);
  EXPECT_FALSE(Raster::PlanExpand(shrinking.data(), shrinking.size()).Usable);
}

// A whole-number enlargement, as a stretch's columns make it from any starting column of the
// destination (the phase) and padded at the end by repeating the last column, is found with its
// factor and phase, and its fixed-permute expansion gives what the scalar twin gives at every
// start and length, writing nothing outside the pixels asked for. Columns that are not such an
// enlargement are not taken for one.
TEST(ExpandWhole, FixedPermutesAndScalarAgreeAtEveryStartAndLength) {
  if (!Raster::SpanFillDetail::HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  for (int32_t factor = 2; factor <= 8; ++factor) {
    for (int32_t phase = 0; phase < factor; ++phase) {
      const size_t length = size_t(20 * factor + 3);
      std::vector<int32_t> columns(length);
      for (size_t i = 0; i < length; ++i) columns[i] = (int32_t(i) + phase) / factor;
      while (columns.size() % 8) columns.push_back(columns.back());
      const Raster::TWholeEnlargement whole = Raster::FindWholeEnlargement(columns.data(), length);
      ASSERT_EQ(whole.Factor, factor) << "phase " << phase;
      ASSERT_EQ(whole.Phase, phase) << "factor " << factor;
      std::vector<TPixel> source(size_t(columns.back()) + 8);
      for (size_t i = 0; i < source.size(); ++i) source[i] = TPixel(0x9E3779B9u * (i + 1));
      ASSERT_TRUE(AgreesWithScalar(columns, source, size_t(8 * factor + 2),
                                   [&](TPixel* Dest, size_t Start, size_t Count) {
                                     Raster::ExpandWhole(Dest, source.data(), whole, columns.data(),
                                                         Start, Count);
                                   }))
          << "factor " << factor << ", phase " << phase;
    }
  }
  const auto scaled = [](double Scale, int32_t From) {
    std::vector<int32_t> columns(64);
    for (size_t i = 0; i < columns.size(); ++i)
      columns[i] = int32_t(double(int32_t(i) + From) / Scale) - int32_t(double(From) / Scale);
    return columns;
  };
  for (const std::vector<int32_t>& columns :
       {scaled(2.25, 0), scaled(2.25, 5), scaled(3.5, 1), scaled(1.0, 0)}) {
    EXPECT_EQ(Raster::FindWholeEnlargement(columns.data(), columns.size()).Factor, 0);
  }
  std::vector<int32_t> nineTimes(40);
  for (size_t i = 0; i < nineTimes.size(); ++i) nineTimes[i] = int32_t(i / 9);
  EXPECT_EQ(Raster::FindWholeEnlargement(nineTimes.data(), nineTimes.size()).Factor, 0);
}

// Stored triples sampled through columns, shrinking and mirrored: the four-byte loads give
// what the three one-byte loads give, and a row that ends with the buffer is read within it.
TEST(GatherTriples, TakesEachSampledPixelsThreeBytesAndNothingPastTheBuffer) {
  const size_t width = 37;
  std::vector<uint8_t> bytes(width * 3);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
  auto expected = [&](int32_t Column) {
    const uint8_t* triple = bytes.data() + size_t(Column) * 3;
    return PixelRGB(triple[2], triple[1], triple[0]);
  };
  const std::vector<int32_t> cases[] = {
      {0, 2, 4, 7, 9, 11, 14, 16, 18, 21, 23, 25, 28, 30, 32, 35},   // shrunk, to the end
      {36, 33, 31, 29, 26, 24, 22, 19, 17, 15, 12, 10, 8, 5, 3, 1},  // mirrored
      {0, 1, 2, 3, 4, 5, 6},                                         // every column
      {36},
      {}};
  for (const std::vector<int32_t>& columns : cases) {
    for (size_t spare : {size_t(0), size_t(1), size_t(5)}) {
      // The buffer ends right after the row, or has a byte or more after it.
      std::vector<uint8_t> buffer(bytes);
      buffer.resize(bytes.size() + spare, 0xEE);
      std::vector<uint8_t> exact(buffer.begin(), buffer.end());
      std::vector<TPixel> out(columns.size() + 1, Guard);
      Raster::GatherTriples(out.data(), exact.data(), exact.size(), columns.data(), columns.size());
      for (size_t i = 0; i < columns.size(); ++i)
        ASSERT_EQ(out[i], expected(columns[i])) << "pixel " << i << ", spare " << spare;
      EXPECT_EQ(out.back(), Guard);
    }
  }
}

// Two samples to a load, as a shrinking stretch takes them, give what one by one gives; a
// pair too far apart for one load leaves the plan unusable.
TEST(GatherTriples, PairsToALoadGiveWhatOneByOneGives) {
  if (!Raster::SpanFillDetail::HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::vector<uint8_t> bytes(200 * 3 + 16);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 53 + 5);
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    // Steps of 0 to 4 pixels, now and then going backwards, as a mirrored stretch does.
    const bool mirrored = round % 3 == 0;
    const int most = 1 + round % 4;
    std::vector<int32_t> columns;
    int32_t column = mirrored ? 199 : 0;
    const size_t count = size_t(round % 61);
    for (size_t i = 0; i < count; ++i) {
      columns.push_back(column);
      const int step = std::uniform_int_distribution<int>(0, most)(random);
      column = std::clamp(column + (mirrored ? -step : step), 0, 199);
    }
    const Raster::TTriplePairs pairs = Raster::PairTriples(columns.data(), columns.size());
    ASSERT_EQ(pairs.Usable, count >= 2) << "round " << round;
    if (!pairs.Usable) continue;
    ASSERT_LE(pairs.Reach, bytes.size());
    std::vector<TPixel> expected(count), paired(count + 1, Guard);
    Raster::GatherTriples(expected.data(), bytes.data(), bytes.size(), columns.data(), count);
    Raster::GatherTriplePairs(paired.data(), bytes.data(), pairs, columns.data(), count);
    EXPECT_EQ(paired.back(), Guard);
    paired.pop_back();
    ASSERT_EQ(paired, expected) << "round " << round;
  }
  const int32_t apart[] = {0, 6, 7, 9};
  EXPECT_FALSE(Raster::PairTriples(apart, 4).Usable);
}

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
    std::vector<TPixel> dest(Columns.size() + 1, Guard);
    Raster::GatherColumns(dest.data(), source.get(), Columns.data(), Columns.size(), ahead);
    for (size_t i = 0; i < Columns.size(); ++i)
      ASSERT_EQ(dest[i], source[size_t(Columns[i])]) << What << ", pixel " << i;
    EXPECT_EQ(dest.back(), Guard) << What << ": written past the row";
  }
}

// Shrinks by less than two take the two-load path wherever a group of eight spans 7 to 15
// columns; shrinks by more, enlargements and mirrored rows take the general loop; a row that
// ends inside a group finishes one pixel at a time.
TEST(GatherColumns, TakesTheSourcePixelEachColumnNames) {
  const TGatherCase cases[] = {
      {4000, 1920, false}, {4000, 1920, true},  {16, 8, false},      {15, 8, false},
      {17, 8, false},      {640, 292, false},   {640, 300, false},   {300, 640, false},
      {2000, 1000, false}, {2100, 1000, false}, {5000, 1000, false}, {23, 13, false},
      {1, 9, false},       {9, 1, false},       {33, 31, true},      {7, 8, false},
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
