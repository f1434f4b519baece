// A canvas that holds back its opaque fills must leave exactly the picture of drawing each
// call at once, whatever the figures, pens, clips and order.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <stdexcept>
#include <string>

#include "graphics/Canvas.h"
#include "graphics/Raster.h"
#include "support/PixelCompare.h"

namespace {

constexpr int Width = 61;
constexpr int Height = 47;

// A picture read row by row, as a bitmap file is.
class TSurfaceRows : public TRowSource {
 public:
  explicit TSurfaceRows(const TSurface& Surface) : FSurface(Surface) {}
  int Width() const override { return FSurface.Width(); }
  int Height() const override { return FSurface.Height(); }
  const TPixel* Row(int Y) override { return FSurface.Row(Y); }

 private:
  const TSurface& FSurface;
};

// Random drawing calls, the same on every canvas given the same seed.
class TRandomDrawing {
 public:
  explicit TRandomDrawing(unsigned Seed) : FRandom(Seed) {}

  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  TColor Colour() { return TColor(std::uniform_int_distribution<uint32_t>(0, 0xFFFFFF)(FRandom)); }

  // Mostly near the surface, some far off it, a few at the ends of the coordinate range.
  int Coordinate(int Size) {
    const int kind = Between(0, 19);
    if (kind == 0) return Between(0, 1) ? INT_MAX - Between(0, 3) : INT_MIN + Between(0, 3);
    if (kind == 1) return Between(-5000, 5000);
    return Between(-12, Size + 12);
  }
  TRect Box() {
    return TRect{Coordinate(Width), Coordinate(Height), Coordinate(Width), Coordinate(Height)};
  }
  // Nested boxes, as the drawing windows paint them, are what the held fill is for.
  TRect NestedBox(int Step) {
    const int inset = Between(0, 3) * Step;
    return TRect{inset - 3, inset - 2, Width + 3 - inset, Height + 2 - inset};
  }

  void Style(TCanvas& Canvas) {
    const TPenStyle pens[] = {psSolid, psSolid, psInsideFrame, psClear};
    Canvas.Pen()->SetStyle(pens[Between(0, 3)]);
    Canvas.Pen()->SetWidth(Between(0, 4));
    Canvas.Pen()->SetColor(Colour());
    // Every mode: those other than copy must look the same held as drawn at once.
    Canvas.Pen()->SetMode(Between(0, 2) ? pmCopy : TPenMode(Between(pmBlack, pmNotXor)));
    Canvas.Brush()->SetStyle(Between(0, 5) == 0 ? bsClear : bsSolid);
    Canvas.Brush()->SetColor(Colour());
  }

  // One call on Canvas; Picture and Half (half transparent) are what a stretch may take,
  // besides the target itself. Most calls are opaque figures one after the other, where fills
  // are held back; Target() is asked for now and then and drawn on directly, as the library's
  // own controls do; text comes between figures; the canvas moves to Other and back.
  void Step(TCanvas& Canvas, TSurface& Target, TSurface& Other, const TSurface& Picture,
            const TSurface& Half) {
    const int call = Between(0, 22);
    if (call < 12) {
      Style(Canvas);
      if (call < 6)
        Canvas.Rectangle(Between(0, 1) ? NestedBox(5) : Box());
      else
        Canvas.Ellipse(Between(0, 1) ? NestedBox(6) : Box());
      return;
    }
    switch (call) {
      case 12:
        Style(Canvas);
        Canvas.FillRect(Box());
        break;
      case 13:
        Canvas.FillClip(ColorToPixel(Colour()));
        break;
      case 14:
        Style(Canvas);
        Canvas.FrameRect(Box());
        break;
      case 15: {
        TSurfaceRows rows(Picture);
        Canvas.StretchRows(Box(), rows);
        break;
      }
      case 16:
        Canvas.StretchSurface(Box(), Between(0, 2) ? Picture : Target);
        break;
      case 17:
        Canvas.StretchBlendSurface(Box(), Half);
        break;
      case 18: {
        TSurface* surface = Canvas.Target();
        Raster::FillRect(*surface, surface->BoundsRect(), Box(), ColorToPixel(Colour()));
        break;
      }
      case 20:
      case 21:
        Canvas.Font()->SetColor(Colour());
        Canvas.TextOut(Between(-8, Width), Between(-8, Height), "Wq#");
        break;
      case 22:
        Canvas.SetTarget(Between(0, 1) ? &Other : &Target, TPoint{Between(-9, 9), Between(-9, 9)},
                         Between(0, 1) ? Target.BoundsRect() : Box());
        break;
      default:
        Canvas.SetTarget(&Target, TPoint{Between(-20, 20), Between(-20, 20)},
                         Between(0, 1) ? Target.BoundsRect() : Box());
        break;
    }
  }

 private:
  std::mt19937 FRandom;
};

TSurface Pattern(int W, int H, TPixel Alpha) {
  TSurface surface(W, H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      surface.At(x, y) = Alpha | (TPixel(x * 0x1F3 + y * 0x2B07) & 0xFFFFFF);
  return surface;
}

// Draws Calls random calls from Seed; with Hold, under a TCanvasFills. The picture is that of
// the first target beside that of the second, which the canvas moves to now and then.
TSurface Draw(unsigned Seed, int Calls, bool Hold) {
  TSurface target = Pattern(Width, Height, 0xFF000000);
  TSurface other = Pattern(Width / 2, Height, 0xFF000000);
  const TSurface picture = Pattern(7, 5, 0xFF000000);
  const TSurface half = Pattern(4, 6, 0x80000000);
  TCanvas canvas;
  TRandomDrawing drawing(Seed);
  canvas.SetTarget(&target, TPoint{drawing.Between(-5, 5), drawing.Between(-5, 5)},
                   target.BoundsRect());
  if (Hold) {
    TCanvasFills fills(canvas);
    for (int i = 0; i < Calls; ++i) drawing.Step(canvas, target, other, picture, half);
  } else {
    for (int i = 0; i < Calls; ++i) drawing.Step(canvas, target, other, picture, half);
  }
  TSurface both(Width + Width / 2, Height, 0);
  Raster::StretchCopy(both, both.BoundsRect(), target.BoundsRect(), target);
  Raster::StretchCopy(both, both.BoundsRect(), TRect{Width, 0, Width + Width / 2, Height}, other);
  return both;
}

TEST(PendingFill, RandomDrawingsLookAsDrawnAtOnce) {
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    const int calls = 1 + int(seed % 40);
    ASSERT_TRUE(SurfacesEqual(Draw(seed, calls, false), Draw(seed, calls, true),
                              "pending-fill-" + std::to_string(seed)))
        << "seed " << seed;
  }
}

// Stopping after each call shows the picture so far at every point, not only at the end.
TEST(PendingFill, EveryPrefixOfADrawingLooksAsDrawnAtOnce) {
  for (int calls = 1; calls <= 60; ++calls)
    ASSERT_TRUE(SurfacesEqual(Draw(7, calls, false), Draw(7, calls, true),
                              "pending-prefix-" + std::to_string(calls)))
        << calls << " calls";
}

TEST(PendingFill, AnExceptionLeavingThePaintWritesTheHeldFill) {
  TSurface target(8, 6, ColorToPixel(clWhite));
  TCanvas canvas;
  canvas.SetTarget(&target, TPoint{0, 0}, target.BoundsRect());
  canvas.Brush()->SetColor(clRed);
  try {
    TCanvasFills fills(canvas);
    canvas.FillRect(Rect(1, 1, 7, 5));
    canvas.Rectangle(2, 2, 5, 4);
    throw std::runtime_error("paint failed");
  } catch (const std::runtime_error&) {
  }
  const TSurface expected = SurfaceFromPicture(
      {"WWWWWWWW", "WRRRRRRW", "WRKKKRRW", "WRKKKRRW", "WRRRRRRW", "WWWWWWWW"},
      {{'W', ColorToPixel(clWhite)}, {'R', ColorToPixel(clRed)}, {'K', ColorToPixel(clBlack)}});
  EXPECT_TRUE(SurfacesEqual(expected, target, "pending-exception"));
}

// The owner lends the target other pixels while a paint holds a fill (a window sized while
// its paint let the loop run): neither the held fill nor any later drawing lands in them,
// whether the new pixels are smaller, larger, or the old memory at another size.
TEST(PendingFill, PixelsLentAnewUnderTheCanvasAreNotWritten) {
  const TPixel white = ColorToPixel(clWhite);
  for (TPoint size : {TPoint{5, 3}, TPoint{80, 60}, TPoint{Width / 2, Height}}) {
    TSurface target(Width, Height, white);
    TCanvas canvas;
    canvas.SetTarget(&target, TPoint{0, 0}, target.BoundsRect());
    canvas.Brush()->SetColor(clRed);
    {
      TCanvasFills fills(canvas);
      canvas.FillClip(ColorToPixel(clBlue));
      canvas.FillRect(Rect(1, 1, Width - 1, Height - 1));
      target.Resize(size.X, size.Y, white);
      canvas.Rectangle(2, 2, Width - 2, Height - 2);
      canvas.TextOut(3, 3, "A");
      EXPECT_EQ(canvas.Target(), nullptr);
    }
    EXPECT_TRUE(SurfacesEqual(TSurface(size.X, size.Y, white), target, "pending-relent"))
        << size.X << "x" << size.Y;
  }
}

}  // namespace
