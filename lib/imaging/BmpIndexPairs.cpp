#include "imaging/BmpIndexPairs.h"

#include <emmintrin.h>

#include <cstring>

namespace BmpRows {

std::shared_ptr<const TIndexPairs> IndexPairsOf(const TBmpPalette& Palette) {
  thread_local TBmpPalette lastPalette;
  thread_local std::shared_ptr<const TIndexPairs> lastPairs;
  if (lastPairs && lastPalette == Palette) return lastPairs;
  auto pairs = std::make_shared<TIndexPairs>(65536);
  for (uint32_t second = 0; second < 256; ++second)
    for (uint32_t first = 0; first < 256; ++first)
      (*pairs)[first | second << 8] = Palette[first] | uint64_t(Palette[second]) << 32;
  lastPalette = Palette;
  lastPairs = std::move(pairs);
  return lastPairs;
}

// An index alone is the pair of it and index 0, whose low half is its pixel.
void PairsPortable(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target) {
  for (size_t x = 0; x < Count; ++x) Target[x] = TPixel(Pairs[Source[x]]);
}

namespace {

// Two pairs, four pixels, loaded from the table straight into one register; Indices holds
// their four indices in its low 32 bits.
inline __m128i TwoPairs(uint64_t Indices, const uint64_t* Pairs) {
  const __m128i low =
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pairs + (Indices & 0xFFFF)));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low),
                   reinterpret_cast<const double*>(Pairs + ((Indices >> 16) & 0xFFFF))));
}

}  // namespace

// Sixteen indices per two 8-byte loads, taken apart in general registers; each pair goes from
// the table into a vector register directly (not through a general register, which costs a
// move between the units per pair), and four 16-byte stores, which unlike 32-byte ones never
// straddle two cache lines in a row that starts on a 16-byte boundary.
void PairsSse2(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target) {
  size_t x = 0;
  auto eight = [&](size_t X) {
    uint64_t indices;
    std::memcpy(&indices, Source + X, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + X), TwoPairs(indices, Pairs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + X + 4), TwoPairs(indices >> 32, Pairs));
  };
  for (; x + 16 <= Count; x += 16) {
    eight(x);
    eight(x + 8);
  }
  for (; x + 8 <= Count; x += 8) eight(x);
  PairsPortable(Source + x, Count - x, Pairs, Target + x);
}

}  // namespace BmpRows
