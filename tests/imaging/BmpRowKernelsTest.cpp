// The vector row loops against their portable versions, on every width from 1 to 40 (the
// bulk loop, the tails and rows too short for either) and at source and target addresses
// off their natural alignment. The source buffer ends exactly where the row's pixel bytes
// end, so a loop that read past them would be caught by the sanitizer build.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

std::vector<TPixel> WideTable() {
  std::vector<TPixel> table(65536);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint32_t(i * 2654435761u);
  return table;
}

std::vector<TKernelCase> KernelCases() {
  using namespace BmpRows;
  // Static, because the loops run after this function has returned: the lambdas below name the
  // tables without capturing them and pass pointers into them.
  static const std::vector<TPixel> palette = Palette();
  static const std::vector<TPixel> table = WideTable();
  // For each target byte, lowest first, the source byte it comes from: the bytes 11 22 33 44
  // become 0x44112233. An entry of 0x80 stands for a channel without a source and gives zero.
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
      {"16-bit values through a table", 2, true,
       [](const uint8_t* s, size_t n, TPixel* t) { WideIndicesPortable(s, n, table.data(), t); },
       [](const uint8_t* s, size_t n, TPixel* t) { WideIndicesSse2(s, n, table.data(), t); }},
  };
}

class BmpRowKernel : public testing::TestWithParam<TKernelCase> {};

TEST_P(BmpRowKernel, MatchesThePortableLoop) {
  const TKernelCase& c = GetParam();
  if (!c.Available) GTEST_SKIP() << "the processor lacks the instructions";
  for (size_t width = 1; width <= 40; ++width) {
    // Offsets 0 to 3 take 2-byte and 4-byte pixels through each misalignment; the target moves by
    // a whole pixel, which is enough to leave a 16-byte boundary.
    for (size_t sourceOffset = 0; sourceOffset < 4; ++sourceOffset) {
      for (size_t targetOffset = 0; targetOffset < 2; ++targetOffset) {
        const size_t bytes = width * c.BytesPerPixel;
        std::vector<uint8_t> source(sourceOffset + bytes);
        // 37 is odd and the longest buffer is 3 + 40 * 4 = 163 bytes, so no value repeats within a
        // buffer and a byte taken from the wrong place differs from the right one.
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
        // Untouched target pixels keep this mark; both loops must leave the same ones.
        std::vector<TPixel> expected(width + 2, 0x12345678u), actual = expected;
        c.Reference(source.data() + sourceOffset, width, expected.data() + targetOffset);
        c.Vector(source.data() + sourceOffset, width, actual.data() + targetOffset);
        // Whole buffers are compared, spare pixels included: with target offset 1 one lies on each
        // side of the row, with offset 0 both follow it, so a store outside the row fails too.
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

}  // namespace
