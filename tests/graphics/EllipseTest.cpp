#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "graphics/Raster.h"
#include "graphics/RasterCases.h"
#include "support/PixelCompare.h"

namespace {

TEST(Ellipse, SmallFiguresArePixelExact) {
  CheckPictures({
      {"five by five",
       DrawEllipse(Rect(0, 0, 5, 5), Style(1)),
       {".KKK.", "KWWWK", "KWWWK", "KWWWK", ".KKK."}},
      // Row 1's interior would reach columns 1 and 10; it stops under the top row instead.
      {"flat ellipse stays closed",
       DrawEllipse(Rect(0, 0, 12, 3), Style(1)),
       {"..KKKKKKKK..", "KKWWWWWWWWKK", "..KKKKKKKK.."}},
      {"two pixel pen grows left and up",
       DrawEllipse(Rect(2, 2, 8, 8), Style(2, Blue)),
       {"..........", "...BBB....", "..BBBBB...", ".BBWWWBB..", ".BBWWWBB..", ".BBWWWBB..",
        "..BBBBB...", "...BBB....", ".........."}},
      {"one pixel", DrawEllipse(Rect(1, 1, 2, 2), Style(1)), {"...", ".K.", "..."}},
      {"zero height", DrawEllipse(Rect(0, 1, 3, 1), Style(2)), {"...", "...", "..."}},
  });
}

// Pixel (I, J) against the filled ellipse of box [X0,X1) x [Y0,Y1), by the exact integer rule.
bool InEllipse(int64_t I, int64_t J, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
  if (X1 <= X0 || Y1 <= Y0 || I < X0 || I >= X1 || J < Y0 || J >= Y1) return false;
  using U = unsigned __int128;
  const U w = U(X1 - X0), h = U(Y1 - Y0);
  const int64_t x = 2 * I + 1 - (X0 + X1), y = 2 * J + 1 - (Y0 + Y1);
  const U ax = U(x < 0 ? -x : x), ay = U(y < 0 ? -y : y);
  return ax * ax * h * h + ay * ay * w * w <= w * w * h * h;
}

// The boxes of a figure's stroke: its outer ellipse and the inner one that bounds the brush.
struct TStrokeBoxes {
  int64_t Outer[4];  // left, top, right, bottom
  int64_t Inner[4];
};

// A pen of width Pen centred on Box's outermost pixels, or with InsideFrame kept inside Box.
TStrokeBoxes StrokeBoxes(const TRect& Box, int Pen, bool InsideFrame = false) {
  const int64_t l = Box.Left, t = Box.Top, r = Box.Right, b = Box.Bottom;
  if (InsideFrame && Pen > 1) return {{l, t, r, b}, {l + Pen, t + Pen, r - Pen, b - Pen}};
  const int64_t before = Pen / 2, after = Pen - Pen / 2;
  return {{l - before, t - before, r - 1 + after, b - 1 + after},
          {l + after, t + after, r - 1 - before, b - 1 - before}};
}

// What Ellipse must paint for Stroke (black, brush white) inside Clip, pixel by pixel: the
// outer ellipse, its interior where the inner ellipse and all four side neighbours inside
// the outer one allow it.
TSurface ExpectedFigure(int Width, int Height, const TStrokeBoxes& Stroke,
                        const TRect& Clip = Everything) {
  const int64_t* o = Stroke.Outer;
  const int64_t* i = Stroke.Inner;
  auto outer = [&](int64_t X, int64_t Y) { return InEllipse(X, Y, o[0], o[1], o[2], o[3]); };
  TSurface expected(Width, Height, Back);
  for (int y = std::max(0, Clip.Top); y < std::min(Height, Clip.Bottom); ++y) {
    for (int x = std::max(0, Clip.Left); x < std::min(Width, Clip.Right); ++x) {
      if (!outer(x, y)) continue;
      const bool interior = InEllipse(x, y, i[0], i[1], i[2], i[3]) && outer(x - 1, y) &&
                            outer(x + 1, y) && outer(x, y - 1) && outer(x, y + 1);
      expected.At(x, y) = interior ? White : Black;
    }
  }
  return expected;
}

TSurface ExpectedEllipse(int Width, int Height, const TRect& Box, int Pen) {
  return ExpectedFigure(Width, Height, StrokeBoxes(Box, Pen));
}

struct TEllipseCase {
  int Width;
  int Height;
};

const TEllipseCase EllipseSizes[] = {{1, 1},   {1, 2},   {2, 1},     {2, 2},    {3, 3},
                                     {1, 9},   {9, 1},   {5, 3},     {3, 5},    {7, 7},
                                     {40, 3},  {3, 40},  {40, 17},   {17, 40},  {64, 64},
                                     {100, 7}, {63, 62}, {120, 119}, {255, 37}, {2, 90}};

// Pen pixels form one 8-connected piece.
bool PenIsConnected(const TSurface& S, TPixel Pen) {
  std::vector<bool> seen(size_t(S.Width()) * S.Height());
  std::deque<std::pair<int, int>> queue;
  size_t total = 0, reached = 0;
  for (int y = 0; y < S.Height(); ++y) {
    for (int x = 0; x < S.Width(); ++x) {
      if (S.At(x, y) != Pen) continue;
      if (total++ > 0) continue;
      queue.push_back({x, y});
      seen[size_t(y) * S.Width() + x] = true;
    }
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    ++reached;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= S.Width() || ny >= S.Height()) continue;
        const size_t index = size_t(ny) * S.Width() + nx;
        if (seen[index] || S.At(nx, ny) != Pen) continue;
        seen[index] = true;
        queue.push_back({nx, ny});
      }
    }
  }
  return reached == total;
}

// No interior pixel touches the background on a side: the outline seals it in.
bool InteriorIsSealed(const TSurface& S, TPixel Brush) {
  for (int y = 0; y < S.Height(); ++y) {
    for (int x = 0; x < S.Width(); ++x) {
      if (S.At(x, y) != Brush) continue;
      const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : around) {
        if (nx < 0 || ny < 0 || nx >= S.Width() || ny >= S.Height()) return false;
        if (S.At(nx, ny) == Back) return false;
      }
    }
  }
  return true;
}

bool IsSymmetric(const TSurface& S, int64_t SumX, int64_t SumY) {
  for (int y = 0; y < S.Height(); ++y) {
    for (int x = 0; x < S.Width(); ++x) {
      const int64_t mx = SumX - 1 - x, my = SumY - 1 - y;
      const bool mirrorInside = mx >= 0 && mx < S.Width() && my >= 0 && my < S.Height();
      const TPixel mirrored = mirrorInside ? S.At(int(mx), int(my)) : Back;
      if (S.At(x, y) != mirrored) return false;
      const TPixel across = mx >= 0 && mx < S.Width() ? S.At(int(mx), y) : Back;
      if (S.At(x, y) != across) return false;
    }
  }
  return true;
}

TEST(Ellipse, FollowsTheIntegerRuleIsSymmetricAndClosed) {
  constexpr int Margin = 5;
  for (const TEllipseCase& c : EllipseSizes) {
    for (int pen : {1, 2, 3, 6}) {
      SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " pen " << pen);
      const TRect box = Bounds(Margin, Margin, c.Width, c.Height);
      TSurface actual(c.Width + 2 * Margin, c.Height + 2 * Margin, Back);
      Raster::Ellipse(actual, Everything, box, Style(pen, Black, White));
      EXPECT_TRUE(SurfacesEqual(ExpectedEllipse(actual.Width(), actual.Height(), box, pen), actual,
                                "ellipse-rule"))
          << PictureOf(actual, Palette);
      // The outer box's edges, for its centre.
      const int64_t ox0 = box.Left - pen / 2, oy0 = box.Top - pen / 2;
      const int64_t ox1 = box.Right - 1 - pen / 2 + pen, oy1 = box.Bottom - 1 - pen / 2 + pen;
      EXPECT_TRUE(IsSymmetric(actual, ox0 + ox1, oy0 + oy1)) << PictureOf(actual, Palette);
      EXPECT_TRUE(PenIsConnected(actual, Black)) << PictureOf(actual, Palette);
      EXPECT_TRUE(InteriorIsSealed(actual, White)) << PictureOf(actual, Palette);
    }
  }
}

// Every box up to 34 by 34 (rows and columns of one pixel among them) and some long, thin
// ones, with centred and inside-frame pens, whole and through clips that leave the upper
// half, the lower half, a band off the centre or a single row: the rows are worked out in
// mirrored pairs, so a clip that shows one row of a pair and not the other matters.
TEST(Ellipse, EveryBoxSizeFollowsTheIntegerRuleWholeAndClipped) {
  std::vector<std::pair<int, int>> sizes;
  for (int w = 1; w <= 34; ++w) {
    for (int h = 1; h <= 34; ++h) sizes.push_back({w, h});
  }
  for (const auto& size : std::vector<std::pair<int, int>>{
           {1, 200}, {200, 1}, {2, 151}, {150, 2}, {400, 37}, {37, 400}, {2000, 30}, {30, 2000}})
    sizes.push_back(size);
  constexpr int Margin = 4;
  struct TPen {
    int Width;
    bool InsideFrame;
  };
  for (const auto& [width, height] : sizes) {
    const TRect box = Bounds(Margin, Margin, width, height);
    const int centre = Margin + height / 2;
    const TRect clips[] = {Everything,
                           Rect(INT32_MIN, INT32_MIN, INT32_MAX, centre),
                           Rect(INT32_MIN, centre + 1, INT32_MAX, INT32_MAX),
                           Rect(INT32_MIN, centre - 2, INT32_MAX, centre + 1),
                           Rect(INT32_MIN, Margin + height / 3, INT32_MAX, Margin + height / 3 + 1),
                           Rect(Margin + width / 2, Margin + 1, INT32_MAX, Margin + height)};
    for (const TPen& pen : {TPen{1, false}, TPen{2, false}, TPen{3, false}, TPen{3, true}}) {
      Raster::TShapeStyle style = Style(pen.Width, Black, White);
      style.InsideFrame = pen.InsideFrame;
      const TStrokeBoxes stroke = StrokeBoxes(box, pen.Width, pen.InsideFrame);
      for (const TRect& clip : clips) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " pen " << pen.Width
                                        << (pen.InsideFrame ? " inside" : "") << " clip rows "
                                        << clip.Top << ".." << clip.Bottom);
        TSurface actual(width + 2 * Margin, height + 2 * Margin, Back);
        Raster::Ellipse(actual, clip, box, style);
        const TSurface expected = ExpectedFigure(actual.Width(), actual.Height(), stroke, clip);
        ASSERT_TRUE(SurfacesEqual(expected, actual, "ellipse-sizes"));
      }
    }
  }
}

// The rightmost pixel of row Y of the filled ellipse of box [X0,X1) x [Y0,Y1); the middle
// column when the row has none (the top row of a narrow ellipse may be empty).
int64_t RightEdge(int64_t Y, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
  int64_t inside = X0 + (X1 - X0 - 1) / 2, outside = X1;
  while (outside - inside > 1) {
    const int64_t middle = inside + (outside - inside) / 2;
    (InEllipse(middle, Y, X0, Y0, X1, Y1) ? inside : outside) = middle;
  }
  return inside;
}

// Boxes too large to show whole, seen through a 24 by 24 surface centred on the right end of
// one of their rows: near the top, where the half width changes by hundreds from one row
// to the next, in between, at the centre and below it; boxes just within and beyond 64-bit
// products; the surface whole and cut to rows whose mirrors lie off it.
TEST(Ellipse, LargeBoxesSeenThroughASmallSurfaceFollowTheIntegerRule) {
  const TRect boxes[] = {
      Rect(0, 0, 60000, 60000),     Rect(0, 0, 65530, 65533), Rect(0, 0, 80000, 70000),
      Rect(0, 0, 20, 60000),        Rect(0, 0, 60000, 38),    Rect(0, 0, 200000, 90),
      Rect(0, 0, 65535, 65535),     Rect(0, 0, 65536, 65536), Rect(0, 0, 4030, 7006),
      Rect(0, 0, 2000000, 2000020),
  };
  for (const TRect& box : boxes) {
    const int height = box.Height();
    for (int row : {0, 1, 3, 20, height / 5, height / 2 - 1, height / 2, height / 2 + 5}) {
      for (int pen : {1, 2, 5}) {
        const TStrokeBoxes original = StrokeBoxes(box, pen);
        const int64_t* o = original.Outer;
        const int64_t edge = RightEdge(row, o[0], o[1], o[2], o[3]);
        // Moved so that the row's last pixel lands in the middle of the surface.
        const TRect moved = Rect(box.Left + 12 - int(edge), box.Top + 12 - row,
                                 box.Right + 12 - int(edge), box.Bottom + 12 - row);
        SCOPED_TRACE(testing::Message()
                     << box.Width() << "x" << height << " row " << row << " pen " << pen);
        for (const TRect& clip : {Everything, Rect(3, 10, 21, 13)}) {
          TSurface actual(24, 24, Back);
          Raster::Ellipse(actual, clip, moved, Style(pen));
          ASSERT_TRUE(SurfacesEqual(ExpectedFigure(24, 24, StrokeBoxes(moved, pen), clip), actual,
                                    "ellipse-large"))
              << PictureOf(actual, Palette);
        }
      }
    }
  }
}

// Boxes near the ends of the 32-bit range, where the products need 128 bits, with their
// edges crossing the surface. The widest boxes take only a 1-pixel pen, which keeps the
// stroke's outer box (and this test's own arithmetic) within 2^32 pixels.
TEST(Ellipse, FollowsTheIntegerRuleAtTheEndsOfTheCoordinateRange) {
  const std::pair<TRect, std::vector<int>> cases[] = {
      {Rect(INT32_MIN, INT32_MIN, 368449953, 368449953), {1, 3}},
      {Rect(INT32_MIN, INT32_MIN + 5, 368449960, 368449950), {1, 2, 3}},
      {Rect(-368449950, -368449951, INT32_MAX, INT32_MAX), {1, 3}},
      {Rect(INT32_MIN, -3, 12, 13), {1, 4}},
      {Rect(-2, INT32_MIN, 14, INT32_MAX), {1}},
      {Everything, {1}},
      // Rows where the floating-point square root lands one step above, and one below, the
      // exact half width, at the edge pixel of row 8.
      {Rect(-2147253623, -1050929795, 242370, 1096554630), {1}},
      {Rect(-1940688855, -440225062, 206807138, 1707259363), {1}},
  };
  for (const auto& [box, pens] : cases) {
    for (int pen : pens) {
      SCOPED_TRACE(testing::Message() << box.Left << "," << box.Top << "," << box.Right << ","
                                      << box.Bottom << " pen " << pen);
      TSurface actual(16, 16, Back);
      Raster::Ellipse(actual, Everything, box, Style(pen));
      EXPECT_TRUE(SurfacesEqual(ExpectedEllipse(16, 16, box, pen), actual, "ellipse-extreme"))
          << PictureOf(actual, Palette);
    }
  }
}

TEST(Ellipse, NoPenFillsTheEllipseOfTheSmallerBoxAndHollowKeepsTheInterior) {
  for (const TEllipseCase& c : EllipseSizes) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
    const TRect box = Bounds(2, 2, c.Width, c.Height);
    TSurface noPen(c.Width + 4, c.Height + 4, Back), sameColours = noPen.Clone(), hollow = noPen.Clone();
    Raster::Ellipse(noPen, Everything, box, NoPen());
    Raster::Ellipse(sameColours, Everything, Rect(2, 2, box.Right - 1, box.Bottom - 1),
                    Style(1, White, White));
    EXPECT_TRUE(SurfacesEqual(sameColours, noPen, "ellipse-no-pen"));

    TSurface filled(noPen.Width(), noPen.Height(), Back);
    Raster::Ellipse(filled, Everything, box, Style(2));
    Raster::Ellipse(hollow, Everything, box, Hollow(2));
    for (int y = 0; y < filled.Height(); ++y) {
      for (int x = 0; x < filled.Width(); ++x) {
        if (filled.At(x, y) == White) filled.At(x, y) = Back;
      }
    }
    EXPECT_TRUE(SurfacesEqual(filled, hollow, "ellipse-hollow"));
  }
}

}  // namespace
