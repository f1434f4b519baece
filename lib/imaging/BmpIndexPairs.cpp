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

// Eight indices per 64-bit load, four pairs, two 16-byte stores.
void PairsSse2(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target) {
  size_t x = 0;
  for (; x + 8 <= Count; x += 8) {
    uint64_t indices;
    std::memcpy(&indices, Source + x, 8);
    const __m128i low =
        _mm_set_epi64x(int64_t(Pairs[(indices >> 16) & 0xFFFF]), int64_t(Pairs[indices & 0xFFFF]));
    const __m128i high =
        _mm_set_epi64x(int64_t(Pairs[indices >> 48]), int64_t(Pairs[(indices >> 32) & 0xFFFF]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 4), high);
  }
  PairsPortable(Source + x, Count - x, Pairs, Target + x);
}

}  // namespace BmpRows
