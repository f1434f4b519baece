/*
 * Checks span fills, rectangles, ellipses and stretched copies for exact pixels, mostly by
 * building an expected surface and comparing it whole. Expected and InBox state the rule for
 * simple boxes pixel by pixel, hand-drawn pictures cover pens and brushes, and the clipping test
 * compares with the same figure drawn uncut on a larger surface. Coordinates run to the ends of
 * the 32-bit range, so the expected side works in 64 bits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "graphics/Raster.h"
#include "graphics/RasterCases.h"
#include "pixels/SpanFill.h"
#include "support/PixelCompare.h"

namespace {

Raster::TShapeStyle Invisible() {
  Raster::TShapeStyle style = NoPen();
  style.BrushVisible = false;
  return style;
}

// The flag asks for a stroke that stays within the box instead of one centred on its edge.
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

// Left and top belong to the box, right and bottom do not. Nothing is inside a box that is empty
// or has its corners swapped.
bool InBox(int64_t X, int64_t Y, const TRect& R) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

TEST(SpanFill, WritesExactlyTheRunAtEveryAlignmentAndLength) {
  using TFill = void (*)(TPixel*, size_t, TPixel);
  // Shortest is the smallest run a filler is called with here; the AVX2 one is tried from 8 pixels
  // up.
  struct TFiller {
    const char* Name;
    TFill Fill;
    size_t Shortest;
  };
  std::vector<TFiller> fillers = {{"dispatch", Raster::FillSpan, 0},
                                  {"sse2", Raster::SpanFillDetail::FillSpanSse2, 0}};
  // Calling the AVX2 filler on a processor without those instructions would end the test program,
  // so it joins the list after this check.
  if (Raster::SpanFillDetail::HasAvx2()) {
    fillers.push_back({"avx2", Raster::SpanFillDetail::FillSpanAvx2, 8});
  }
  std::vector<size_t> counts;
  // Short runs are tried without a gap, then longer ones on and beside multiples of 8 and 32,
  // where a vector loop hands over to its tail.
  for (size_t n = 0; n <= 40; ++n) counts.push_back(n);
  for (size_t n : {63, 64, 65, 71, 72, 95, 96, 97, 127, 128, 129, 200}) counts.push_back(n);
  constexpr TPixel Guard = 0x12345678;
  // The furthest run ends at 8 + 200 = 208, which leaves 16 guard pixels behind it to show an
  // overrun.
  std::vector<TPixel> buffer(224);
  for (const TFiller& filler : fillers) {
    // Moving the start one pixel at a time gives the vector stores different alignments.
    for (size_t offset = 0; offset < 9; ++offset) {
      for (size_t count : counts) {
        if (count < filler.Shortest) continue;
        std::fill(buffer.begin(), buffer.end(), Guard);
        filler.Fill(buffer.data() + offset, count, Red);
        // The scan covers the whole buffer, so a write before the run fails as surely as one after
        // it.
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

// Besides plain boxes the table has empty and swapped ones, swapped and distant clips, and edges
// at the ends of the integer range. For example, the box from INT32_MIN to (3, 2) under a clip
// starting at (1, 0) leaves columns 1 and 2 of rows 0 and 1.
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
    // Surface, box and clip each limit the paint: the loop in Expected keeps to the surface and
    // the two InBox calls do the rest.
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
      // The last column is Right - 1, taken in 64 bits so that it cannot wrap. For the box (-1,
      // -1, 5, 4) that is column 4 and row 3, while its left and top sides fall off the surface.
      const bool ring = x == c.R.Left || x == int64_t(c.R.Right) - 1 || y == c.R.Top ||
                        y == int64_t(c.R.Bottom) - 1;
      // Being level with a side is not enough: without the box test each side would run on across
      // the surface.
      return ring && InBox(x, y, c.R) && InBox(x, y, c.Clip);
    });
    EXPECT_TRUE(SurfacesEqual(expected, actual, "FrameRect"))
        << c.R.Left << "," << c.R.Top << "," << c.R.Right << "," << c.R.Bottom;
  }
}

auto DrawRectangle(TRect R, Raster::TShapeStyle S) {
  return [=](TSurface& Surface) { Raster::Rectangle(Surface, Everything, R, S); };
}

// The stroke follows the box's outermost pixels. For Rect(2, 2, 7, 6) a pen of 2 covers columns 1
// and 2 on the left and 5 and 6 on the right, so the extra pixel goes left and up. Without a pen
// the brush stops one pixel short, at column 3 for a box ending at 5. A box with no width or
// height paints nothing, even with a wide pen.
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

enum class TFigureKind { Fill, Frame, Rectangle, Ellipse, Stretch };

// Pen matters for rectangles and ellipses; the other kinds ignore it and carry 0.
struct TFigureCase {
  const char* Name;
  TFigureKind Kind;
  TRect R;
  int Pen;
};

// Offset moves the figure but not Clip, so the clip must be given in the surface's own
// coordinates.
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
  // Each of the 20 source pixels has its own colour, so a copy that samples the wrong row or
  // column after clipping is noticed. The largest values, 160 and 150, fit in a byte.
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
  // The clips range from no limit through a single pixel to a swapped one and one starting just
  // past the 10x8 surface, and the last two must let nothing through.
  const TRect clips[] = {Everything,       Rect(2, 1, 7, 6), Rect(-4, 3, 4, 30), Rect(6, -9, 30, 2),
                         Rect(5, 5, 6, 6), Rect(9, 0, 3, 8), Rect(10, 8, 40, 40)};
  // The figures reach from -7 to 14, so a shift of 20 puts them at 13 to 34, well within the 50x48
  // reference even with the widest pen used.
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
          // Pixel (x, y) of the small surface matches (x + 20, y + 20) of the reference. Outside
          // the clip the expected pixel stays Back, so stray paint fails too.
          if (InBox(x, y, clip)) expected.At(x, y) = reference.At(x + Margin, y + Margin);
        }
      }
      EXPECT_TRUE(SurfacesEqual(expected, actual, std::string("clip-") + figure.Name))
          << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom;
    }
  }
}

// The surface sits at the middle of the whole range, deep inside such figures, so the brush shows.
// Even the widest pen reaches only about 2^30 inwards from an edge about 2^31 away, yet on a small
// box it covers everything. The ten-row ellipse is so wide that its curve looks flat here: pen on
// rows 0 and 9, brush between, nothing on row 10.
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
         // The 2x2 picture's halves meet at the middle of the range, so (0, 0) and the pixels
         // right of and below it take the lower right colour: 2^31 * 2 / (2^32 - 1) rounds down to
         // column 1.
         Raster::StretchCopy(s, Everything, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                             SurfaceFromPicture({"RG", "BK"}, Palette));
       },
       {"KKKK", "KKKK"}},
  });
}

}  // namespace
