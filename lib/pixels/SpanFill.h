#pragma once
// The innermost loop of every solid fill: one horizontal run of identical pixels. The compiler
// does not vectorise a plain loop over 32-bit pixels at -O2, so the run is written with SSE2
// stores, four pixels at a time, aligned to 16 bytes for the bulk of it.
//
// Long runs are bound by the store port (one store per cycle), so 16-byte stores reach only
// about two thirds of what the caches take; where the processor has AVX2, runs of 64 pixels
// or more are written with 32-byte stores instead. The choice is made once per process.
#include <emmintrin.h>
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixels/Pixel.h"

namespace Raster {

namespace SpanFillDetail {

inline constexpr size_t WideRun = 64;

// Any Count; the run needs no particular alignment beyond that of a pixel. Runs of up to 32
// pixels, the most common in drawings, are covered by unaligned stores from both ends that
// overlap in the middle, without a loop.
inline void FillSpanSse2(TPixel* Dest, size_t Count, TPixel Color) {
  if (Count <= 4) {
    if (Count >= 2) {
      const __m128i pair = _mm_set1_epi32(int(Color));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(Dest), pair);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(Dest + Count - 2), pair);
    } else if (Count == 1) {
      Dest[0] = Color;
    }
    return;
  }
  if (Count <= 32) {
    const __m128i value = _mm_set1_epi32(int(Color));
    auto store = [&](TPixel* At) { _mm_storeu_si128(reinterpret_cast<__m128i*>(At), value); };
    TPixel* const end = Dest + Count;
    store(Dest), store(end - 4);
    if (Count > 8) {
      store(Dest + 4), store(end - 8);
      if (Count > 16) store(Dest + 8), store(Dest + 12), store(end - 16), store(end - 12);
    }
    return;
  }
  const __m128i value = _mm_set1_epi32(int(Color));
  // One unaligned store covers the head; the bulk starts at the next 16-byte boundary and
  // a last unaligned store ending exactly at the end of the run covers the tail. Both may
  // overlap pixels the bulk writes too, which is harmless for a solid colour.
  TPixel* const end = Dest + Count;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), value);
  TPixel* p = reinterpret_cast<TPixel*>((reinterpret_cast<uintptr_t>(Dest) + 16) & ~uintptr_t(15));
  for (; p + 16 <= end; p += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(p), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), value);
  }
  for (; p + 4 <= end; p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), value);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), value);
}

// Count must be at least 8; the same head, bulk and tail scheme with 32-byte stores.
__attribute__((target("avx2"))) inline void FillSpanAvx2(TPixel* Dest, size_t Count, TPixel Color) {
  const __m256i value = _mm256_set1_epi32(int(Color));
  TPixel* const end = Dest + Count;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest), value);
  TPixel* p = reinterpret_cast<TPixel*>((reinterpret_cast<uintptr_t>(Dest) + 32) & ~uintptr_t(31));
  for (; p + 32 <= end; p += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), value);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), value);
  }
  for (; p + 8 <= end; p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), value);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), value);
}

inline bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

}  // namespace SpanFillDetail

inline void FillSpan(TPixel* Dest, size_t Count, TPixel Color) {
  if (Count >= SpanFillDetail::WideRun && SpanFillDetail::HasAvx2()) {
    SpanFillDetail::FillSpanAvx2(Dest, Count, Color);
  } else {
    SpanFillDetail::FillSpanSse2(Dest, Count, Color);
  }
}

}  // namespace Raster
