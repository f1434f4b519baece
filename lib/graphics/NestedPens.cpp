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

}  // namespace

void WriteNestedPensExact(TPixel* Row, const TNestedPen* Pens, size_t Count) {
  for (size_t k = 0; k < Count; ++k) {
    const TNestedPen& pen = Pens[k];
    Run(Row + pen.Left, pen.LeftCount, pen.Color);
    Run(Row + pen.Right - pen.RightCount, pen.RightCount, pen.Color);
  }
}

void WriteNestedPens(TPixel* Row, const TNestedPen* Pens, size_t Count, TPixel Brush) {
  if (Count > 0 && Pens[Count - 1].Right - Pens[Count - 1].Left >= MinInnerSpan &&
      SpanFillDetail::HasAvx2())
    WriteNestedPensAvx2(Row, Pens, Count, Brush);
  else
    WriteNestedPensExact(Row, Pens, Count);
}

}  // namespace Raster
