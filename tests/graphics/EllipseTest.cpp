#include <gtest/gtest.h>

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

// What Ellipse must paint for Box with a centred pen of width Pen (black, brush white),
// pixel by pixel: the outer ellipse, its interior where the inner ellipse and all four side
// neighbours inside the outer one allow it.
TSurface ExpectedEllipse(int Width, int Height, const TRect& Box, int Pen) {
  const int64_t ox0 = int64_t(Box.Left) - Pen / 2, oy0 = int64_t(Box.Top) - Pen / 2;
  const int64_t ox1 = int64_t(Box.Right) - 1 - Pen / 2 + Pen;
  const int64_t oy1 = int64_t(Box.Bottom) - 1 - Pen / 2 + Pen;
  const int64_t ix0 = ox0 + Pen, iy0 = oy0 + Pen;
  const int64_t ix1 = int64_t(Box.Right) - 1 - Pen / 2, iy1 = int64_t(Box.Bottom) - 1 - Pen / 2;
  TSurface expected(Width, Height, Back);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (!InEllipse(x, y, ox0, oy0, ox1, oy1)) continue;
      const bool interior =
          InEllipse(x, y, ix0, iy0, ix1, iy1) && InEllipse(x - 1, y, ox0, oy0, ox1, oy1) &&
          InEllipse(x + 1, y, ox0, oy0, ox1, oy1) && InEllipse(x, y - 1, ox0, oy0, ox1, oy1) &&
          InEllipse(x, y + 1, ox0, oy0, ox1, oy1);
      expected.At(x, y) = interior ? White : Black;
    }
  }
  return expected;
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
