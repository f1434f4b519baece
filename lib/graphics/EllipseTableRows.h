#pragma once
// The paint list's table rows of an ellipse (PaintList.h): from each upper row's half widths
// (EllipseHalfWidthBlocks) the columns of its pen and middle, clamped to the list's area where
// the figure reaches past it. A figure's rows are many and each costs a handful of shifts and
// clamps, so they are made eight at a time where AVX2 is there; EllipseRowParts is the rule,
// and the twin the vector rows are checked against.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/NestedPens.h"
#include "graphics/RasterGeometry.h"
#include "pixels/SpanFill.h"

namespace Raster {

// What one row's table entry is made from: the figure's horizontal sum (CentredSpan), whether
// it has a pen, and, when Clamp, the area's columns every part is kept within.
struct TEllipseTableStyle {
  int64_t SumX = 0;
  bool Pen = false;
  bool Clamp = false;
  int64_t AreaLeft = 0;
  int64_t AreaRight = 0;
};

// A row of outline alone has an empty middle at its right end. Without a pen the figure is
// its interior (Outer is not read), and a row without one writes nothing (its parts are all
// at its left end).
inline TNestedParts EllipseRowParts(const TEllipseTableStyle& Style, int64_t Outer,
                                    int64_t Interior) {
  const Geometry::TSpan outer = Geometry::CentredSpan(Style.SumX, Style.Pen ? Outer : Interior);
  const Geometry::TSpan inner = Geometry::CentredSpan(Style.SumX, Interior);
  auto x = [&](int64_t X) {
    return int32_t(Style.Clamp ? std::clamp(X, Style.AreaLeft, Style.AreaRight) : X);
  };
  if (inner.IsEmpty()) {
    const int32_t left = x(outer.Left);
    const int32_t right = Style.Pen ? std::max(left, x(outer.Right)) : left;
    return TNestedParts{left, right, right, right};
  }
  if (Style.Pen) return TNestedParts{x(outer.Left), x(inner.Left), x(inner.Right), x(outer.Right)};
  const int32_t left = x(inner.Left), right = x(inner.Right);
  return TNestedParts{left, left, right, right};
}

namespace EllipseTableDetail {

// The low halves of eight 64-bit widths, which lie well within 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i LowHalves(const int64_t* Widths) {
  const __m256i lows = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  const __m256i a = _mm256_permutevar8x32_epi32(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Widths)), lows);
  const __m256i b = _mm256_permutevar8x32_epi32(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Widths + 4)), lows);
  return _mm256_blend_epi32(a, b, 0xF0);
}

__attribute__((target("avx2"), always_inline)) inline __m256i Within(__m256i X, __m256i Left,
                                                                     __m256i Right) {
  return _mm256_min_epi32(_mm256_max_epi32(X, Left), Right);
}

// Eight rows at a time in 32-bit lanes, the same operations as EllipseRowParts. Without a pen
// the outer span is taken as the interior's, so one form serves both: the pen's parts are
// then empty. Returns how many rows it wrote, in eights.
__attribute__((target("avx2"))) inline size_t PartsAvx2(const TEllipseTableStyle& Style,
                                                        const int64_t* Outer,
                                                        const int64_t* Interior, size_t Count,
                                                        TNestedParts* Parts) {
  const __m256i sum = _mm256_set1_epi32(int32_t(Style.SumX));
  const __m256i sumLess1 = _mm256_set1_epi32(int32_t(Style.SumX - 1));
  const __m256i one = _mm256_set1_epi32(1);
  // Unclamped columns are kept within the widest range, which leaves them as they are.
  const __m256i clampLeft = _mm256_set1_epi32(Style.Clamp ? int32_t(Style.AreaLeft) : INT32_MIN);
  const __m256i clampRight = _mm256_set1_epi32(Style.Clamp ? int32_t(Style.AreaRight) : INT32_MAX);
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i interior = LowHalves(Interior + i);
    const __m256i outer = Style.Pen ? LowHalves(Outer + i) : interior;
    const __m256i outerLeft = _mm256_srai_epi32(_mm256_sub_epi32(sum, outer), 1);
    const __m256i outerRight =
        _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(sumLess1, outer), 1), one);
    const __m256i innerLeft = _mm256_srai_epi32(_mm256_sub_epi32(sum, interior), 1);
    const __m256i innerRight =
        _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(sumLess1, interior), 1), one);
    const __m256i empty = _mm256_cmpgt_epi32(_mm256_add_epi32(innerLeft, one), innerRight);
    const __m256i p0 = Within(outerLeft, clampLeft, clampRight);
    const __m256i outerEnd = Within(outerRight, clampLeft, clampRight);
    // A row of outline alone: its parts end where the pen does. Without a pen the outer span
    // is the interior's, empty too, so that is at its left end.
    const __m256i right = _mm256_max_epi32(p0, outerEnd);
    const __m256i p1 = _mm256_blendv_epi8(Within(innerLeft, clampLeft, clampRight), right, empty);
    const __m256i p2 = _mm256_blendv_epi8(Within(innerRight, clampLeft, clampRight), right, empty);
    const __m256i p3 = _mm256_blendv_epi8(outerEnd, right, empty);
    // Columns to rows: lanes 0..7 of P0..P3 become eight TNestedParts.
    const __m256i p01Low = _mm256_unpacklo_epi32(p0, p1), p01High = _mm256_unpackhi_epi32(p0, p1);
    const __m256i p23Low = _mm256_unpacklo_epi32(p2, p3), p23High = _mm256_unpackhi_epi32(p2, p3);
    const __m256i rows04 = _mm256_unpacklo_epi64(p01Low, p23Low);
    const __m256i rows15 = _mm256_unpackhi_epi64(p01Low, p23Low);
    const __m256i rows26 = _mm256_unpacklo_epi64(p01High, p23High);
    const __m256i rows37 = _mm256_unpackhi_epi64(p01High, p23High);
    __m256i* out = reinterpret_cast<__m256i*>(Parts + i);
    _mm256_storeu_si256(out, _mm256_permute2x128_si256(rows04, rows15, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(rows26, rows37, 0x20));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(rows04, rows15, 0x31));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(rows26, rows37, 0x31));
  }
  _mm256_zeroupper();
  return i;
}

// 32-bit lanes hold every value the vector rows work out: the sum and the area's columns,
// and widths, which are below 2^16 (or -1 or -2) for the boxes below 2^16 that take them.
inline bool FitsVector(const TEllipseTableStyle& Style) {
  constexpr int64_t limit = int64_t(1) << 29;
  return Style.SumX > -limit && Style.SumX < limit && Style.AreaLeft > -limit &&
         Style.AreaRight < limit;
}

}  // namespace EllipseTableDetail

// Parts[j] = EllipseRowParts(Style, Outer[j], Interior[j]) for j < Count, one by one.
inline void EllipseTableRowsExact(const TEllipseTableStyle& Style, const int64_t* Outer,
                                  const int64_t* Interior, size_t Count, TNestedParts* Parts) {
  for (size_t j = 0; j < Count; ++j) Parts[j] = EllipseRowParts(Style, Outer[j], Interior[j]);
}

// The same rows; Small says every width is below 2^16 (or -1 or -2), as those of a figure
// whose boxes are below 2^16 on both sides.
inline void EllipseTableRows(const TEllipseTableStyle& Style, bool Small, const int64_t* Outer,
                             const int64_t* Interior, size_t Count, TNestedParts* Parts) {
  size_t done = 0;
  if (Small && Count >= 8 && EllipseTableDetail::FitsVector(Style) && SpanFillDetail::HasAvx2())
    done = EllipseTableDetail::PartsAvx2(Style, Outer, Interior, Count, Parts);
  EllipseTableRowsExact(Style, Outer + done, Interior + done, Count - done, Parts + done);
}

}  // namespace Raster
