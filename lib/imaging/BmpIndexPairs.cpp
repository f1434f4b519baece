#include "imaging/BmpIndexPairs.h"

#include <immintrin.h>

#include <cstring>

#include "imaging/BmpRowKernels.h"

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
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pairs + (Indices & 0xFFFF)));
  return _mm_castpd_si128(_mm_loadh_pd(
      _mm_castsi128_pd(low), reinterpret_cast<const double*>(Pairs + ((Indices >> 16) & 0xFFFF))));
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

namespace {

// Two pairs, four pixels, from the table into one register, as TwoPairs does.
__attribute__((target("avx2,bmi"))) inline __m128i TwoPairsAvx2(uint64_t First, uint64_t Second,
                                                                const uint64_t* Pairs) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pairs + First));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(Pairs + Second)));
}

__attribute__((target("avx2,bmi"))) inline void EightAvx2(const uint8_t* Source,
                                                          const uint64_t* Pairs, TPixel* Target) {
  uint64_t indices;
  std::memcpy(&indices, Source, 8);
  const __m128i low = TwoPairsAvx2(indices & 0xFFFF, _bextr_u64(indices, 16, 16), Pairs);
  const __m128i high = TwoPairsAvx2(_bextr_u64(indices, 32, 16), indices >> 48, Pairs);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target), _mm256_set_m128i(high, low));
}

}  // namespace

__attribute__((target("avx2,bmi"))) void PairsAvx2(const uint8_t* Source, size_t Count,
                                                   const uint64_t* Pairs, TPixel* Target) {
  size_t x = 0;
  if (Count >= 8) {
    EightAvx2(Source, Pairs, Target);
    x = PixelsToAlign32(Target);
  }
  for (; x + 16 <= Count; x += 16) {
    EightAvx2(Source + x, Pairs, Target + x);
    EightAvx2(Source + x + 8, Pairs, Target + x + 8);
  }
  for (; x + 8 <= Count; x += 8) EightAvx2(Source + x, Pairs, Target + x);
  PairsPortable(Source + x, Count - x, Pairs, Target + x);
}

TPairsRow BestPairs() { return HasAvx2() && HasBmi() ? PairsAvx2 : PairsSse2; }

}  // namespace BmpRows
