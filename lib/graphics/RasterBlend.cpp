#include "graphics/RasterBlend.h"

#include <emmintrin.h>

#include "pixels/SpanFill.h"

namespace Raster::Detail {

namespace {

// Compose for four pixels, two at a time in 16-bit lanes: S * A + D * (255 - A) + 128 is
// below 2^16, and so is x + (x >> 8), so the lanes give exactly Compose's channels.
inline __m128i ComposeTwo(__m128i Dest, __m128i Source) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(Source, 0xFF), 0xFF);
  const __m128i keep = _mm_xor_si128(alpha, _mm_set1_epi16(0xFF));
  __m128i x = _mm_add_epi16(_mm_mullo_epi16(Source, alpha), _mm_mullo_epi16(Dest, keep));
  x = _mm_add_epi16(x, _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i ComposeFour(__m128i Dest, __m128i Source) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = ComposeTwo(_mm_unpacklo_epi8(Dest, zero), _mm_unpacklo_epi8(Source, zero));
  const __m128i high = ComposeTwo(_mm_unpackhi_epi8(Dest, zero), _mm_unpackhi_epi8(Source, zero));
  return _mm_packus_epi16(low, high);
}

// Alpha 0 over Count pixels: only those not yet opaque change. A run of four or more ends
// with four pixels that may overlap the ones before, since doing them twice does no harm.
void MakeOpaque(TPixel* Dest, size_t Count) {
  if (Count < 4) {
    for (size_t i = 0; i < Count; ++i) Dest[i] |= 0xFF000000u;
    return;
  }
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  auto four = [&](size_t At) {
    auto* target = reinterpret_cast<__m128i*>(Dest + At);
    const __m128i dest = _mm_loadu_si128(target);
    const __m128i kept = _mm_or_si128(dest, opaque);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(kept, dest)) != 0xFFFF) _mm_storeu_si128(target, kept);
  };
  for (size_t i = 0; i + 4 < Count; i += 4) four(i);
  four(Count - 4);
}

// One translucent Source over Count pixels: S * A + 128 is the same for all of them. A run
// of four or more ends with four pixels that may overlap the ones before: they are read
// before any is written, so that none is composed twice.
void ComposeOne(TPixel* Dest, size_t Count, TPixel Source) {
  const uint32_t alpha = Source >> 24;
  if (Count < 4) {
    for (size_t i = 0; i < Count; ++i) Dest[i] = Compose(Dest[i], Source, alpha);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_unpacklo_epi8(_mm_set1_epi32(int(Source)), zero);
  const __m128i sourceTerm =
      _mm_add_epi16(_mm_mullo_epi16(wide, _mm_set1_epi16(int16_t(alpha))), _mm_set1_epi16(0x80));
  const __m128i keep = _mm_set1_epi16(int16_t(255 - alpha));
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  auto half = [&](__m128i Dest16) {
    const __m128i x = _mm_add_epi16(sourceTerm, _mm_mullo_epi16(Dest16, keep));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  auto composed = [&](__m128i Dest4) {
    return _mm_or_si128(_mm_packus_epi16(half(_mm_unpacklo_epi8(Dest4, zero)),
                                         half(_mm_unpackhi_epi8(Dest4, zero))),
                        opaque);
  };
  auto* last = reinterpret_cast<__m128i*>(Dest + Count - 4);
  const __m128i lastDest = _mm_loadu_si128(last);
  for (size_t i = 0; i + 4 < Count; i += 4) {
    auto* target = reinterpret_cast<__m128i*>(Dest + i);
    _mm_storeu_si128(target, composed(_mm_loadu_si128(target)));
  }
  _mm_storeu_si128(last, composed(lastDest));
}

// Runs shorter than this on average go four pixels at a time instead.
constexpr size_t ShortestRuns = 8;

}  // namespace

void BlendColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count) {
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  size_t i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m128i source = _mm_set_epi32(int(Source[Columns[i + 3]]), int(Source[Columns[i + 2]]),
                                         int(Source[Columns[i + 1]]), int(Source[Columns[i]]));
    const __m128i alpha = _mm_and_si128(source, opaque);
    auto* target = reinterpret_cast<__m128i*>(Dest + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
      _mm_storeu_si128(target, source);
      continue;
    }
    const __m128i dest = _mm_loadu_si128(target);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) {
      // Only a Dest that is not opaque yet changes.
      const __m128i kept = _mm_or_si128(dest, opaque);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(kept, dest)) != 0xFFFF) _mm_storeu_si128(target, kept);
      continue;
    }
    _mm_storeu_si128(target, _mm_or_si128(ComposeFour(dest, source), opaque));
  }
  for (; i < Count; ++i) Dest[i] = Over(Dest[i], Source[Columns[i]]);
}

TBlendRow::TBlendRow(std::span<const int32_t> Columns) : FColumns(Columns) {
  size_t runs = 0;
  for (size_t i = 0; i < Columns.size(); ++i) {
    runs += i == 0 || Columns[i] != Columns[i - 1];
    FAllInside = FAllInside && Columns[i] >= 0;
  }
  if (runs * ShortestRuns > Columns.size()) return;
  FRuns.reserve(runs);
  for (size_t i = 0; i < Columns.size(); ++i)
    if (i == 0 || Columns[i] != Columns[i - 1])
      FRuns.push_back({uint32_t(i), 1, Columns[i]});
    else
      ++FRuns.back().Length;
}

void TBlendRow::Blend(TPixel* Dest, const TPixel* Source) const {
  if (FRuns.empty()) {
    if (FAllInside) return BlendColumns(Dest, Source, FColumns.data(), FColumns.size());
    for (size_t i = 0; i < FColumns.size(); ++i)
      if (FColumns[i] >= 0) Dest[i] = Over(Dest[i], Source[FColumns[i]]);
    return;
  }
  for (const TRun& run : FRuns) {
    if (run.Column < 0) continue;
    const TPixel source = Source[run.Column];
    const uint32_t alpha = source >> 24;
    if (alpha == 0xFF)
      FillSpan(Dest + run.Start, run.Length, source);
    else if (alpha == 0)
      MakeOpaque(Dest + run.Start, run.Length);
    else
      ComposeOne(Dest + run.Start, run.Length, source);
  }
}

}  // namespace Raster::Detail
