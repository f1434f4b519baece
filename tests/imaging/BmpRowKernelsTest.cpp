// The vector row loops against their portable versions, on every width from 1 to 40 (the
// bulk loop, the tails and rows too short for either) and at source and target addresses
// off their natural alignment, the target at every pixel's distance from a 32-byte boundary. The
// source buffer ends exactly where the row's pixel bytes end, so a loop that read past them would
// be caught by the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <vector>

#include "imaging/BmpFieldRows.h"
#include "imaging/BmpIndexPairs.h"
#include "imaging/BmpRowKernels.h"

namespace {

using TRowRun = std::function<void(const uint8_t* Source, size_t Count, TPixel* Target)>;

// Two loops that must fill a row alike, Reference being the portable one. A case whose Available
// is false is skipped, because running its Vector loop would stop the test program with an illegal
// instruction.
struct TKernelCase {
  const char* Name;
  int BytesPerPixel;
  bool Available;
  TRowRun Reference;
  TRowRun Vector;
};

// The multiplier is odd, so all 256 entries differ and a wrong index shows as a wrong colour.
// Entry 255 multiplies out to 0x10203F9; the OR absorbs the carry into the top byte and leaves
// 0xFF0203F9.
std::vector<TPixel> Palette() {
  std::vector<TPixel> palette(256);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | uint32_t(i * 0x010307);
  return palette;
}

// 5-6-5, 5-5-5 and 1-5-5-5 with alpha kept: fields of 1, 5 and 6 bits, left where they are
// and moved both ways.
BmpRows::TFields Fields(std::initializer_list<uint32_t> Masks, TPixel Alpha) {
  BmpRows::TFields fields;
  fields.Alpha = Alpha;
  int c = 0;
  for (uint32_t mask : Masks) EXPECT_TRUE(BmpRows::MakeField(mask, fields.Channels[c++]));
  return fields;
}

std::vector<TKernelCase> KernelCases() {
  using namespace BmpRows;
  static const std::vector<TPixel> palette = Palette();
  static const TFields f565 = Fields({0x001F, 0x07E0, 0xF800, 0}, 0xFF000000u);
  static const TFields f555 = Fields({0x001F, 0x03E0, 0x7C00, 0}, 0xFF000000u);
  static const TFields f1555 = Fields({0x001F, 0x03E0, 0x7C00, 0x8000}, 0);
  const TByteOrder rgba{{2, 1, 0, 3}};
  const TByteOrder noGreenNoAlpha{{0, 0x80, 2, 0x80}};
  return {
      {"triples ssse3", 3, HasSsse3(), TriplesPortable, TriplesSsse3},
      {"triples avx2", 3, HasAvx2(), TriplesPortable, TriplesAvx2},
      {"quads opaque", 4, true,
       [](const uint8_t* s, size_t n, TPixel* t) { QuadsPortable(s, n, 0xFF000000u, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { QuadsSse2(s, n, 0xFF000000u, t); }},
      {"quads with alpha", 4, true,
       [](const uint8_t* s, size_t n, TPixel* t) { QuadsPortable(s, n, 0, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { QuadsSse2(s, n, 0, t); }},
      {"shuffled rgba", 4, HasSsse3(),
       [=](const uint8_t* s, size_t n, TPixel* t) { ShuffledPortable(s, n, rgba, 0, t); },
       [=](const uint8_t* s, size_t n, TPixel* t) { ShuffledSsse3(s, n, rgba, 0, t); }},
      {"shuffled, channels missing", 4, HasSsse3(),
       [=](const uint8_t* s, size_t n, TPixel* t) {
         ShuffledPortable(s, n, noGreenNoAlpha, 0xFF000000u, t);
       },
       [=](const uint8_t* s, size_t n, TPixel* t) {
         ShuffledSsse3(s, n, noGreenNoAlpha, 0xFF000000u, t);
       }},
      {"indices sse2", 1, true,
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesPortable(s, n, palette.data(), t); },
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesSse2(s, n, palette.data(), t); }},
      {"indices avx2", 1, HasAvx2(),
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesPortable(s, n, palette.data(), t); },
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesAvx2(s, n, palette.data(), t); }},
      {"index pairs sse2", 1, true,
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesPortable(s, n, palette.data(), t); },
       [](const uint8_t* s, size_t n, TPixel* t) {
         TBmpPalette entries;
         std::copy(palette.begin(), palette.end(), entries.begin());
         PairsSse2(s, n, IndexPairsOf(entries)->data(), t);
       }},
      {"index pairs avx2", 1, HasAvx2() && HasBmi(),
       [](const uint8_t* s, size_t n, TPixel* t) { IndicesPortable(s, n, palette.data(), t); },
       [](const uint8_t* s, size_t n, TPixel* t) {
         TBmpPalette entries;
         std::copy(palette.begin(), palette.end(), entries.begin());
         PairsAvx2(s, n, IndexPairsOf(entries)->data(), t);
       }},
      {"5-6-5 fields sse2", 2, true,
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsPortable(s, n, f565, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsSse2(s, n, f565, t); }},
      {"5-6-5 fields avx2", 2, HasAvx2(),
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsPortable(s, n, f565, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsAvx2(s, n, f565, t); }},
      {"5-5-5 fields avx2", 2, HasAvx2(),
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsPortable(s, n, f555, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsAvx2(s, n, f555, t); }},
      {"1-5-5-5 fields sse2", 2, true,
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsPortable(s, n, f1555, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsSse2(s, n, f1555, t); }},
      {"1-5-5-5 fields avx2", 2, HasAvx2(),
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsPortable(s, n, f1555, t); },
       [](const uint8_t* s, size_t n, TPixel* t) { FieldsAvx2(s, n, f1555, t); }},
  };
}

class BmpRowKernel : public testing::TestWithParam<TKernelCase> {};

TEST_P(BmpRowKernel, MatchesThePortableLoop) {
  const TKernelCase& c = GetParam();
  if (!c.Available) GTEST_SKIP() << "the processor lacks the instructions";
  for (size_t width = 1; width <= 40; ++width) {
    for (size_t sourceOffset = 0; sourceOffset < 4; ++sourceOffset) {
      for (size_t targetOffset = 0; targetOffset < 8; ++targetOffset) {
        const size_t bytes = width * c.BytesPerPixel;
        std::vector<uint8_t> source(sourceOffset + bytes);
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
        // Untouched target pixels keep this mark; both loops must leave the same ones.
        std::vector<TPixel> expected(width + 8, 0x12345678u), actual = expected;
        c.Reference(source.data() + sourceOffset, width, expected.data() + targetOffset);
        c.Vector(source.data() + sourceOffset, width, actual.data() + targetOffset);
        ASSERT_EQ(expected, actual) << "width " << width << ", source offset " << sourceOffset
                                    << ", target offset " << targetOffset;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, BmpRowKernel, testing::ValuesIn(KernelCases()),
                         [](const testing::TestParamInfo<TKernelCase>& Info) {
                           std::string name = Info.param.Name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The comparisons above show only that two loops agree; these fixed values pin the portable one.
// Bytes 01 02 03 are blue, green and red, giving 0xFF030201.
TEST(BmpRowKernel, PortableTriplesAreOpaqueRgb) {
  const uint8_t source[] = {0x01, 0x02, 0x03, 0xFF, 0x80, 0x00};
  TPixel target[2];
  BmpRows::TriplesPortable(source, 2, target);
  EXPECT_EQ(target[0], 0xFF030201u);
  EXPECT_EQ(target[1], 0xFF0080FFu);
}

TEST(BmpRowKernel, PortableShuffleTakesEachTargetByteFromItsSourceByte) {
  const uint8_t source[] = {0x11, 0x22, 0x33, 0x44};
  TPixel target;
  BmpRows::ShuffledPortable(source, 1, BmpRows::TByteOrder{{3, 0x80, 0, 1}}, 0, &target);
  EXPECT_EQ(target, 0x22110044u);
}

// The vector loops divide by multiplying: for a field of every width from 1 to 16 bits, at
// every place in the value and in each of the four channels, every 16-bit value gives the
// level of the definition, (f * 255 + top / 2) / top with a field wider than 8 bits cut to
// its top 8. Every such field has the rounding form the 256-bit loop takes (an alpha field
// that does not move right goes through the general 256-bit loop instead).
TEST(BmpRowKernel, FieldsOfEveryWidthWidenExactlyForEveryValue) {
  std::vector<uint8_t> values(2 * 65536);
  for (uint32_t v = 0; v < 65536; ++v) {
    values[2 * v] = uint8_t(v);
    values[2 * v + 1] = uint8_t(v >> 8);
  }
  for (int width = 1; width <= 16; ++width) {
    for (int shift = 0; shift + width <= 16; ++shift) {
      const int channel = (width + shift) % 4;
      const uint32_t mask = ((1u << width) - 1) << shift;
      BmpRows::TFields fields;
      ASSERT_TRUE(BmpRows::MakeField(mask, fields.Channels[channel])) << "width " << width;
      EXPECT_TRUE(fields.Channels[channel].Rounds) << "width " << width << ", shift " << shift;
      std::vector<TPixel> sse2(65536), avx2(65536, 0);
      BmpRows::FieldsSse2(values.data(), 65536, fields, sse2.data());
      if (BmpRows::HasAvx2()) BmpRows::FieldsAvx2(values.data(), 65536, fields, avx2.data());
      for (uint32_t v = 0; v < 65536; ++v) {
        uint32_t field = (v & mask) >> shift;
        const uint32_t top = (1u << std::min(width, 8)) - 1;
        if (width > 8) field >>= width - 8;
        const TPixel expected = ((field * 255 + top / 2) / top) << (8 * channel);
        ASSERT_EQ(sse2[v], expected) << "width " << width << ", shift " << shift << ", value " << v;
        if (BmpRows::HasAvx2()) {
          ASSERT_EQ(avx2[v], expected)
              << "width " << width << ", shift " << shift << ", value " << v;
        }
      }
    }
  }
}

}  // namespace
