// Writing the pens of nested solid figures (see NestedPens.h).
#include "graphics/NestedPens.h"

#include <immintrin.h>

#include "pixels/SpanFill.h"

namespace Raster {

void WriteNestedPensExact(TPixel* Row, const TNestedPen* Pens, size_t Count);

namespace {

inline void Run(TPixel* At, int32_t Count, TPixel Color) {
  if (Count > 0) FillSpan(At, size_t(Count), Color);
}

// Eight pixels at Left, the first Count of them pen and the rest brush, and eight ending at
// Right, the last Count pen; a longer pen is written whole. The innermost figure's pens are
// written exactly, last: no figure writes after it to put right what brush it would leave.
__attribute__((target("avx2"))) void WriteNestedPensAvx2(TPixel* Row, const TNestedPen* Pens,
                                                         size_t Count, TPixel Brush) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i brush = _mm256_set1_epi32(int(Brush));
  for (size_t k = 0; k + 1 < Count; ++k) {
    const TNestedPen& pen = Pens[k];
    const __m256i color = _mm256_set1_epi32(int(pen.Color));
    if (pen.LeftCount <= MaxVectorPen) {
      const __m256i isPen = _mm256_cmpgt_epi32(_mm256_set1_epi32(pen.LeftCount), lanes);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + pen.Left),
                          _mm256_blendv_epi8(brush, color, isPen));
    } else {
      FillSpan(Row + pen.Left, size_t(pen.LeftCount), pen.Color);
    }
    if (pen.RightCount <= MaxVectorPen) {
      const __m256i isPen = _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7 - pen.RightCount));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + pen.Right - 8),
                          _mm256_blendv_epi8(brush, color, isPen));
    } else {
      FillSpan(Row + pen.Right - pen.RightCount, size_t(pen.RightCount), pen.Color);
    }
  }
  WriteNestedPensExact(Row, Pens + Count - 1, 1);
}

// Figures [K, K + 8), lane j figure K + j: their parts P0 to P3, whether they have a pen, and
// their spans.
struct TBlock {
  __m256i P[4];
  __m256i Pen;
  __m256i Left;
  __m256i Right;
};

// Figures I and I + 4 of Figures, one to each half.
__attribute__((target("avx2"))) inline __m256i Rows(const TNestedParts* Figures, size_t I) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Figures + I))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(Figures + I + 4)), 1);
}

// The other way: the halves of Rows to pens I and I + 4.
__attribute__((target("avx2"))) inline void StoreRows(TNestedPen* Pens, size_t I, __m256i Rows) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Pens + I), _mm256_castsi256_si128(Rows));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Pens + I + 4), _mm256_extracti128_si256(Rows, 1));
}

// Two rows of parts to a load, then a transpose.
__attribute__((target("avx2"))) inline void LoadBlock(const TNestedParts* Parts,
                                                      const int32_t* HasPen, size_t K,
                                                      TBlock& Block) {
  const TNestedParts* rows = Parts + K;
  const __m256i r0 = Rows(rows, 0), r1 = Rows(rows, 1), r2 = Rows(rows, 2), r3 = Rows(rows, 3);
  const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpackhi_epi32(r0, r1);
  const __m256i t2 = _mm256_unpacklo_epi32(r2, r3), t3 = _mm256_unpackhi_epi32(r2, r3);
  Block.P[0] = _mm256_unpacklo_epi64(t0, t2);
  Block.P[1] = _mm256_unpackhi_epi64(t0, t2);
  Block.P[2] = _mm256_unpacklo_epi64(t1, t3);
  Block.P[3] = _mm256_unpackhi_epi64(t1, t3);
  Block.Pen = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(HasPen + K));
  Block.Left = _mm256_blendv_epi8(Block.P[1], Block.P[0], Block.Pen);
  Block.Right = _mm256_blendv_epi8(Block.P[2], Block.P[3], Block.Pen);
}

// Lanes 1 to 7 of This and lane 0 of Next: per figure, the one above it.
__attribute__((target("avx2"))) inline __m256i Above(__m256i This, __m256i Next) {
  const __m256i nextLane = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);
  return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(This, nextLane),
                            _mm256_permutevar8x32_epi32(Next, nextLane), 0x80);
}

// Where every figure that shows writes, the span above figure k is that of figure k + 1 (the
// sentinel above the topmost), so each figure is checked and its pen cut on its own, eight at
// a time from the bottom up, and the topmost figure that covers the area is found as they go.
// False when a figure that shows writes nothing or is not nested: the exact version decides.
__attribute__((target("avx2"))) bool NestPensAvx2(const TNestedParts* Parts, const int32_t* HasPen,
                                                  const TPixel* Colors, size_t Count,
                                                  int32_t AreaLeft, int32_t AreaRight,
                                                  TNestedPen* Pens, size_t& First) {
  const __m256i areaLeft = _mm256_set1_epi32(AreaLeft), areaRight = _mm256_set1_epi32(AreaRight);
  const __m256i sentinel = _mm256_set1_epi32(INT32_MAX);
  const __m256i ones = _mm256_set1_epi32(-1);
  TBlock block, next;
  LoadBlock(Parts, HasPen, 0, block);
  int64_t cut = 0, bad = -1;  // the topmost figure covering the area, the topmost amiss
  for (size_t b = 0; b < Count; b += 8) {
    LoadBlock(Parts, HasPen, b + 8, next);
    const __m256i left = block.Left, right = block.Right, pen = block.Pen;
    const __m256i* parts = block.P;
    const __m256i aboveLeft = Above(left, next.Left);
    const __m256i aboveRight = Above(right, next.Right);
    const __m256i empty = _mm256_xor_si256(_mm256_cmpgt_epi32(right, left), ones);
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi32(left, aboveLeft), _mm256_cmpgt_epi32(aboveRight, right));
    const __m256i innermost = _mm256_cmpeq_epi32(aboveLeft, sentinel);
    const __m256i across =
        _mm256_and_si256(_mm256_andnot_si256(innermost, pen),
                         _mm256_or_si256(_mm256_cmpgt_epi32(parts[1], aboveRight),
                                         _mm256_cmpgt_epi32(aboveLeft, parts[2])));
    const __m256i amiss = _mm256_or_si256(_mm256_or_si256(empty, outside), across);
    const __m256i covers = _mm256_xor_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(left, areaLeft), _mm256_cmpgt_epi32(areaRight, right)),
        ones);
    const unsigned valid = Count - b >= 8 ? 0xFFu : (1u << (Count - b)) - 1;
    const unsigned coverBits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(covers))) & valid;
    const unsigned amissBits = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(amiss))) & valid;
    if (coverBits) cut = int64_t(b) + 31 - __builtin_clz(coverBits);
    if (amissBits) bad = int64_t(b) + 31 - __builtin_clz(amissBits);

    const __m256i leftCount =
        _mm256_and_si256(pen, _mm256_sub_epi32(_mm256_min_epi32(parts[1], aboveLeft), parts[0]));
    const __m256i rightCount =
        _mm256_and_si256(pen, _mm256_sub_epi32(parts[3], _mm256_max_epi32(parts[2], aboveRight)));
    // Back to one figure to a row: Left, Right, LeftCount, RightCount, as TNestedPen begins.
    const __m256i u0 = _mm256_unpacklo_epi32(left, right),
                  u1 = _mm256_unpacklo_epi32(leftCount, rightCount);
    const __m256i u2 = _mm256_unpackhi_epi32(left, right),
                  u3 = _mm256_unpackhi_epi32(leftCount, rightCount);
    StoreRows(Pens + b, 0, _mm256_unpacklo_epi64(u0, u1));
    StoreRows(Pens + b, 1, _mm256_unpackhi_epi64(u0, u1));
    StoreRows(Pens + b, 2, _mm256_unpacklo_epi64(u2, u3));
    StoreRows(Pens + b, 3, _mm256_unpackhi_epi64(u2, u3));
    for (size_t j = 0; j < 8; ++j) Pens[b + j].Color = Colors[b + j];

    block = next;
  }
  if (bad >= cut) return false;
  First = size_t(cut);
  return true;
}

}  // namespace

void WriteNestedPensExact(TPixel* Row, const TNestedPen* Pens, size_t Count) {
  for (size_t k = 0; k < Count; ++k) {
    const TNestedPen& pen = Pens[k];
    Run(Row + pen.Left, pen.LeftCount, pen.Color);
    Run(Row + pen.Right - pen.RightCount, pen.RightCount, pen.Color);
  }
}

size_t NestPensExact(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                     size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens) {
  int32_t left = INT32_MAX, right = INT32_MIN;  // the span of the last figure that writes
  size_t first = Count;
  for (size_t k = Count; k-- > 0;) {
    if (!AddNestedPen(Pens, first, Count, Parts[k], HasPen[k] != 0, Colors[k], left, right))
      return NotNested;
    if (left <= AreaLeft && right >= AreaRight) break;  // the figures below are hidden
  }
  return first;
}

bool NestPensVector(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                    size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens,
                    size_t& First) {
  return Count >= MinVectorFigures && SpanFillDetail::HasAvx2() &&
         NestPensAvx2(Parts, HasPen, Colors, Count, AreaLeft, AreaRight, Pens, First);
}

size_t NestPens(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens) {
  size_t first = 0;
  if (NestPensVector(Parts, HasPen, Colors, Count, AreaLeft, AreaRight, Pens, first)) return first;
  return NestPensExact(Parts, HasPen, Colors, Count, AreaLeft, AreaRight, Pens);
}

void WriteNestedPens(TPixel* Row, const TNestedPen* Pens, size_t Count, TPixel Brush) {
  if (Count > 0 && Pens[Count - 1].Right - Pens[Count - 1].Left >= MinInnerSpan &&
      SpanFillDetail::HasAvx2())
    WriteNestedPensAvx2(Row, Pens, Count, Brush);
  else
    WriteNestedPensExact(Row, Pens, Count);
}

}  // namespace Raster
