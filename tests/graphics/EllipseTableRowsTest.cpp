// The half widths of an ellipse figure's rows, made a block at a time, follow the interior
// rule row by row; and the paint list's table rows made eight at a time are those of the
// one-row rule, for boxes of odd and even sizes, pens of 1 to several pixels, areas that cut
// the figure on either side, and boxes past 16 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/EllipseTableRows.h"
#include "graphics/RasterGeometry.h"

namespace {

using namespace Raster;
using namespace Raster::Geometry;

TFigure Figure(const TRect& R, int Pen, bool InsideFrame) {
  TShapeStyle style;
  style.PenVisible = Pen > 0;
  style.PenWidth = Pen;
  style.InsideFrame = InsideFrame;
  return FigureBoxes(R, style);
}

// The rows of a figure's upper half, one row at a time.
struct TRowWidths {
  std::vector<int64_t> Outer;
  std::vector<int64_t> Interior;
};

TRowWidths ByRule(const TFigure& F, const TUpperRows& Rows) {
  const int64_t sum = F.Outer.Top + F.Outer.Bottom;
  const TEllipseHalfWidths outer(F.Outer.Right - F.Outer.Left, F.Outer.Bottom - F.Outer.Top);
  const TEllipseHalfWidths inner(F.Inner.Right - F.Inner.Left, F.Inner.Bottom - F.Inner.Top);
  TRowWidths widths;
  for (int64_t y = Rows.First; y <= Rows.Last; ++y) {
    const int64_t offset = sum - 1 - 2 * y;
    const int64_t here = outer.At(uint64_t(offset));
    widths.Outer.push_back(here);
    // Inside the inner ellipse, off both ends of its own outer row and within the outer rows
    // above and below (the one nearer the centre past it is its mirror).
    widths.Interior.push_back(
        F.HasPen ? std::min({inner.At(uint64_t(offset)), here - 2, outer.At(uint64_t(offset + 2)),
                             outer.At(uint64_t(std::llabs(offset - 2)))})
                 : here);
  }
  return widths;
}

TRowWidths ByBlocks(const TFigure& F, const TUpperRows& Rows) {
  TRowWidths widths;
  int64_t next = Rows.First;
  EllipseHalfWidthBlocks(F, Rows, [&](int64_t Y, int64_t Count, const int64_t* Outer,
                                      const int64_t* Interior) {
    EXPECT_EQ(Y, next);
    next = Y + Count;
    widths.Outer.insert(widths.Outer.end(), Outer, Outer + Count);
    widths.Interior.insert(widths.Interior.end(), Interior, Interior + Count);
  });
  return widths;
}

// Boxes of odd and even sizes, flat and tall, near zero and far from it, some past 16 bits.
std::vector<TRect> Boxes() {
  std::vector<TRect> boxes;
  for (int w : {1, 2, 3, 4, 7, 8, 17, 64, 129, 300, 1920})
    for (int h : {1, 2, 3, 5, 6, 16, 33, 130, 271, 1080}) {
      boxes.push_back(TRect{0, 0, w, h});
      boxes.push_back(TRect{-37, 11, -37 + w, 11 + h});
    }
  boxes.push_back(TRect{-40000, -3, 40000, 70001});
  boxes.push_back(TRect{100, -70000, 180, 70000});
  return boxes;
}

TEST(EllipseTableRows, BlocksOfHalfWidthsFollowTheRuleRowByRow) {
  for (const TRect& r : Boxes())
    for (int pen : {0, 1, 2, 3, 5, 8})
      for (bool insideFrame : {false, true}) {
        const TFigure f = Figure(r, pen, insideFrame);
        if (f.Outer.IsEmpty()) continue;
        const int64_t sum = f.Outer.Top + f.Outer.Bottom, height = f.Outer.Bottom - f.Outer.Top;
        // The whole figure, and areas cutting it above, below or both.
        const std::pair<int64_t, int64_t> visible[] = {
            {f.Outer.Top, f.Outer.Bottom},
            {f.Outer.Top + height / 3, f.Outer.Bottom},
            {f.Outer.Top, f.Outer.Bottom - height / 4 - 1},
            {f.Outer.Top + height / 2, f.Outer.Top + height / 2 + 1}};
        for (const auto& [top, bottom] : visible) {
          if (top >= bottom) continue;
          const TUpperRows rows = UpperRows(sum, top, bottom);
          const TRowWidths blocks = ByBlocks(f, rows), rule = ByRule(f, rows);
          ASSERT_EQ(blocks.Outer, rule.Outer) << r.Width() << "x" << r.Height() << " pen " << pen;
          ASSERT_EQ(blocks.Interior, rule.Interior)
              << r.Width() << "x" << r.Height() << " pen " << pen << " rows " << top << ".."
              << bottom;
        }
      }
}

TEST(EllipseTableRows, EightRowsAtATimeAreTheRowsOfTheRule) {
  if (!SpanFillDetail::HasAvx2()) GTEST_SKIP() << "no AVX2";
  size_t compared = 0;
  for (const TRect& r : Boxes())
    for (int pen : {0, 1, 2, 4, 7})
      for (bool insideFrame : {false, true}) {
        const TFigure f = Figure(r, pen, insideFrame);
        if (f.Outer.IsEmpty()) continue;
        const bool small =
            f.Outer.Right - f.Outer.Left <= 0xFFFF && f.Outer.Bottom - f.Outer.Top <= 0xFFFF;
        const int64_t width = f.Outer.Right - f.Outer.Left;
        // Areas holding the figure, cutting it on the left, on the right, on both sides, and
        // lying beside it.
        const std::pair<int64_t, int64_t> areas[] = {
            {f.Outer.Left - 5, f.Outer.Right + 5},
            {f.Outer.Left + width / 3, f.Outer.Right},
            {f.Outer.Left, f.Outer.Right - width / 3 - 1},
            {f.Outer.Left + width / 4, f.Outer.Left + width / 2 + 1},
            {f.Outer.Right + 2, f.Outer.Right + 50}};
        const TRowWidths widths = ByRule(f, UpperRows(f.Outer.Top + f.Outer.Bottom, f.Outer.Top,
                                                      f.Outer.Bottom));
        const size_t count = widths.Outer.size();
        for (const auto& [left, right] : areas)
          for (bool clamp : {false, true}) {
            TEllipseTableStyle style;
            style.SumX = f.Outer.Left + f.Outer.Right;
            style.Pen = f.HasPen;
            style.Clamp = clamp;
            style.AreaLeft = left;
            style.AreaRight = right;
            std::vector<TNestedParts> exact(count), rows(count), vector(count);
            EllipseTableRowsExact(style, widths.Outer.data(), widths.Interior.data(), count,
                                  exact.data());
            EllipseTableRows(style, small, widths.Outer.data(), widths.Interior.data(), count,
                             rows.data());
            ASSERT_EQ(std::memcmp(rows.data(), exact.data(), count * sizeof(TNestedParts)), 0)
                << r.Width() << "x" << r.Height() << " pen " << pen;
            if (!small || !EllipseTableDetail::FitsVector(style)) continue;
            // The vector rows alone, over every whole eight.
            const size_t done = EllipseTableDetail::PartsAvx2(
                style, widths.Outer.data(), widths.Interior.data(), count, vector.data());
            ASSERT_EQ(done, count / 8 * 8);
            for (size_t j = 0; j < done; ++j) {
              const TNestedParts& a = vector[j];
              const TNestedParts& b = exact[j];
              ASSERT_TRUE(a.P0 == b.P0 && a.P1 == b.P1 && a.P2 == b.P2 && a.P3 == b.P3)
                  << r.Width() << "x" << r.Height() << " pen " << pen << " area " << left << ".."
                  << right << " clamp " << clamp << " row " << j << ": " << a.P0 << " " << a.P1
                  << " " << a.P2 << " " << a.P3 << " against " << b.P0 << " " << b.P1 << " "
                  << b.P2 << " " << b.P3;
            }
            compared += done;
          }
      }
  EXPECT_GT(compared, 100000u);
}

}  // namespace
