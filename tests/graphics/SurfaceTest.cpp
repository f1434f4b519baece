#include <gtest/gtest.h>

#include <algorithm>

#include "pixels/Surface.h"
#include "support/PixelCompare.h"

namespace {

struct TMemoryCase {
  const char* Name;
  TPixelMemory Memory;
  int Width;
  int Height;
};

// Below 64 KiB a mapped surface lives on the heap, so both sides of that line are here.
const TMemoryCase MemoryCases[] = {
    {"heap, small", TPixelMemory::Heap, 3, 2},
    {"heap, large", TPixelMemory::Heap, 300, 200},
    {"mapped, small", TPixelMemory::Mapped, 3, 2},
    {"mapped, large", TPixelMemory::Mapped, 300, 200},
};

TSurface Numbered(int Width, int Height, TPixelMemory Memory) {
  TSurface surface = TSurface::Uninitialized(Width, Height, Memory);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) surface.At(x, y) = 0xFF000000u | uint32_t(y * Width + x);
  return surface;
}

TEST(Surface, CloneCopiesThePixelsIntoMemoryOfTheSameKind) {
  for (const TMemoryCase& c : MemoryCases) {
    SCOPED_TRACE(c.Name);
    const TSurface original = Numbered(c.Width, c.Height, c.Memory);
    TSurface copy = original.Clone();
    EXPECT_EQ(copy.Memory(), c.Memory);
    EXPECT_NE(copy.Data(), original.Data());
    EXPECT_TRUE(SurfacesEqual(original, copy, "surface-clone"));
  }
}

TEST(Surface, ResizeFillsEveryPixelAndKeepsTheKindOfMemory) {
  for (const TMemoryCase& c : MemoryCases) {
    SCOPED_TRACE(c.Name);
    TSurface surface = Numbered(5, 5, c.Memory);
    surface.Resize(c.Width, c.Height, PixelRGB(1, 2, 3));
    EXPECT_EQ(surface.Memory(), c.Memory);
    EXPECT_TRUE(
        SurfacesEqual(TSurface(c.Width, c.Height, PixelRGB(1, 2, 3)), surface, "surface-resize"));
  }
}

// A window sized a few pixels at a time keeps its memory; one shrunk to less than half of it,
// grown past it or asked for another kind of memory takes new memory, filled all the same.
TEST(Surface, ResizeKeepsMemoryThatFitsAndIsHalfUsed) {
  TSurface surface;
  surface.Resize(300, 200, PixelRGB(1, 2, 3), TPixelMemory::Mapped);
  EXPECT_EQ(surface.Memory(), TPixelMemory::Mapped);
  const struct {
    const char* Name;
    int Width, Height;
    TPixelMemory Memory;
    bool Kept;
  } steps[] = {
      {"a little smaller", 290, 190, TPixelMemory::Mapped, true},
      {"back to the first size", 300, 200, TPixelMemory::Mapped, true},
      {"a quarter larger, the room mapped memory keeps", 330, 225, TPixelMemory::Mapped, true},
      {"less than half", 200, 100, TPixelMemory::Mapped, false},
      {"larger than the room", 400, 300, TPixelMemory::Mapped, false},
      {"the same size on the heap", 400, 300, TPixelMemory::Heap, false},
      {"larger on the heap, which keeps no room", 401, 300, TPixelMemory::Heap, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    const TPixel* before = surface.Data();
    surface.Resize(step.Width, step.Height, PixelRGB(4, 5, 6), step.Memory);
    // Memory given back may come straight back at the same address, so only kept memory is
    // told by its address.
    if (step.Kept) {
      EXPECT_EQ(surface.Data(), before);
    }
    EXPECT_EQ(surface.Memory(), step.Memory);
    EXPECT_TRUE(SurfacesEqual(TSurface(step.Width, step.Height, PixelRGB(4, 5, 6)), surface,
                              "surface-resize-kept"));
  }
  surface.Resize(0, 5, 0, TPixelMemory::Heap);
  EXPECT_TRUE(surface.IsEmpty());
}

TEST(Surface, MovingLeavesTheSourceEmpty) {
  TSurface source = Numbered(4, 3, TPixelMemory::Mapped);
  const TPixel* pixels = source.Data();
  TSurface target = std::move(source);
  EXPECT_EQ(target.Data(), pixels);
  EXPECT_EQ(target.Width(), 4);
  EXPECT_TRUE(source.IsEmpty());
}

// Pixels a window system lends: drawn into where they are, never freed by the surface (the
// sanitizers catch a free of this array), copied to the heap by Clone.
TEST(Surface, OverLentPixelsWritesThroughAndNeverFreesThem) {
  TPixel lent[3 * 2] = {};
  {
    TSurface surface = TSurface::Over(lent, 3, 2);
    EXPECT_EQ(surface.Memory(), TPixelMemory::Lent);
    surface.At(2, 1) = PixelRGB(1, 2, 3);
    TSurface copy = surface.Clone();
    EXPECT_EQ(copy.Memory(), TPixelMemory::Heap);
    EXPECT_NE(copy.Data(), lent);
    EXPECT_EQ(copy.At(2, 1), PixelRGB(1, 2, 3));
    TSurface moved = std::move(surface);
    EXPECT_EQ(moved.Data(), lent);
  }
  EXPECT_EQ(lent[5], PixelRGB(1, 2, 3));
}

TEST(Surface, NegativeSizesGiveAnEmptySurface) {
  EXPECT_TRUE(TSurface(-3, 5).IsEmpty());
  EXPECT_TRUE(TSurface::Uninitialized(5, -1).IsEmpty());
}

TEST(Surface, ZeroedIsTransparentBlackAtEverySize) {
  // Small pictures come from the heap; a block just freed with other content may come back.
  for (int side : {1, 7, 100, 1000}) {
    { TSurface dirty(side, side, 0xFFFFFFFF); }
    const TSurface surface = TSurface::Zeroed(side, side);
    ASSERT_EQ(surface.Width(), side);
    ASSERT_EQ(surface.Height(), side);
    const size_t count = size_t(side) * side;
    EXPECT_EQ(size_t(std::count(surface.Data(), surface.Data() + count, TPixel(0))), count) << side;
  }
  EXPECT_TRUE(TSurface::Zeroed(-3, 5).IsEmpty());
}

}  // namespace
