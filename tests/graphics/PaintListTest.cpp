// A paint list writes each row once, from the figures that cross it; what it writes must be
// exactly what drawing the same figures at once, in order, gives: nested and overlapping
// figures, hollow ones, pictures enlarged, shrunk and mirrored under frames, clips, the ends
// of the coordinate range, and lists long enough to be written part by part.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "graphics/PaintList.h"
#include "graphics/Raster.h"
#include "support/PixelCompare.h"

namespace {

// A picture read row by row that counts the rows asked for.
class TCountingRows : public TRowSource {
 public:
  explicit TCountingRows(const TSurface& Surface) : FSurface(Surface) {}
  int Width() const override { return FSurface.Width(); }
  int Height() const override { return FSurface.Height(); }
  const TPixel* Row(int Y) override {
    ++Asked;
    FRow.assign(FSurface.Row(Y), FSurface.Row(Y) + FSurface.Width());
    return FRow.data();
  }
  int Asked = 0;

 private:
  const TSurface& FSurface;
  std::vector<TPixel> FRow;
};

TSurface Pattern(int W, int H, unsigned Seed) {
  TSurface surface(W, H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      surface.At(x, y) = 0xFF000000u | (TPixel(x * 0x1F3 + y * 0x2B07 + Seed * 0x9E37) & 0xFFFFFF);
  return surface;
}

// One figure, drawn at once on Direct and put in List for Listed.
class TFigures {
 public:
  TFigures(unsigned Seed, int Width, int Height) : FRandom(Seed), FWidth(Width), FHeight(Height) {}
  // Every brush in one colour, or now and then another, as the drawing windows paint.
  void ShareBrush(TPixel Brush) {
    FShared = true;
    FSharedBrush = Brush;
  }

  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  TPixel Colour() { return 0xFF000000u | std::uniform_int_distribution<uint32_t>(0, 0xFFFFFF)(FRandom); }
  int Coordinate(int Size) {
    const int kind = Between(0, 29);
    if (kind == 0) return Between(0, 1) ? INT_MAX - Between(0, 3) : INT_MIN + Between(0, 3);
    if (kind == 1) return Between(-5000, 5000);
    return Between(-12, Size + 12);
  }
  TRect Box() {
    return TRect{Coordinate(FWidth), Coordinate(FHeight), Coordinate(FWidth), Coordinate(FHeight)};
  }
  // Boxes one inside the other, as the drawing windows paint them; now and then off centre.
  TRect Nested() {
    const int step = Between(2, 7), inset = FNested++ * step;
    const int dx = Between(0, 9) == 0 ? Between(-3, 3) : 0;
    return TRect{inset + dx - 2, inset - 1, FWidth + 2 - inset + dx, FHeight + 1 - inset};
  }
  Raster::TShapeStyle Style() {
    Raster::TShapeStyle style;
    style.PenWidth = Between(0, 4);
    style.PenVisible = Between(0, 5) != 0;
    style.InsideFrame = Between(0, 3) == 0;
    style.Pen = Colour();
    style.BrushVisible = Between(0, 4) != 0;
    style.Brush = Colour();
    if (FShared && Between(0, 19) != 0) style.Brush = FSharedBrush;
    return style;
  }

  void Step(TSurface& Direct, TSurface& Listed, Raster::TPaintList& List, const TRect& Clip,
            const TSurface& Picture) {
    const int call = Between(0, 15);
    const TRect box = Between(0, 2) ? Nested() : Box();
    if (Between(0, 6) == 0) FNested = 0;
    switch (call) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const Raster::TShapeStyle style = Style();
        Raster::Rectangle(Direct, Clip, box, style);
        List.Rectangle(Listed, Clip, box, style);
        break;
      }
      case 4:
      case 5:
      case 6:
      case 7: {
        const Raster::TShapeStyle style = Style();
        Raster::Ellipse(Direct, Clip, box, style);
        List.Ellipse(Listed, Clip, box, style);
        break;
      }
      case 8:
      case 9: {
        const TPixel colour = Colour();
        Raster::FrameRect(Direct, Clip, box, colour);
        List.FrameRect(Listed, Clip, box, colour);
        break;
      }
      case 10: {
        const TPixel colour = Colour();
        Raster::FillRect(Direct, Clip, box, colour);
        List.FillRect(Listed, Clip, box, colour);
        break;
      }
      case 11:
      case 12: {
        // Enlarged, shrunk or mirrored, whole or in part on the surface.
        TRect dest = Between(0, 1) ? Box() : TRect{-3, -2, FWidth + 3, FHeight + 2};
        if (Between(0, 3) == 0) std::swap(dest.Left, dest.Right);
        if (Between(0, 3) == 0) std::swap(dest.Top, dest.Bottom);
        Raster::StretchCopy(Direct, Clip, dest, Picture);
        if (Between(0, 1)) {
          List.StretchCopy(Listed, Clip, dest, Picture);
        } else {
          TCountingRows rows(Picture);
          List.StretchCopy(Listed, Clip, dest, rows);
        }
        break;
      }
      case 13:
        // What a flush before text or a composed picture does.
        List.Write(Listed);
        break;
      default: {
        const TPixel colour = Colour();
        const TRect fill = Between(0, 1) ? TRect{-1, -1, FWidth + 1, FHeight + 1} : box;
        Raster::FillRect(Direct, Clip, fill, colour);
        List.FillRect(Listed, Clip, fill, colour);
        break;
      }
    }
  }

 private:
  std::mt19937 FRandom;
  int FWidth;
  int FHeight;
  int FNested = 0;
  bool FShared = false;
  TPixel FSharedBrush = 0;
};

// Seeds 1 to Seeds of random figures, written through the list and drawn at once, on surfaces
// small and (every fourth) large enough that a picture stretched over it is kept in the list
// rather than drawn at once; with SharedBrush set, every figure's brush is that colour.
void ExpectRandomFiguresLookAsDrawnAtOnce(unsigned Seeds, const TPixel* SharedBrush,
                                          const std::string& Name) {
  for (unsigned seed = 1; seed <= Seeds; ++seed) {
    std::mt19937 sizes(seed);
    const bool large = seed % 4 == 0;
    const int width = large ? 380 + int(sizes() % 60) : 20 + int(sizes() % 140);
    const int height = large ? 350 + int(sizes() % 40) : 10 + int(sizes() % 90);
    const TSurface picture = Pattern(3 + int(sizes() % 60), 2 + int(sizes() % 50), seed);
    TSurface direct = Pattern(width, height, seed + 1), listed = Pattern(width, height, seed + 1);
    const TRect clip = seed % 3 == 0 ? TRect{int(seed % 7), int(seed % 5), width - int(seed % 11),
                                              height - int(seed % 4)}
                                     : TRect{-100, -100, 10000, 10000};
    Raster::TPaintList list;
    TFigures figures(seed, width, height);
    if (SharedBrush) figures.ShareBrush(*SharedBrush);
    const int calls = large ? 1 + int(seed % 40) : 1 + int(seed % 150);
    for (int i = 0; i < calls; ++i) figures.Step(direct, listed, list, clip, picture);
    list.Write(listed);
    ASSERT_TRUE(SurfacesEqual(direct, listed, Name + "-" + std::to_string(seed)))
        << "seed " << seed << ", " << calls << " calls on " << width << "x" << height;
  }
}

TEST(PaintList, RandomFiguresWrittenRowByRowLookAsDrawnAtOnce) {
  ExpectRandomFiguresLookAsDrawnAtOnce(400, nullptr, "paint-list");
}

// Nested figures sharing a brush, as the drawing windows paint them, are written by a path of
// their own: with pens of every width, figures off centre, pictures and other figures among
// and beneath them, clipped or not.
TEST(PaintList, NestedFiguresSharingABrushLookAsDrawnAtOnce) {
  const TPixel brush = 0xFFF0F0F0u;
  ExpectRandomFiguresLookAsDrawnAtOnce(300, &brush, "paint-list-shared");
}

// A picture under frames one inside the other, as drawing window C paints it, at sizes that
// enlarge and shrink it in either direction (some a whole number of times across, some cut by
// the surface's left edge), small ones drawn at once and large ones kept.
TEST(PaintList, FramesOverAStretchedPictureLookAsDrawnAtOnce) {
  const TSurface picture = Pattern(64, 48, 3);
  const TPoint sizes[] = {{192, 108}, {29, 27}, {64, 48}, {130, 40}, {40, 130},
                          {700, 260}, {260, 700}, {1000, 140}, {500, 300},
                          {384, 480}, {512, 288}};
  for (TPoint size : sizes) {
    for (int variant = 0; variant < 3; ++variant) {
      const bool mirrored = variant == 1, shifted = variant == 2;
      TSurface direct(size.X, size.Y, PixelRGB(240, 240, 240));
      TSurface listed(size.X, size.Y, PixelRGB(240, 240, 240));
      Raster::TPaintList list;
      const TRect clip = direct.BoundsRect();
      const TRect dest = mirrored  ? TRect{size.X, size.Y, 0, 0}
                         : shifted ? TRect{-5, 0, size.X - 5, size.Y}
                                   : clip;
      Raster::FillRect(direct, clip, clip, PixelRGB(240, 240, 240));
      list.FillRect(listed, clip, clip, PixelRGB(240, 240, 240));
      Raster::StretchCopy(direct, clip, dest, picture);
      list.StretchCopy(listed, clip, dest, picture);
      for (TRect r = clip; r.Width() > 0 && r.Height() > 0; InflateRect(&r, -5, -5)) {
        Raster::FrameRect(direct, clip, r, PixelRGB(0, 0, 0));
        list.FrameRect(listed, clip, r, PixelRGB(0, 0, 0));
      }
      list.Write(listed);
      EXPECT_TRUE(SurfacesEqual(direct, listed, "paint-list-frames"))
          << size.X << "x" << size.Y << (mirrored ? " mirrored" : shifted ? " shifted" : "");
    }
  }
}

// The list keeps what it samples: a source changed or gone once the call returns does not
// change the picture, and each sampled row of a row source is asked for once.
TEST(PaintList, KeepsWhatAStretchSamplesWhenTheCallReturns) {
  TSurface source = Pattern(9, 7, 5);
  const TSurface original = source.Clone();
  TSurface expected(600, 300, 0), listed(600, 300, 0);
  const TRect dest{1, 2, 590, 299};
  Raster::StretchCopy(expected, expected.BoundsRect(), dest, original);
  Raster::TPaintList list;
  list.StretchCopy(listed, listed.BoundsRect(), dest, source);
  source.Resize(2, 2, 0xFF00FF00);
  list.Write(listed);
  EXPECT_TRUE(SurfacesEqual(expected, listed, "paint-list-kept"));

  // Enlarged 417 rows take the 7 source rows; shrunk 3 rows take 3 of them.
  for (int rows : {417, 3}) {
    TCountingRows counting(original);
    Raster::TPaintList rowsList;
    TSurface into(1000, 500, 0);
    rowsList.StretchCopy(into, into.BoundsRect(), TRect{0, 0, 1000, rows}, counting);
    EXPECT_EQ(counting.Asked, std::min(rows, 7)) << rows << " rows";
    rowsList.Discard();
  }
}

// Figures far past what a list holds at once are written part by part, the same picture.
TEST(PaintList, AListTooLongToHoldIsWrittenPartByPart) {
  TSurface direct(50, 40, 0), listed(50, 40, 0);
  Raster::TPaintList list;
  const TRect clip = direct.BoundsRect();
  for (int i = 0; i < 40000; ++i) {
    const TRect box{i % 47, (i / 47) % 37, i % 47 + 3 + i % 5, (i / 47) % 37 + 2 + i % 3};
    const TPixel colour = 0xFF000000u | (TPixel(i) * 0x10101u + TPixel(i) / 7);
    Raster::FillRect(direct, clip, box, colour);
    list.FillRect(listed, clip, box, colour);
    if (i % 3 == 0) {
      Raster::FrameRect(direct, clip, box, ~colour | 0xFF000000u);
      list.FrameRect(listed, clip, box, ~colour | 0xFF000000u);
    }
  }
  list.Write(listed);
  EXPECT_TRUE(SurfacesEqual(direct, listed, "paint-list-long"));
}

// Written to a surface of another size than the one its figures were made for, the list
// writes nothing.
TEST(PaintList, WritesNothingIntoASurfaceOfAnotherSize) {
  TSurface made(20, 10, 0);
  Raster::TPaintList list;
  list.FillRect(made, made.BoundsRect(), made.BoundsRect(), 0xFFFF0000u);
  TSurface other(10, 20, 0xFF000000u);
  list.Write(other);
  EXPECT_TRUE(SurfacesEqual(TSurface(10, 20, 0xFF000000u), other, "paint-list-other-size"));
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
