#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <vector>

#include "graphics/Raster.h"
#include "graphics/SpanFill.h"
#include "support/PixelCompare.h"

namespace {

constexpr TPixel Back = PixelRGB(240, 240, 240);
constexpr TPixel Black = PixelRGB(0, 0, 0);
constexpr TPixel White = PixelRGB(255, 255, 255);
constexpr TPixel Red = PixelRGB(255, 0, 0);
constexpr TPixel Green = PixelRGB(0, 255, 0);
constexpr TPixel Blue = PixelRGB(0, 0, 255);

const TPicturePalette Palette{{'.', Back}, {'K', Black}, {'W', White},
                              {'R', Red},  {'G', Green}, {'B', Blue}};

const TRect Everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

Raster::TShapeStyle Style(int PenWidth, TPixel Pen = Black, TPixel Brush = White) {
  Raster::TShapeStyle style;
  style.PenWidth = PenWidth;
  style.Pen = Pen;
  style.Brush = Brush;
  return style;
}

Raster::TShapeStyle NoPen() {
  Raster::TShapeStyle style = Style(1);
  style.PenVisible = false;
  return style;
}

Raster::TShapeStyle Invisible() {
  Raster::TShapeStyle style = NoPen();
  style.BrushVisible = false;
  return style;
}

Raster::TShapeStyle Hollow(int PenWidth) {
  Raster::TShapeStyle style = Style(PenWidth);
  style.BrushVisible = false;
  return style;
}

Raster::TShapeStyle InsideFrame(int PenWidth) {
  Raster::TShapeStyle style = Style(PenWidth);
  style.InsideFrame = true;
  return style;
}

// A Back surface with each pixel for which Paint answers true set to Colour.
TSurface Expected(int Width, int Height, TPixel Colour,
                  const std::function<bool(int64_t, int64_t)>& Paint) {
  TSurface surface(Width, Height, Back);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (Paint(x, y)) surface.At(x, y) = Colour;
    }
  }
  return surface;
}

bool InBox(int64_t X, int64_t Y, const TRect& R) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

TEST(SpanFill, WritesExactlyTheRunAtEveryAlignmentAndLength) {
  using TFill = void (*)(TPixel*, size_t, TPixel);
  struct TFiller {
    const char* Name;
    TFill Fill;
    size_t Shortest;
  };
  std::vector<TFiller> fillers = {{"dispatch", Raster::FillSpan, 0},
                                  {"sse2", Raster::SpanFillDetail::FillSpanSse2, 0}};
  if (Raster::SpanFillDetail::HasAvx2()) {
    fillers.push_back({"avx2", Raster::SpanFillDetail::FillSpanAvx2, 8});
  }
  std::vector<size_t> counts;
  for (size_t n = 0; n <= 40; ++n) counts.push_back(n);
  for (size_t n : {63, 64, 65, 71, 72, 95, 96, 97, 127, 128, 129, 200}) counts.push_back(n);
  constexpr TPixel Guard = 0x12345678;
  std::vector<TPixel> buffer(224);
  for (const TFiller& filler : fillers) {
    for (size_t offset = 0; offset < 9; ++offset) {
      for (size_t count : counts) {
        if (count < filler.Shortest) continue;
        std::fill(buffer.begin(), buffer.end(), Guard);
        filler.Fill(buffer.data() + offset, count, Red);
        for (size_t i = 0; i < buffer.size(); ++i) {
          const bool inside = i >= offset && i < offset + count;
          ASSERT_EQ(buffer[i], inside ? Red : Guard)
              << filler.Name << " offset " << offset << " count " << count << " index " << i;
        }
      }
    }
  }
}

// Rectangles given as Rect(Left, Top, Right, Bottom), drawn on an 8x6 surface.
struct TBoxCase {
  TRect R;
  TRect Clip;
};

const TBoxCase BoxCases[] = {
    {Rect(2, 1, 6, 4), Everything},
    {Rect(0, 0, 8, 6), Everything},
    {Rect(-3, -2, 20, 30), Everything},
    {Rect(7, 5, 8, 6), Everything},
    {Rect(3, 3, 3, 5), Everything},
    {Rect(6, 4, 2, 1), Everything},
    {Rect(8, 0, 12, 6), Everything},
    {Rect(1, 1, 7, 5), Rect(3, 0, 5, 3)},
    {Rect(1, 1, 7, 5), Rect(-5, -5, 2, 2)},
    {Rect(0, 0, 8, 6), Rect(9, 0, 20, 6)},
    {Rect(1, 1, 7, 5), Rect(5, 4, 2, 2)},
    {Everything, Everything},
    {Rect(INT32_MIN, 2, INT32_MAX, 4), Everything},
    {Rect(INT32_MIN, INT32_MIN, 3, 2), Rect(1, 0, INT32_MAX, INT32_MAX)},
    {Rect(-1, -1, 5, 4), Everything},
    {Rect(INT32_MAX - 1, 0, INT32_MAX, 6), Everything},
};

TEST(FillRect, CoversTheHalfOpenBoxWithinClipAndSurface) {
  for (const TBoxCase& c : BoxCases) {
    TSurface actual(8, 6, Back);
    Raster::FillRect(actual, c.Clip, c.R, Red);
    const TSurface expected = Expected(
        8, 6, Red, [&](int64_t x, int64_t y) { return InBox(x, y, c.R) && InBox(x, y, c.Clip); });
    EXPECT_TRUE(SurfacesEqual(expected, actual, "FillRect"))
        << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
  }
}

TEST(FrameRect, PaintsTheRingJustInsideTheBoxOnly) {
  for (const TBoxCase& c : BoxCases) {
    TSurface actual(8, 6, Back);
    Raster::FrameRect(actual, c.Clip, c.R, Red);
    const TSurface expected = Expected(8, 6, Red, [&](int64_t x, int64_t y) {
      const bool ring = x == c.R.Left || x == int64_t(c.R.Right) - 1 || y == c.R.Top ||
                        y == int64_t(c.R.Bottom) - 1;
      return ring && InBox(x, y, c.R) && InBox(x, y, c.Clip);
    });
    EXPECT_TRUE(SurfacesEqual(expected, actual, "FrameRect"))
        << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
  }
}

struct TPictureCase {
  const char* Name;
  std::function<void(TSurface&)> Draw;
  std::vector<std::string_view> Picture;
};

void CheckPictures(const std::vector<TPictureCase>& Cases) {
  for (const TPictureCase& c : Cases) {
    const TSurface expected = SurfaceFromPicture(c.Picture, Palette);
    TSurface actual(expected.Width(), expected.Height(), Back);
    c.Draw(actual);
    EXPECT_TRUE(SurfacesEqual(expected, actual, c.Name)) << PictureOf(actual, Palette);
  }
}

auto DrawRectangle(TRect R, Raster::TShapeStyle S) {
  return [=](TSurface& Surface) { Raster::Rectangle(Surface, Everything, R, S); };
}
auto DrawEllipse(TRect R, Raster::TShapeStyle S) {
  return [=](TSurface& Surface) { Raster::Ellipse(Surface, Everything, R, S); };
}

TEST(Rectangle, SmallFiguresArePixelExact) {
  const std::vector<std::string_view> ring = {"........", ".KKKKK..", ".KWWWK..",
                                              ".KWWWK..", ".KKKKK..", "........"};
  CheckPictures({
      {"documented example",
       DrawRectangle(Rect(1, 1, 5, 3), Style(1)),
       {"......", ".KKKK.", ".KKKK.", "......"}},
      {"one pixel pen", DrawRectangle(Rect(1, 1, 6, 5), Style(1)), ring},
      {"swapped corners", DrawRectangle(Rect(6, 5, 1, 1), Style(1)), ring},
      {"pen width 0", DrawRectangle(Rect(1, 1, 6, 5), Style(0)), ring},
      {"inside frame, width 1", DrawRectangle(Rect(1, 1, 6, 5), InsideFrame(1)), ring},
      {"one pixel", DrawRectangle(Rect(1, 1, 2, 2), Style(1)), {"...", ".K.", "..."}},
      {"two pixel pen grows left and up",
       DrawRectangle(Rect(2, 2, 7, 6), Style(2)),
       {"........", ".KKKKKK.", ".KKKKKK.", ".KKWWKK.", ".KKKKKK.", ".KKKKKK.", "........"}},
      {"three pixel pen is centred",
       DrawRectangle(Rect(2, 2, 8, 7), Style(3)),
       {"..........", ".KKKKKKKK.", ".KKKKKKKK.", ".KKKKKKKK.", ".KKKWWKKK.", ".KKKKKKKK.",
        ".KKKKKKKK.", ".KKKKKKKK.", ".........."}},
      {"inside frame keeps the stroke in the box",
       DrawRectangle(Rect(1, 1, 9, 8), InsideFrame(3)),
       {"..........", ".KKKKKKKK.", ".KKKKKKKK.", ".KKKKKKKK.", ".KKKWWKKK.", ".KKKKKKKK.",
        ".KKKKKKKK.", ".KKKKKKKK.", ".........."}},
      {"no pen: one pixel narrower and shorter",
       DrawRectangle(Rect(1, 1, 5, 4), NoPen()),
       {"......", ".WWW..", ".WWW..", "......", "......"}},
      {"hollow brush",
       DrawRectangle(Rect(1, 1, 6, 5), Hollow(1)),
       {"........", ".KKKKK..", ".K...K..", ".K...K..", ".KKKKK..", "........"}},
      {"zero width", DrawRectangle(Rect(2, 1, 2, 4), Style(3)), {"....", "....", "....", "...."}},
      {"zero height", DrawRectangle(Rect(1, 2, 4, 2), Style(1)), {"....", "....", "...."}},
      {"no pen, no brush", DrawRectangle(Rect(0, 0, 4, 3), Invisible()), {"....", "....", "...."}},
  });
}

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
    TSurface noPen(c.Width + 4, c.Height + 4, Back), sameColours(noPen), hollow(noPen);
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

enum class TFigureKind { Fill, Frame, Rectangle, Ellipse, Stretch };

struct TFigureCase {
  const char* Name;
  TFigureKind Kind;
  TRect R;
  int Pen;
};

void DrawFigure(TSurface& Surface, const TRect& Clip, const TFigureCase& Figure, int Offset,
                const TSurface& Picture) {
  TRect r = Figure.R;
  OffsetRect(&r, Offset, Offset);
  switch (Figure.Kind) {
    case TFigureKind::Fill:
      return Raster::FillRect(Surface, Clip, r, Red);
    case TFigureKind::Frame:
      return Raster::FrameRect(Surface, Clip, r, Red);
    case TFigureKind::Rectangle:
      return Raster::Rectangle(Surface, Clip, r, Style(Figure.Pen));
    case TFigureKind::Ellipse:
      return Raster::Ellipse(Surface, Clip, r, Style(Figure.Pen));
    case TFigureKind::Stretch:
      return Raster::StretchCopy(Surface, Clip, r, Picture);
  }
}

// Drawing with a clip, near or across the surface's edges, must give exactly the unclipped
// figure inside the clip and leave everything else alone.
TEST(Raster, ClippingCutsFiguresWithoutChangingThem) {
  TSurface picture(5, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) picture.At(x, y) = PixelRGB(uint8_t(40 * x), uint8_t(50 * y), 9);
  }
  const TFigureCase figures[] = {
      {"fill", TFigureKind::Fill, Rect(-3, 2, 9, 13), 0},
      {"frame", TFigureKind::Frame, Rect(-3, 2, 9, 13), 0},
      {"rectangle 1", TFigureKind::Rectangle, Rect(1, -2, 11, 8), 1},
      {"rectangle 4", TFigureKind::Rectangle, Rect(1, -2, 11, 8), 4},
      {"ellipse 1", TFigureKind::Ellipse, Rect(-4, -1, 10, 11), 1},
      {"ellipse ending left of the surface", TFigureKind::Ellipse, Rect(-7, 1, 0, 6), 1},
      {"ellipse 3", TFigureKind::Ellipse, Rect(2, 3, 13, 14), 3},
      {"stretch", TFigureKind::Stretch, Rect(-5, -1, 12, 11), 0},
      {"stretch mirrored", TFigureKind::Stretch, Rect(11, 11, -2, -4), 0},
  };
  const TRect clips[] = {Everything,       Rect(2, 1, 7, 6), Rect(-4, 3, 4, 30), Rect(6, -9, 30, 2),
                         Rect(5, 5, 6, 6), Rect(9, 0, 3, 8), Rect(10, 8, 40, 40)};
  constexpr int Margin = 20;
  for (const TFigureCase& figure : figures) {
    TSurface reference(10 + 2 * Margin, 8 + 2 * Margin, Back);
    DrawFigure(reference, Everything, figure, Margin, picture);
    for (const TRect& clip : clips) {
      TSurface actual(10, 8, Back);
      DrawFigure(actual, clip, figure, 0, picture);
      TSurface expected(10, 8, Back);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
          if (InBox(x, y, clip)) expected.At(x, y) = reference.At(x + Margin, y + Margin);
        }
      }
      EXPECT_TRUE(SurfacesEqual(expected, actual, std::string("clip-") + figure.Name))
          << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom;
    }
  }
}

TEST(Raster, ExtremeCoordinatesAndPenWidthsStayInsideTheSurface) {
  const int wide = INT_MAX;
  CheckPictures({
      {"whole-range ellipse", DrawEllipse(Everything, Style(1)), {"WWWW", "WWWW", "WWWW"}},
      {"whole-width ellipse, ten rows high",
       DrawEllipse(Rect(INT32_MIN, 0, INT32_MAX, 10), Style(1)),
       {"KKK", "WWW", "WWW", "WWW", "WWW", "WWW", "WWW", "WWW", "WWW", "KKK", "..."}},
      {"widest pen on the whole range", DrawEllipse(Everything, Style(wide)), {"WWW", "WWW"}},
      {"widest pen on a small box", DrawRectangle(Rect(1, 1, 3, 3), Style(wide)), {"KKK", "KKK"}},
      {"widest pen, small ellipse", DrawEllipse(Rect(0, 0, 2, 2), Style(wide)), {"KKK", "KKK"}},
      {"swapped whole-range rectangle",
       DrawRectangle(Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), Style(3)),
       {"WWW", "WWW"}},
      {"far away ellipse",
       DrawEllipse(Rect(INT32_MAX - 9, INT32_MAX - 9, INT32_MAX, INT32_MAX), Style(wide)),
       {"...", "..."}},
      {"stretch over the whole range",
       [](TSurface& s) {
         Raster::StretchCopy(s, Everything, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                             SurfaceFromPicture({"RG", "BK"}, Palette));
       },
       {"KKKK", "KKKK"}},
  });
}

struct TStretchCase {
  const char* Name;
  std::vector<std::string_view> Source;
  TRect Dest;
  TRect SourceRect;  // empty: the whole source
  std::vector<std::string_view> Picture;
};

TEST(StretchCopy, MapsEachDestinationPixelToItsNearestSourcePixel) {
  const TStretchCase cases[] = {
      {"enlarge 2x2 to 4x4",
       {"RG", "BW"},
       Rect(1, 1, 5, 5),
       {},
       {"......", ".RRGG.", ".RRGG.", ".BBWW.", ".BBWW.", "......"}},
      {"enlarge 3 to 7", {"RGB"}, Rect(0, 0, 7, 1), {}, {"RRRGGBB"}},
      {"shrink 4 to 2", {"RGBW"}, Rect(0, 0, 2, 1), {}, {"RB.."}},
      {"shrink 5 to 3, rows 3 to 2",
       {"RGBWK", "KKKKK", "GGGGG"},
       Rect(0, 0, 3, 2),
       {},
       {"RGW", "KKK"}},
      {"mirror left to right", {"RGB"}, Rect(3, 0, 0, 1), {}, {"BGR"}},
      {"mirror top to bottom", {"R", "G", "B"}, Rect(0, 3, 1, 0), {}, {"B", "G", "R"}},
      {"mirrored source rectangle", {"RGB"}, Rect(0, 0, 3, 1), Rect(3, 0, 0, 1), {"BGR"}},
      {"both mirrored cancel out", {"RGB"}, Rect(3, 0, 0, 1), Rect(3, 0, 0, 1), {"RGB"}},
      {"part of the source",
       {"KKKK", "KRGK", "KBWK", "KKKK"},
       Rect(0, 0, 4, 2),
       Rect(1, 1, 3, 3),
       {"RRGG", "BBWW"}},
      {"source rectangle beyond the source", {"RG"}, Rect(0, 0, 4, 1), Rect(1, 0, 3, 1), {"GG.."}},
      {"empty source rectangle", {"RG"}, Rect(0, 0, 2, 1), Rect(1, 0, 1, 1), {".."}},
      {"empty destination", {"RG"}, Rect(0, 0, 0, 1), {}, {".."}},
  };
  for (const TStretchCase& c : cases) {
    const TSurface source = SurfaceFromPicture(c.Source, Palette);
    const TSurface expected = SurfaceFromPicture(c.Picture, Palette);
    TSurface actual(expected.Width(), expected.Height(), Back);
    if (c.SourceRect == TRect{}) {
      Raster::StretchCopy(actual, Everything, c.Dest, source);
    } else {
      Raster::StretchCopy(actual, Everything, c.Dest, source, c.SourceRect);
    }
    EXPECT_TRUE(SurfacesEqual(expected, actual, c.Name)) << PictureOf(actual, Palette);
  }
}

TEST(StretchCopy, LeavesPixelsWithoutASourcePixelAlone) {
  TSurface surface = SurfaceFromPicture({"RGBW", "KRGB", "WKRG"}, Palette);
  Raster::StretchCopy(surface, Everything, Rect(0, 0, 4, 3), SurfaceFromPicture({"B"}, Palette),
                      Rect(0, 0, 2, 1));
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({"BBBW", "BBGB", "BBRG"}, Palette), surface,
                            "stretch-outside-source"));
}

TEST(StretchCopy, ReadsTheWholeSourceBeforeWritingWhenCopyingOntoItself) {
  TSurface surface = SurfaceFromPicture({"RG..", "BW..", "....", "...."}, Palette);
  Raster::StretchCopy(surface, Everything, Rect(0, 0, 4, 4), surface, Rect(0, 0, 2, 2));
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({"RRGG", "RRGG", "BBWW", "BBWW"}, Palette), surface,
                            "stretch-onto-itself"));
}

}  // namespace
