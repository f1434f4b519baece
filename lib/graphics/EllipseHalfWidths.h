#pragma once
// The half widths of the rows of a filled ellipse, for the rasteriser. The ellipse inscribed
// in a box W wide and H high holds pixel row y at offset A = |2y+1 - (Top+Bottom)| from the
// centre over the columns i with |2i+1 - (Left+Right)| <= m, m the largest value with
// m*m*H*H <= W*W*(H*H - A*A). Rows mirrored about the centre share A and so their span.
//
// Rows asked for one after the other (A two apart) start from the previous row's m and step
// it with the exact integer test, which over a half ellipse costs W steps in all. Any other
// row, a step count past a few dozen (the steep rows near the top of a wide ellipse, met
// through a clip) and boxes whose products outgrow 64 bits take a square-root estimate,
// corrected with the same exact test.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Raster {

class TEllipseHalfWidths {
 public:
  // A box of zero or negative width or height has no rows.
  TEllipseHalfWidths(int64_t Width, int64_t Height)
      : FWidth(uint64_t(std::max<int64_t>(Width, 0))),
        FHeight(uint64_t(std::max<int64_t>(Height, 0))),
        FStepped(FWidth <= 0xFFFF && FHeight <= 0xFFFF) {}

  // m for the row at offset A; -1 for a row outside the box.
  int64_t At(uint64_t A) {
    if (FWidth == 0 || A >= FHeight) return -1;
    const bool next = FLast != NoRow && (A + 2 == FLast || A == FLast + 2 || A == FLast);
    FLast = A;
    if (!(next && FStepped && Step(A))) Estimate(A);
    return int64_t(FHalf);
  }

 private:
  static constexpr int MaxSteps = 48;
  static constexpr uint64_t NoRow = ~uint64_t(0);

  // Moves FHalf to the row at A from where it stands; false when that takes too long.
  bool Step(uint64_t A) {
    const uint64_t limit = FWidth * FWidth * ((FHeight - A) * (FHeight + A));
    const uint64_t heightSquared = FHeight * FHeight;
    uint64_t m = FHalf, square = FSquare;
    for (int steps = 0; steps < MaxSteps; ++steps) {
      // (m+1)^2 H^2 = m^2 H^2 + (2m+1) H^2, which stays within W^2 H^2 for m < W.
      const uint64_t grow = (2 * m + 1) * heightSquared;
      if (m < FWidth && square + grow <= limit) {
        square += grow;
        ++m;
      } else if (square > limit) {  // m > 0 here, as the limit is never negative
        --m;
        square -= (2 * m + 1) * heightSquared;
      } else {
        FHalf = m;
        FSquare = square;
        return true;
      }
    }
    return false;
  }

  // Largest m >= 0 with m*m*H*H <= W*W*(H*H - A*A), tested exactly in TWide, which must
  // hold W*W*H*H; Guess is within a step or two of it.
  template <typename TWide>
  static uint64_t Corrected(uint64_t W, uint64_t H, uint64_t A, int64_t Guess) {
    const TWide limit = TWide(W) * W * ((H - A) * (H + A));
    const TWide heightSquared = TWide(H) * H;
    auto inside = [&](uint64_t M) { return TWide(M) * M * heightSquared <= limit; };
    uint64_t m = uint64_t(std::clamp<int64_t>(Guess, 0, int64_t(W)));
    while (m < W && inside(m + 1)) ++m;
    while (m > 0 && !inside(m)) --m;
    return m;
  }

  __attribute__((noinline)) void Estimate(uint64_t A) {
    const uint64_t w = FWidth, h = FHeight;
    if (w > 0xFFFFFFFFu || h > 0xFFFFFFFFu) {
      // Only a pen wider than 1 on a box spanning the whole coordinate range gets here, where
      // W*W*H*H outgrows 128 bits; the 80-bit estimate is then as close as it gets.
      const long double estimate =
          (long double)w * std::sqrt((long double)(h - A) * (long double)(h + A)) / h;
      FHalf = uint64_t(std::clamp<int64_t>(int64_t(estimate), 0, int64_t(w)));
      return;
    }
    const double estimate = double(w) * std::sqrt(double(h - A) * double(h + A)) / double(h);
    if (FStepped) {
      FHalf = Corrected<uint64_t>(w, h, A, int64_t(estimate));
      FSquare = FHalf * FHalf * h * h;
    } else {
      FHalf = Corrected<unsigned __int128>(w, h, A, int64_t(estimate));
    }
  }

  uint64_t FWidth;
  uint64_t FHeight;
  bool FStepped;           // products up to W*W*H*H fit in 64 bits
  uint64_t FLast = NoRow;  // the offset last asked for, with its m and m*m*H*H
  uint64_t FHalf = 0;
  uint64_t FSquare = 0;
};

}  // namespace Raster
