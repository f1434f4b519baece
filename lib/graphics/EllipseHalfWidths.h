#pragma once
// The half widths of the rows of a filled ellipse, for the rasteriser. The ellipse inscribed
// in a box W wide and H high holds pixel row y at offset A = |2y+1 - (Top+Bottom)| from the
// centre over the columns i with |2i+1 - (Left+Right)| <= m, m the largest value with
// m*m*H*H <= W*W*(H*H - A*A). Rows mirrored about the centre share A and so their span.
//
// Each row takes a square-root estimate, corrected with the same exact test. Where W and H
// are below 2^16 the products fit in 64 bits and the estimate in doubles is within a hair of
// the real root, so one test either way settles it and every row costs the same, wherever it
// lies (stepping m from row to row costs a branch the processor cannot foresee per step,
// and hundreds of steps at the flat top of a wide ellipse). Larger boxes test in 128 bits.
// A figure's rows are asked for a run at a time (Descending), four estimates at once.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pixels/SpanFill.h"

namespace Raster {

class TEllipseHalfWidths {
 public:
  // A box of zero or negative width or height has no rows.
  TEllipseHalfWidths(int64_t Width, int64_t Height)
      : FWidth(uint64_t(std::max<int64_t>(Width, 0))),
        FHeight(uint64_t(std::max<int64_t>(Height, 0))),
        FSmall(FWidth <= 0xFFFF && FHeight <= 0xFFFF),
        FRatio(FHeight ? double(FWidth) / double(FHeight) : 0) {}

  // m for the row at offset A; -1 for a row outside the box.
  int64_t At(uint64_t A) const {
    if (FWidth == 0 || A >= FHeight) return -1;
    return FSmall ? Rounded(A) : Estimate(A);
  }

  // At(First), At(First - 2), ... At(First - 2 * (Count - 1)) into Out: the rows of one
  // half, from a row towards the centre. First must be at least 2 * (Count - 1).
  void Descending(uint64_t First, size_t Count, int64_t* Out) const {
    size_t done = 0;
    if (FSmall && Count >= 4 && SpanFillDetail::HasAvx2()) done = DescendingAvx2(First, Count, Out);
    for (size_t i = done; i < Count; ++i) Out[i] = At(First - 2 * i);
  }

 private:
  // The estimates of Rounded four rows at a time, the same operations on the same values, so
  // the same results; a row whose estimate is (nearly) whole, or that lies outside the box
  // (its estimate is not a number), is left to At. Returns how many rows it wrote, in fours.
  __attribute__((target("avx2"))) size_t DescendingAvx2(uint64_t First, size_t Count,
                                                        int64_t* Out) const {
    const __m256d height = _mm256_set1_pd(double(FHeight));
    const __m256d ratio = _mm256_set1_pd(FRatio);
    const __m256d low = _mm256_set1_pd(1e-9), high = _mm256_set1_pd(1 - 1e-9);
    const __m256d step = _mm256_set1_pd(8);
    const __m128i width = _mm_set1_epi32(int32_t(FWidth));  // below 2^16
    const double a0 = double(First);
    __m256d a = _mm256_setr_pd(a0, a0 - 2, a0 - 4, a0 - 6);
    size_t i = 0;
    for (; i + 4 <= Count; i += 4) {
      const __m256d inside = _mm256_mul_pd(_mm256_sub_pd(height, a), _mm256_add_pd(height, a));
      const __m256d estimate = _mm256_mul_pd(ratio, _mm256_sqrt_pd(inside));
      const __m128i whole = _mm256_cvttpd_epi32(estimate);
      const __m256d fraction = _mm256_sub_pd(estimate, _mm256_cvtepi32_pd(whole));
      const __m256d clear = _mm256_and_pd(_mm256_cmp_pd(fraction, low, _CMP_GT_OQ),
                                          _mm256_cmp_pd(fraction, high, _CMP_LT_OQ));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + i),
                          _mm256_cvtepi32_epi64(_mm_min_epi32(whole, width)));
      const int settled = _mm256_movemask_pd(clear);
      if (settled != 15) {
        for (size_t j = 0; j < 4; ++j)
          if (!(settled >> j & 1)) Out[i + j] = At(First - 2 * (i + j));
      }
      a = _mm256_sub_pd(a, step);
    }
    return i;
  }

  // W*W*H*H fits in 64 bits. The estimate is a few ulps off the root of a value below 2^16,
  // so its floor is m or one off it.
  int64_t Rounded(uint64_t A) const {
    const uint64_t w = FWidth, h = FHeight;
    const uint64_t inside = (h - A) * (h + A);
    const uint64_t limit = w * w * inside, heightSquared = h * h;
    const double estimate = FRatio * __builtin_sqrt(double(inside));
    // The estimate is W*sqrt(inside)/H within a relative 2^-51, so within 3e-11 of it below
    // 2^16: one that far from a whole number has the same floor as the real root. Only
    // rows whose root is (nearly) whole, a few per ellipse, take the exact test.
    const uint64_t whole = uint64_t(estimate);
    const double fraction = estimate - double(whole);
    if (fraction > 1e-9 && fraction < 1 - 1e-9) return int64_t(std::min(whole, w));
    const uint64_t m = std::min(whole, w);
    // Which way it goes depends on the rounding, so it is worked out without a branch.
    // (m+1)^2 H^2 stays within W^2 H^2 for m < W; m+1 fits takes m fits with it.
    const uint64_t next = std::min(m + 1, w);
    const uint64_t up = (m < w) & (next * next * heightSquared <= limit);
    const uint64_t down = m * m * heightSquared > limit;
    return int64_t(m + up - down);
  }

  // Largest m >= 0 with m*m*H*H <= W*W*(H*H - A*A), tested exactly in 128 bits; Guess is
  // within a step or two of it.
  static uint64_t Corrected(uint64_t W, uint64_t H, uint64_t A, int64_t Guess) {
    using TWide = unsigned __int128;
    const TWide limit = TWide(W) * W * ((H - A) * (H + A));
    const TWide heightSquared = TWide(H) * H;
    auto inside = [&](uint64_t M) { return TWide(M) * M * heightSquared <= limit; };
    uint64_t m = uint64_t(std::clamp<int64_t>(Guess, 0, int64_t(W)));
    while (m < W && inside(m + 1)) ++m;
    while (m > 0 && !inside(m)) --m;
    return m;
  }

  __attribute__((noinline)) int64_t Estimate(uint64_t A) const {
    const uint64_t w = FWidth, h = FHeight;
    if (w > 0xFFFFFFFFu || h > 0xFFFFFFFFu) {
      // Only a pen wider than 1 on a box spanning the whole coordinate range gets here, where
      // W*W*H*H outgrows 128 bits; the 80-bit estimate is then as close as it gets.
      const long double estimate =
          (long double)w * std::sqrt((long double)(h - A) * (long double)(h + A)) / h;
      return std::clamp<int64_t>(int64_t(estimate), 0, int64_t(w));
    }
    const double estimate = double(w) * std::sqrt(double(h - A) * double(h + A)) / double(h);
    return int64_t(Corrected(w, h, A, int64_t(estimate)));
  }

  uint64_t FWidth;
  uint64_t FHeight;
  bool FSmall;  // products up to W*W*H*H fit in 64 bits
  double FRatio;
};

}  // namespace Raster
