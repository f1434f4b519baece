#pragma once
// The innermost loop of every solid fill: one horizontal run of identical pixels. The compiler
// does not vectorise a plain loop over 32-bit pixels at -O2, so the run is written with SSE2
// stores, four pixels at a time, aligned to 16 bytes for the bulk of it.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "graphics/Surface.h"

namespace Raster {

inline void FillSpan(TPixel* Dest, size_t Count, TPixel Color) {
  if (Count < 4) {
    for (size_t i = 0; i < Count; ++i) Dest[i] = Color;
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

}  // namespace Raster
