// The polygon fill and the one-pixel line against the plainest statement of their rules, worked
// out pixel by pixel over many random figures: whatever the rasterisers do to be fast, they
// must paint exactly these pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/ClipRegion.h"
#include "graphics/RasterCases.h"
#include "graphics/RasterLine.h"
#include "graphics/RasterPolygon.h"

namespace {

using Raster::TFillRule;

constexpr int Width = 48, Height = 40;

bool InClip(const std::vector<TRect>& Clip, int X, int Y) {
  for (const TRect& r : Clip)
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return true;
  return false;
}

struct TPoint64 {
  int64_t X, Y;
};

// Sixteenths of a pixel, halves upwards, within 2^26 pixels of the origin.
int64_t Fixed(double V) {
  const double limit = double(int64_t(1) << 26);
  return int64_t(std::floor(std::clamp(V, -limit, limit) * 16 + 0.5));
}

// A pixel is inside when its centre is: each edge whose rows [top, bottom) hold the centre's
// height crosses there, and counts when it crosses at or left of the centre.
bool CentreInside(const std::vector<TPoint64>& Points, const std::vector<uint32_t>& Counts,
                  TFillRule Rule, int X, int Y) {
  int winding = 0, crossings = 0;
  size_t start = 0;
  for (uint32_t count : Counts) {
    for (uint32_t i = 0; i < count; ++i) {
      TPoint64 a = Points[start + i], b = Points[start + (i + 1) % count];
      if (a.Y == b.Y) continue;
      const int direction = a.Y < b.Y ? 1 : -1;
      if (a.Y > b.Y) std::swap(a, b);
      const int64_t y = 16 * int64_t(Y);
      if (y < a.Y || y >= b.Y) continue;
      // Crossing x (sixteenths) = a.X + (y - a.Y) (b.X - a.X) / (b.Y - a.Y), compared with 16 X.
      using TWide = __int128;
      if (TWide(a.X) * (b.Y - a.Y) + TWide(y - a.Y) * (b.X - a.X) <=
          TWide(16 * int64_t(X)) * (b.Y - a.Y)) {
        winding += direction;
        ++crossings;
      }
    }
    start += count;
  }
  return Rule == TFillRule::Alternate ? crossings % 2 == 1 : winding != 0;
}

TSurface ReferenceFill(const std::vector<TPointF>& Points, const std::vector<uint32_t>& Counts,
                       TFillRule Rule, const std::vector<TRect>& Clip) {
  std::vector<TPoint64> fixed;
  for (const TPointF& p : Points) fixed.push_back(TPoint64{Fixed(p.X), Fixed(p.Y)});
  TSurface s(Width, Height, Back);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (InClip(Clip, x, y) && CentreInside(fixed, Counts, Rule, x, y)) s.At(x, y) = Red;
  return s;
}

// The whole surface, a rectangle inside it, or disjoint pieces left by cutting holes.
std::vector<TRect> RandomClip(std::mt19937& Random) {
  std::uniform_int_distribution<int> x(0, Width), y(0, Height);
  switch (Random() % 3) {
    case 0:
      return {Rect(0, 0, Width, Height)};
    case 1:
      return {Rect(3, 2, Width - 5, Height - 7)};
    default: {
      TClipRegion region(Rect(0, 0, Width, Height));
      for (int i = 0; i < 3; ++i) {
        const int l = x(Random), t = y(Random);
        region.Exclude(Rect(l, t, l + 9, t + 7));
      }
      return std::vector<TRect>(region.Rects().begin(), region.Rects().end());
    }
  }
}

// Vertices anywhere near the surface, on pixel centres and edges to meet the ties, or far off,
// some beyond where vertices are pulled in.
TPointF RandomVertex(std::mt19937& Random) {
  std::uniform_real_distribution<double> x(-8, Width + 8), y(-8, Height + 8), far(-2e8, 2e8);
  const TPointF p{x(Random), y(Random)};
  switch (Random() % 8) {
    case 0:
      return TPointF{std::round(p.X), std::round(p.Y)};
    case 1:
      return TPointF{std::round(p.X * 2) / 2, std::round(p.Y * 2) / 2};
    case 2:
      return TPointF{std::round(p.X * 16) / 16 + 1.0 / 32, std::round(p.Y * 16) / 16 - 1.0 / 32};
    case 3:
      return Random() % 4 == 0   ? TPointF{far(Random), p.Y}
             : Random() % 8 == 0 ? TPointF{p.X, far(Random)}
                                 : p;
    default:
      return p;
  }
}

// Both fills, under both rules, paint exactly the reference's pixels; the first that does not
// is named.
::testing::AssertionResult BothFillsMatchTheReference(
    Raster::TPolygonFill& Held, Raster::TPolygonFill& RowByRow, const std::vector<TPointF>& Points,
    const std::vector<uint32_t>& Counts, const std::vector<TRect>& Clip, const std::string& Name) {
  for (TFillRule rule : {TFillRule::Alternate, TFillRule::Winding}) {
    const TSurface expected = ReferenceFill(Points, Counts, rule, Clip);
    for (Raster::TPolygonFill* fill : {&Held, &RowByRow}) {
      TSurface actual(Width, Height, Back);
      fill->Fill(actual, Clip, Points, Counts, rule, Raster::TPaint{Red, nullptr, 0, 0});
      const std::string which = Name + (rule == TFillRule::Winding ? " winding" : " alternate") +
                                (fill == &Held ? " held" : " row by row");
      if (::testing::AssertionResult same = SurfacesEqual(expected, actual, which); !same)
        return same << " (" << which << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(RasterPolygonReference, PaintsExactlyThePixelsWhoseCentresTheRuleHasInside) {
  std::mt19937 random(2024);
  // One fill for every figure, as the player keeps it, and one that finds crossings row by row.
  Raster::TPolygonFill held, rowByRow(0);
  for (int round = 0; round < 600; ++round) {
    std::vector<TPointF> points;
    std::vector<uint32_t> counts;
    const int figures = 1 + int(random() % 3);
    for (int f = 0; f < figures; ++f) {
      const uint32_t count = 1 + random() % (round % 4 == 0 ? 40 : 9);
      counts.push_back(count);
      for (uint32_t i = 0; i < count; ++i) points.push_back(RandomVertex(random));
    }
    const std::vector<TRect> clip = RandomClip(random);
    ASSERT_TRUE(BothFillsMatchTheReference(held, rowByRow, points, counts, clip, "polygon"))
        << "round " << round;
  }
}

// Outlines of many random vertices cross themselves on every row, so that no order of their
// edges lasts from one row to the next: rows of many crossings for their width and rows of
// few, clipped or not, under both rules.
TEST(RasterPolygonReference, PaintsTangledOutlinesAsTheRuleHasThem) {
  std::mt19937 random(99);
  Raster::TPolygonFill held, rowByRow(0);
  for (int round = 0; round < 60; ++round) {
    std::vector<TPointF> points(20 + random() % 280);
    for (TPointF& point : points) point = RandomVertex(random);
    const std::vector<uint32_t> counts{uint32_t(points.size())};
    const std::vector<TRect> clip = RandomClip(random);
    ASSERT_TRUE(BothFillsMatchTheReference(held, rowByRow, points, counts, clip, "tangled"))
        << "round " << round;
  }
}

// Step i of a line from (X0, Y0) moves i pixels along the longer axis and i * minor / major
// along the shorter one, rounded to the nearest pixel, a half towards the start.
void ReferenceSegment(TSurface& S, const std::vector<TRect>& Clip, const TPoint64& From,
                      const TPoint64& To, const std::vector<bool>& Pattern, uint64_t& Position) {
  const int64_t dx = To.X - From.X, dy = To.Y - From.Y;
  const int64_t major = std::max(std::abs(dx), std::abs(dy));
  const int64_t minor = std::min(std::abs(dx), std::abs(dy));
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  for (int64_t i = 0; i < major; ++i) {
    const int64_t twice = 2 * i * minor - major, over = 2 * major;
    const int64_t offset = twice >= 0 ? (twice + over - 1) / over : -(-twice / over);
    const int64_t x = From.X + sx * (xMajor ? i : offset);
    const int64_t y = From.Y + sy * (xMajor ? offset : i);
    if (x < 0 || y < 0 || x >= S.Width() || y >= S.Height() || !InClip(Clip, int(x), int(y)))
      continue;
    const bool on = Pattern.empty() || Pattern[(Position + uint64_t(i)) % Pattern.size()];
    if (on) S.At(int(x), int(y)) = Black;
  }
  Position += uint64_t(major);
}

TEST(RasterLineReference, PaintsTheRoundedStepsOfEveryRandomPolyline) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int64_t> x(-20, Width + 20), y(-20, Height + 20),
      far(-20000, 20000);
  for (int round = 0; round < 800; ++round) {
    std::vector<TPoint64> line;
    const int points = 2 + int(random() % 6);
    for (int i = 0; i < points; ++i) {
      TPoint64 p{x(random), y(random)};
      if (random() % 10 == 0) p.X = far(random);
      if (random() % 10 == 0) p.Y = far(random);
      if (random() % 6 == 0 && !line.empty()) p.Y = line.back().Y;  // horizontal
      if (random() % 6 == 0 && !line.empty()) p.X = line.back().X;  // vertical
      line.push_back(p);
    }
    const std::vector<TRect> clip = RandomClip(random);
    const bool dashed = random() % 3 == 0;
    Raster::TLineStyle style{Black, {}, false, White};
    std::vector<bool> pattern;
    if (dashed) {
      style.Dashes = {1 + uint32_t(random() % 5), 1 + uint32_t(random() % 4)};
      pattern.assign(style.Dashes[0], true);
      pattern.insert(pattern.end(), style.Dashes[1], false);
    }
    TSurface expected(Width, Height, Back), actual(Width, Height, Back);
    uint64_t position = 0;
    Raster::TCosmeticLine drawn(actual, clip, style);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      ReferenceSegment(expected, clip, line[i], line[i + 1], pattern, position);
      drawn.Segment(line[i].X, line[i].Y, line[i + 1].X, line[i + 1].Y);
    }
    ASSERT_TRUE(SurfacesEqual(expected, actual, "line reference"))
        << "round " << round << (dashed ? " dashed" : " solid");
  }
}

// A line whose ends are inside the surface, drawn without checks, as the player draws the
// outline of a figure inside its clip: steep, shallow, level and upright, either way.
TEST(RasterLineReference, PaintsTheSameStepsWithoutChecksInside) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int64_t> x(0, Width - 1), y(0, Height - 1);
  const std::vector<TRect> whole{Rect(0, 0, Width, Height)};
  for (int round = 0; round < 800; ++round) {
    std::vector<TPoint64> line;
    const int points = 2 + int(random() % 6);
    for (int i = 0; i < points; ++i) {
      TPoint64 p{x(random), y(random)};
      if (random() % 6 == 0 && !line.empty()) p.Y = line.back().Y;
      if (random() % 6 == 0 && !line.empty()) p.X = line.back().X;
      line.push_back(p);
    }
    TSurface expected(Width, Height, Back), actual(Width, Height, Back);
    uint64_t position = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      ReferenceSegment(expected, whole, line[i], line[i + 1], {}, position);
      Raster::SolidSegmentInside(actual, Black, line[i].X, line[i].Y, line[i + 1].X, line[i + 1].Y);
    }
    ASSERT_TRUE(SurfacesEqual(expected, actual, "inside")) << "round " << round;
    // The whole line in one call, open and then closed back to its first point.
    std::vector<Raster::TPixelPoint> pixels;
    for (const TPoint64& p : line) pixels.push_back({p.X, p.Y});
    TSurface polyline(Width, Height, Back);
    Raster::SolidPolylineInside(polyline, Black, pixels, false);
    ASSERT_TRUE(SurfacesEqual(expected, polyline, "polyline inside")) << "round " << round;
    ReferenceSegment(expected, whole, line.back(), line.front(), {}, position);
    Raster::SolidPolylineInside(polyline, Black, pixels, true);
    ASSERT_TRUE(SurfacesEqual(expected, polyline, "closed polyline inside")) << "round " << round;
  }
}

// Lines of 16,000 to 40,000 pixels, steep and shallow, either way, on a surface just wide or
// tall enough for them: the rounding of their steps holds however far they run.
TEST(RasterLineReference, PaintsTheStepsOfVeryLongLinesInside) {
  struct TCase {
    int Length, Across;  // along the major axis, and the minor axis's pixels
  };
  for (const TCase c : {TCase{40000, 5}, TCase{40000, 2}, TCase{16000, 3}, TCase{16500, 7}}) {
    for (bool steep : {true, false}) {
      TSurface expected(steep ? c.Across : c.Length, steep ? c.Length : c.Across, Back);
      TSurface actual(expected.Width(), expected.Height(), Back);
      const std::vector<TRect> whole{expected.BoundsRect()};
      const int64_t right = expected.Width() - 1, bottom = expected.Height() - 1;
      const std::vector<std::pair<TPoint64, TPoint64>> lines = {
          {{0, 0}, {right, bottom}}, {{right, bottom}, {0, 0}}, {{right, 0}, {0, bottom}},
          {{0, bottom / 3}, {right, bottom}}};
      uint64_t position = 0;
      for (const auto& [from, to] : lines) {
        ReferenceSegment(expected, whole, from, to, {}, position);
        Raster::SolidSegmentInside(actual, Black, from.X, from.Y, to.X, to.Y);
      }
      ASSERT_TRUE(SurfacesEqual(expected, actual, "long line"))
          << c.Length << (steep ? " steep" : " shallow");
    }
  }
}

// The stepping without a branch writes the pixels of the one with a branch, for the lines the
// player draws (Denominator twice the length, Rise twice the minor extent, Error starting at
// -length - 1) and for any start a clipped line takes, out to where the reciprocal's rounding
// would no longer hold and it must decline. The first rounds are the worst cases for that
// rounding: a move on every step with Error one short of it, so that each quotient is a
// whole number less 1 / Denominator, for denominators just under the bound whose reciprocal
// is rounded up by nearly a whole unit.
TEST(RasterLineSteps, TheStepsByReciprocalAreTheBranchingOnes) {
  // Each a denominator and how far its last quotient reaches: up to the bound, and past it on
  // either count, which must be declined.
  struct TWorst {
    int64_t Denominator, Reach;
  };
  constexpr int64_t D = int64_t(1) << 20, N = int64_t(1) << 24;
  const TWorst worst[] = {{D - 1, N}, {D - 2, N}, {D - 3, N}, {D / 2 - 1, N},
                          {2 * D - 1, N}, {D - 1, 2 * N}};
  std::mt19937 random(31);
  int stepped = 0, declined = 0;
  for (int round = 0; round < 3000; ++round) {
    int64_t count = 1 + int64_t(random() % 300), denominator, rise, error;
    if (size_t(round) < std::size(worst)) {
      denominator = rise = worst[round].Denominator;
      error = -1;
      count = (worst[round].Reach - denominator) / rise;
    } else if (round % 3 == 0) {
      // Steep lines of large numbers, their last steps' products near the bound.
      denominator = (int64_t(1) << 19) + int64_t(random() % (uint64_t(1) << 19));
      rise = denominator - int64_t(random() % 1000);
      error = -1 - int64_t(random() % uint64_t(denominator));
      count = ((int64_t(1) << 24) - 1 - (error + denominator)) / rise - int64_t(random() % 3);
    } else if (round % 3 == 1) {
      const int64_t major = 1 + int64_t(random() % 20000);
      denominator = 2 * major;
      rise = 2 * int64_t(random() % uint64_t(major + 1));
      error = round % 2 == 0 ? -major - 1 : -1 - int64_t(random() % uint64_t(denominator));
    } else {
      denominator = 1 + int64_t(random() % (uint64_t(1) << 21));
      rise = int64_t(random() % uint64_t(denominator + 1));
      error = -1 - int64_t(random() % uint64_t(denominator));
    }
    // A grid wide and tall enough for every step, walked either way on both axes.
    const int64_t width = count + 1;
    const int majorSign = random() % 2 ? 1 : -1, minorSign = random() % 2 ? 1 : -1;
    const int64_t start = (majorSign < 0 ? count - 1 : 0) + (minorSign < 0 ? count * width : 0);
    std::vector<TPixel> branching(size_t(width * (count + 1)), Back), reciprocal = branching;
    Raster::LineSteps::ByBranch(branching.data(), start, Black, majorSign, minorSign * width,
                                count, error, rise, denominator);
    if (Raster::LineSteps::ByReciprocal(reciprocal.data(), start, Black, majorSign,
                                        minorSign * width, count, error, rise, denominator)) {
      ++stepped;
      ASSERT_EQ(branching, reciprocal) << "round " << round;
    } else {
      ++declined;
      ASSERT_EQ(std::count(reciprocal.begin(), reciprocal.end(), Back), int64_t(reciprocal.size()))
          << "round " << round;
    }
  }
  EXPECT_GT(stepped, 1000);
  EXPECT_GT(declined, 100);
}

}  // namespace
