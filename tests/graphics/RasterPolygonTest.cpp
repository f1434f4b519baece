/*
 * Checks which pixels polygon fills, cosmetic lines and stroked outlines paint, and which pixels
 * clip regions cover. Small figures are compared with pictures written as letters. Larger or
 * random ones are compared with a second way to the same result, such as crossings held against
 * crossings found row by row, a clipped line against the whole line, or a region against a pixel
 * mask. Strokes paint nothing themselves: they become points and counts that go through the
 * polygon fill. The random generators have fixed seeds, so a failing round comes back on the next
 * run, and two tests also limit the time a fill may take.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "graphics/ClipRegion.h"
#include "graphics/RasterCases.h"
#include "graphics/RasterLine.h"
#include "graphics/RasterPolygon.h"
#include "graphics/RasterStroke.h"

namespace {

using Raster::TFillRule;

// Fills one closed figure in a plain colour with a fill object of its own, so nothing carries over
// between calls. All points form a single outline, which is why the counts passed on are just one
// number.
void Fill(TSurface& Surface, std::vector<TPointF> Points, TPixel Color,
          TFillRule Rule = TFillRule::Alternate, std::vector<TRect> Clip = {}) {
  // No clip rectangles stands for the whole surface here, so a test cannot use this helper to try
  // an empty clip.
  if (Clip.empty()) Clip = {Surface.BoundsRect()};
  const uint32_t count = uint32_t(Points.size());
  Raster::TPolygonFill fill;
  fill.Fill(Surface, Clip, Points, std::span<const uint32_t>(&count, 1), Rule,
            Raster::TPaint{Color, nullptr, 0, 0});
}

// The returned function holds its own copies of the points and the clip, because it runs only
// after this call's arguments are gone.
auto DrawPolygon(std::vector<TPointF> Points, std::vector<TRect> Clip = {}) {
  return [=](TSurface& S) { Fill(S, Points, Red, TFillRule::Alternate, Clip); };
}

// Pixel centres lie at whole coordinates. A centre on the left or top edge counts as inside and
// one on the right or bottom edge does not: corners 1 and 4 cover columns 1 to 3, while 0.9 and
// 4.1 cover 1 to 4. A vertex far outside still gives the right slope within the surface, and a
// vertex that is not a number makes the figure paint nothing.
TEST(RasterPolygon, CoversThePixelsWhoseCentresAreInside) {
  CheckPictures({
      {"corners on centres",
       DrawPolygon({{1, 1}, {4, 1}, {4, 3}, {1, 3}}),
       {"......", ".RRR..", ".RRR..", "......"}},
      {"corners between centres",
       DrawPolygon({{0.5, 0.5}, {3.5, 0.5}, {3.5, 2.5}, {0.5, 2.5}}),
       {"......", ".RRR..", ".RRR..", "......"}},
      {"just past the centres",
       DrawPolygon({{0.9, 0.9}, {4.1, 0.9}, {4.1, 2.1}, {0.9, 2.1}}),
       {"......", ".RRRR.", ".RRRR.", "......"}},
      {"clip rectangles",
       DrawPolygon({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {Rect(0, 0, 2, 2), Rect(3, 1, 5, 4)}),
       {"RR....", "RR.RR.", "...RR.", "...RR."}},
      {"far vertex",
       DrawPolygon({{0, 0}, {1e12, 0}, {0, 3}}),
       {"RRRRRR", "RRRRRR", "RRRRRR", "......"}},
      {"vertex not a number",
       DrawPolygon({{0, 0}, {NAN, 1}, {0, 3}}),
       {"......", "......", "......", "......"}},
  });
}

// A fan of triangles around a point covers the polygon's pixels exactly once each.
TEST(RasterPolygon, NeighbouringFiguresShareEdgesWithoutGapsOrOverlap) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 24);
  for (int round = 0; round < 50; ++round) {
    // The hub lies between 12 and 15 in both directions and the radii between 4 and 12, so a
    // corner may pass the surface's edge; whole and pieces are cut there alike.
    const TPointF hub{12 + coordinate(random) / 8, 12 + coordinate(random) / 8};
    std::vector<TPointF> ring;
    for (int i = 0; i < 7; ++i) {
      // Seven equal steps of angle are each less than half a turn, so the triangles around the hub
      // cannot overlap, however uneven the radii are.
      const double angle = 2 * M_PI * i / 7, radius = 4 + coordinate(random) / 3;
      ring.push_back(TPointF{hub.X + radius * std::cos(angle), hub.Y + radius * std::sin(angle)});
    }
    TSurface whole(26, 26, 0), counts(26, 26, 0);
    // The colour 1 serves as a number: adding up the pieces counts how many triangles painted each
    // pixel.
    Fill(whole, ring, 1);
    for (size_t i = 0; i < ring.size(); ++i) {
      TSurface piece(26, 26, 0);
      // The remainder joins the last corner to the first, which closes the fan.
      Fill(piece, {hub, ring[i], ring[(i + 1) % ring.size()]}, 1);
      for (int p = 0; p < 26 * 26; ++p) counts.Data()[p] += piece.Data()[p];
    }
    // Inside the polygon the sum must be 1 and outside it 0. A 0 inside is a gap along a shared
    // edge, a 2 is a pixel painted by two neighbours.
    for (int p = 0; p < 26 * 26; ++p)
      ASSERT_EQ(counts.Data()[p], whole.Data()[p]) << "round " << round << " pixel " << p;
  }
}

// Holding no crossings at all sends every fill down the row-by-row way.
TEST(RasterPolygon, FillsAlikeWhetherItsCrossingsAreHeldOrFoundRowByRow) {
  std::mt19937 random(5);
  // Vertices may lie up to 3 pixels outside the 40 pixel surface on each side, so edges also enter
  // and leave through its borders.
  std::uniform_real_distribution<double> coordinate(-3, 43);
  for (int round = 0; round < 40; ++round) {
    std::vector<TPointF> figure;
    for (int i = 0; i < 12; ++i) figure.push_back(TPointF{coordinate(random), coordinate(random)});
    const uint32_t count = uint32_t(figure.size());
    const std::vector<TRect> clip{Rect(0, 0, 40, 40)};
    // Twelve random points make an outline that crosses itself, where the two rules fill different
    // areas, so each rule needs its own comparison.
    for (TFillRule rule : {TFillRule::Alternate, TFillRule::Winding}) {
      TSurface held(40, 40, Back), rowByRow(40, 40, Back);
      const Raster::TPaint red{Red, nullptr, 0, 0};
      Raster::TPolygonFill().Fill(held, clip, figure, std::span<const uint32_t>(&count, 1), rule,
                                  red);
      Raster::TPolygonFill(0).Fill(rowByRow, clip, figure, std::span<const uint32_t>(&count, 1),
                                   rule, red);
      ASSERT_TRUE(SurfacesEqual(held, rowByRow, "held or row by row")) << round;
    }
  }
}

// One fill kept for figures of falling and rising sizes, as the metafile player keeps it,
// paints each as a fill of its own does: what a larger figure left in its lists counts for
// nothing in a smaller one, whether its crossings are held or found row by row.
TEST(RasterPolygon, AFillKeptBetweenFiguresPaintsEachAsAFreshOne) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> coordinate(-3, 43);
  for (size_t most : {Raster::TPolygonFill::DefaultMostHeldCrossings, size_t(0)}) {
    // Made once for all six sizes, since the lists left over from the figure before are what is
    // being tested.
    Raster::TPolygonFill kept(most);
    for (int points : {40, 5, 17, 3, 60, 8}) {
      std::vector<TPointF> figure;
      for (int i = 0; i < points; ++i)
        figure.push_back(TPointF{coordinate(random), coordinate(random)});
      const uint32_t count = uint32_t(figure.size());
      const std::vector<TRect> clip{Rect(0, 0, 40, 40)};
      TSurface reused(40, 40, Back), fresh(40, 40, Back);
      const Raster::TPaint red{Red, nullptr, 0, 0};
      kept.Fill(reused, clip, figure, std::span<const uint32_t>(&count, 1), TFillRule::Winding,
                red);
      // The fresh fill gets the same limit on held crossings, so the two differ only in what they
      // did before.
      Raster::TPolygonFill(most).Fill(fresh, clip, figure, std::span<const uint32_t>(&count, 1),
                                      TFillRule::Winding, red);
      ASSERT_TRUE(SurfacesEqual(reused, fresh, "kept or fresh")) << points << " " << most;
    }
  }
}

// Random vertices reorder the edges on every row, tens of thousands of them in each: sorting
// them by insertion took half a minute here, in order of their crossings it takes a fraction of
// a second, even under the sanitizers.
TEST(RasterPolygon, FillsATangledOutlineInTimeForItsCrossings) {
  std::mt19937 random(11);
  // Two random heights below 64 are on average about 21 rows apart, so the 200,000 edges make some
  // 4 million crossings, around 67,000 in each row.
  std::uniform_real_distribution<double> x(0, 1024), y(0, 64);
  std::vector<TPointF> figure(200000);
  for (TPointF& point : figure) point = TPointF{x(random), y(random)};
  const uint32_t count = uint32_t(figure.size());
  TSurface surface(1024, 64, Back);
  const std::vector<TRect> clip{surface.BoundsRect()};
  const auto start = std::chrono::steady_clock::now();
  for (TFillRule rule : {TFillRule::Alternate, TFillRule::Winding})
    Raster::TPolygonFill().Fill(surface, clip, figure, std::span<const uint32_t>(&count, 1), rule,
                                Raster::TPaint{Red, nullptr, 0, 0});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The limit covers both rules together and is wide on purpose: it should catch a cost growing
  // with the square of the crossings, not a slow machine.
  EXPECT_LT(seconds, 10.0) << "two fills of 200000 tangled points";
}

// A comb of teeth a pixel wide and 2 pixels apart: all its edges start on the first row at
// once, in no useful order.
std::vector<TPointF> Comb(int Teeth) {
  std::vector<TPointF> comb;
  for (int i = 0; i < Teeth; ++i) {
    // Each tooth leans half a pixel to the right on its way down. The teeth form one outline, and
    // the edges joining them run level at height 0.25, between two rows of centres, so they paint
    // nothing.
    const double x = 2.0 * i + 0.25;
    comb.insert(comb.end(), {{x, 0.25}, {x + 0.5, 63.75}, {x + 1.5, 63.75}, {x + 1, 0.25}});
  }
  return comb;
}

// Row by row, each of the comb's edges must not be put in its place among all the others by
// insertion: for 100,000 teeth that took 20 s here, sorting them a fraction of a second.
TEST(RasterPolygon, FillsACombWhoseEdgesAllStartOnOneRowInTime) {
  const std::vector<TPointF> small = Comb(2000), large = Comb(100000);
  for (const std::vector<TPointF>* comb : {&small, &large}) {
    const uint32_t count = uint32_t(comb->size());
    // Four points a tooth and two pixels a tooth make the width half the number of points.
    const int width = int(count / 2);
    TSurface rowByRow(width, 64, Back);
    const std::vector<TRect> clip{rowByRow.BoundsRect()};
    const Raster::TPaint red{Red, nullptr, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    Raster::TPolygonFill(0).Fill(rowByRow, clip, *comb, std::span<const uint32_t>(&count, 1),
                                 TFillRule::Alternate, red);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << "a comb of " << count / 4 << " teeth row by row";
    // Tooth 123 starts at 246.25 and has moved 0.5 * 31.75 / 63.5 = 0.25 to the right by row 32.
    // It spans 246.5 to 247.5 there, so it holds the centre of column 247 but not that of 246.
    EXPECT_EQ(rowByRow.At(2 * 123 + 1, 32), Red);
    EXPECT_EQ(rowByRow.At(2 * 123, 32), Back);
    // Only the small comb is also filled with its crossings held; the large one is there for the
    // time.
    if (comb == &small) {
      TSurface held(width, 64, Back);
      Raster::TPolygonFill().Fill(held, clip, *comb, std::span<const uint32_t>(&count, 1),
                                  TFillRule::Alternate, red);
      EXPECT_TRUE(SurfacesEqual(held, rowByRow, "comb"));
    }
  }
}

TEST(RasterPolygon, TilesPatternsFromTheirOriginAndSkipsTransparentPixels) {
  TSurface tile(2, 1);
  tile.At(0, 0) = Blue;
  tile.At(1, 0) = 0;
  TSurface s(5, 1, Back);
  const uint32_t count = 4;
  const std::vector<TPointF> box{{0, 0}, {5, 0}, {5, 1}, {0, 1}};
  // The pattern starts at column 1, so pixel x takes tile column (x - 1) mod 2. Pixels 1 and 3 get
  // the blue one; 0, 2 and 4 meet the transparent one and keep the background. The paint's red
  // appears nowhere, as the tile takes its place.
  Raster::TPolygonFill().Fill(s, std::vector<TRect>{s.BoundsRect()}, box,
                              std::span<const uint32_t>(&count, 1), TFillRule::Alternate,
                              Raster::TPaint{Red, &tile, 1, 0});
  EXPECT_EQ(PictureOf(s, Palette), ".B.B.\n");
}

// Both coordinates rounded at once give what each rounded alone gives: at halves and just
// beside them, at and past the limit vertices are pulled in to, for infinities and
// not-a-number, and for random values of every size.
TEST(RasterPolygon, RoundsBothCoordinatesAtOnceAsEachAlone) {
  // Results are in sixteenths of a pixel, so 1/32 is exactly half a step. The limit is 2^26
  // pixels.
  const double limit = double(int64_t(1) << 26), inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 1.0 / 32, -1.0 / 32, 3.0 / 32, -3.0 / 32,
                                std::nextafter(1.0 / 32, 0.0), std::nextafter(-1.0 / 32, -1.0),
                                limit, -limit, limit + 0.75, -limit - 0.75, 1e300, -1e300,
                                inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(), 12345.03125};
  std::mt19937 random(5);
  for (int i = 0; i < 4000; ++i) {
    // Scales run from 2^-20 to 2^39, from far below one step to well past the limit.
    const double scale = std::ldexp(1.0, int(random() % 60) - 20);
    values.push_back(std::uniform_real_distribution<double>(-scale, scale)(random));
    values.push_back(std::round(values.back() * 32) / 32);  // a half or a whole sixteenth
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // The 8019 values are not divisible by 7, so this stride uses each value exactly once as Y,
    // paired with a different kind of X.
    const double x = values[i], y = values[(i * 7 + 3) % values.size()];
    int64_t both[2] = {-1, -1};
    Raster::FixedRounding::BothAtOnce(TPointF{x, y}, both);
    ASSERT_EQ(both[0], Raster::FixedRounding::OneByOne(x)) << x;
    ASSERT_EQ(both[1], Raster::FixedRounding::OneByOne(y)) << y;
  }
  // Halves go upwards, and the limit holds.
  EXPECT_EQ(Raster::FixedRounding::OneByOne(1.0 / 32), 1);
  // Minus half a step goes up to 0, not away from zero to -1.
  EXPECT_EQ(Raster::FixedRounding::OneByOne(-1.0 / 32), 0);
  EXPECT_EQ(Raster::FixedRounding::OneByOne(-inf), -16 * (int64_t(1) << 26));
}

// Each line is drawn whole on a large surface, moved by 330 so that it fits completely, and again
// on a small one that shows only the view. The clipped line must choose the same pixels and keep
// its place in the dashes: the first line is 300 steps along at column 0, and 300 = 42 * 7 + 6
// puts it on the last pixel of a gap.
TEST(RasterLine, ClippingChangesNoPixelOfTheLine) {
  const TRect view = Rect(0, 0, 40, 30);
  for (const TRect& line :
       {Rect(-300, -147, 303, 162), Rect(37, -300, 2, 310), Rect(50, 3, -9, 28)}) {
    TSurface big(700, 700, Back), clipped(40, 30, Back);
    const std::vector<TRect> everything{big.BoundsRect()}, inside{view};
    Raster::TLineStyle style{Black, {5, 2}, false, White};
    Raster::TCosmeticLine(big, everything, style)
        .Segment(line.Left + 330, line.Top + 330, line.Right + 330, line.Bottom + 330);
    Raster::TCosmeticLine(clipped, inside, style)
        .Segment(line.Left, line.Top, line.Right, line.Bottom);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(clipped.At(x, y), big.At(x + 330, y + 330)) << x << "," << y;
  }
}

TEST(RasterLine, DashesRunOnAcrossSegments) {
  TSurface s(8, 2, Back);
  Raster::TLineStyle style{Black, {3, 2}, true, White};
  // The line object remembers its place in the dashes, so the segments of one path must go through
  // the same object in order.
  Raster::TCosmeticLine line(s, std::vector<TRect>{s.BoundsRect()}, style);
  // A segment leaves out its end point: this one paints columns 0 to 3 as KKKW, and the next
  // starts at 4 with the second W.
  line.Segment(0, 0, 4, 0);
  line.Segment(4, 0, 8, 0);
  EXPECT_EQ(PictureOf(s, Palette), "KKKWWKKK\n........\n");
}

// A width of 3 reaches 1.5 to each side, so the outline runs from -0.5 to 7.5 across and leaves
// only columns 3 and 4 of row 3 open. The bevel cuts each corner from (-0.5, 1) to (1, -0.5), or
// its mirror image, which takes away just the corner pixel.
TEST(RasterStroke, JoinsCornersByMiterOrBevel) {
  auto square = [](Raster::TLineJoin Join) {
    return [=](TSurface& S) {
      std::vector<TPointF> points;
      std::vector<uint32_t> counts;
      Raster::OutlineStroke(std::vector<TPointF>{{1, 1}, {6, 1}, {6, 5}, {1, 5}}, true,
                            Raster::TStrokeStyle{3, Raster::TLineCap::Flat, Join, 10}, points,
                            counts);
      Raster::TPolygonFill().Fill(S, std::vector<TRect>{S.BoundsRect()}, points, counts,
                                  TFillRule::Winding, Raster::TPaint{Red, nullptr, 0, 0});
    };
  };
  CheckPictures({
      {"miter",
       square(Raster::TLineJoin::Miter),
       {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRR..RRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"}},
      {"bevel",
       square(Raster::TLineJoin::Bevel),
       {".RRRRRR.", "RRRRRRRR", "RRRRRRRR", "RRR..RRR", "RRRRRRRR", "RRRRRRRR", ".RRRRRR."}},
  });
}

// Random intersections, exclusions and unions agree with a pixel mask and stay disjoint.
TEST(ClipRegion, KeepsDisjointRectanglesThatMatchEveryOperation) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(0, 20);
  for (int round = 0; round < 200; ++round) {
    TClipRegion region(Rect(0, 0, 20, 20));
    // The mask starts full like the region. No rectangle reaches beyond 20, so a union cannot add
    // anything the mask has no room for.
    std::vector<char> mask(400, 1);
    for (int step = 0; step < 6; ++step) {
      int a = coordinate(random), b = coordinate(random), c = coordinate(random),
          d = coordinate(random);
      // Sorting the coordinates keeps the rectangle upright; two equal ones make it empty, which
      // the operations must cope with as well.
      const TRect r = Rect(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
      const int op = int(random() % 3);
      if (op == 0) region.Intersect(r);
      if (op == 1) region.Exclude(r);
      if (op == 2) region.Unite(r);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
          const bool in = r.Contains(TPoint{x, y});
          char& m = mask[size_t(y * 20 + x)];
          m = op == 0 ? m && in : op == 1 ? m && !in : m || in;
        }
    }
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        int covering = 0;
        // Counting the rectangles over a pixel tests two things at once: 0 or 1 must agree with
        // the mask, and a 2 would mean that the rectangles overlap.
        for (const TRect& r : region.Rects()) covering += r.Contains(TPoint{x, y});
        ASSERT_EQ(covering, mask[size_t(y * 20 + x)] ? 1 : 0) << round << " " << x << "," << y;
      }
  }
}

}  // namespace
