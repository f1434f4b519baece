#pragma once
// The innermost loop of every opaque stretch: one destination row taken from one source row
// through a list of source columns, Dest[i] = Source[Columns[i]].
//
// Single-pixel stores are what limits a plain loop once the destination is not in the cache,
// so pixels are gathered four to a register and stored 16 bytes at a time, eight per step.
// Hardware gathers (AVX2) measured slower than these scalar loads, and 32-byte stores no
// faster, so the general loop is plain SSE2.
//
// A picture shrunk by less than about two (a 4000-pixel row onto a 1920-pixel window) takes
// eight destination pixels from at most sixteen source pixels in a row. There two 32-byte
// loads and two permutes place them, a third of the instructions of eight single loads: the
// first load starts at the group's first column and the second ends at its last, so neither
// reads a pixel outside the columns asked for.
//
// A large picture shrunk onto a window is read from memory a row at a time, each row starting
// a new stream that the hardware prefetcher only picks up after several misses. When the
// caller knows the next source row the stretch will sample, the loop asks for the same
// columns of that row meanwhile, one request per four pixels, so that row is mostly in the
// cache when its turn comes.
#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixels/Pixel.h"
#include "pixels/SpanFill.h"

namespace Raster {

namespace ColumnGatherDetail {

inline __m128i Gather4(const TPixel* Source, const int32_t* Columns) {
  const __m128i p0 = _mm_cvtsi32_si128(int(Source[Columns[0]]));
  const __m128i p1 = _mm_cvtsi32_si128(int(Source[Columns[1]]));
  const __m128i p2 = _mm_cvtsi32_si128(int(Source[Columns[2]]));
  const __m128i p3 = _mm_cvtsi32_si128(int(Source[Columns[3]]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3));
}

template <bool Prefetch>
inline void GatherColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count,
                          const TPixel* Next) {
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    if constexpr (Prefetch) {
      _mm_prefetch(reinterpret_cast<const char*>(Next + Columns[i]), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(Next + Columns[i + 4]), _MM_HINT_T0);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i + 4), Gather4(Source, Columns + i + 4));
  }
  if (i + 4 <= Count) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
    i += 4;
  }
  for (; i < Count; ++i) Dest[i] = Source[Columns[i]];
}

// The AVX2 loop: groups of eight whose columns span 8 to 16 pixels in order go through two
// loads and two permutes, any other group through the loop above.
template <bool Prefetch>
__attribute__((target("avx2"))) inline void GatherColumnsAvx2(TPixel* Dest, const TPixel* Source,
                                                               const int32_t* Columns,
                                                               size_t Count, const TPixel* Next) {
  const __m256i seven = _mm256_set1_epi32(7);
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const int32_t first = Columns[i];
    const int32_t last = Columns[i + 7];
    if constexpr (Prefetch) {
      _mm_prefetch(reinterpret_cast<const char*>(Next + first), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(Next + last), _MM_HINT_T0);
    }
    const uint32_t span = uint32_t(last - first);
    const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Columns + i));
    const __m256i fromFirst = _mm256_sub_epi32(columns, _mm256_set1_epi32(first));
    // With every column between the first and the last, and those 7 to 15 apart, the two
    // loads together hold the group's pixels and nothing past them.
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), fromFirst),
                        _mm256_cmpgt_epi32(columns, _mm256_set1_epi32(last)));
    if (span - 7 <= 8 && _mm256_testz_si256(outside, outside)) {
      const __m256i low = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + first)), fromFirst);
      const __m256i fromEnd = _mm256_sub_epi32(columns, _mm256_set1_epi32(last - 7));
      const __m256i high = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + last - 7)), fromEnd);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest + i),
                          _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(fromFirst, seven)));
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i + 4), Gather4(Source, Columns + i + 4));
    }
  }
  for (; i < Count; ++i) Dest[i] = Source[Columns[i]];
}

}  // namespace ColumnGatherDetail

// Every entry of Columns must be a valid index into Source; Next, when not null, is a row of
// the same picture (whose columns are then valid too) that is fetched ahead.
inline void GatherColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count,
                          const TPixel* Next) {
  using namespace ColumnGatherDetail;
  if (SpanFillDetail::HasAvx2()) {
    if (Next)
      GatherColumnsAvx2<true>(Dest, Source, Columns, Count, Next);
    else
      GatherColumnsAvx2<false>(Dest, Source, Columns, Count, nullptr);
  } else if (Next) {
    ColumnGatherDetail::GatherColumns<true>(Dest, Source, Columns, Count, Next);
  } else {
    ColumnGatherDetail::GatherColumns<false>(Dest, Source, Columns, Count, nullptr);
  }
}

}  // namespace Raster
