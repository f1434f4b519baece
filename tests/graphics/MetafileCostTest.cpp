// Hostile metafiles read and played at their natural size, 1024 x 768: each must stay under
// a ceiling of processor time and memory far above what it needs, and far below what it took
// while the player rebuilt its clip region per record, copied the whole state per save, kept
// a pen's dash list at any length or searched the object table from the start.
#include <gtest/gtest.h>

#include <ctime>

#include "graphics/MetafileCases.h"
#include "support/HostileMetafiles.h"
#include "support/PeakMemory.h"

namespace {

// The same work runs several times slower under the sanitizers and unoptimised.
double SlowBuildFactor() {
  double factor = 1;
#if defined(__SANITIZE_ADDRESS__)
  factor *= 4;
#endif
#if !defined(__OPTIMIZE__)
  factor *= 3;
#endif
  return factor;
}

struct TCostCase {
  const char* Name;
  std::vector<uint8_t> (*Make)();
  double MostSeconds;    // to read and play, optimised
  size_t MostMegabytes;  // that resident memory grows by meanwhile
  TPoint Probe;          // a pixel the file paints, to see that it did play
  uint32_t ProbeColor;   // COLORREF
};

const TCostCase Cases[] = {
    // Before: 4 s, as every hole rebuilt the whole region.
    {"EMF clip storm of 40,000 holes", [] { return Hostile::EmfClipStorm(40'000); }, 0.5, 256,
     TPoint{1, 1}, RefRed},
    {"WMF clip storm of 40,000 holes", [] { return Hostile::WmfClipStorm(40'000); }, 0.5, 256,
     TPoint{1, 1}, RefRed},
    // Before: 800 MB, a copy of the 49,152-piece region per save.
    {"EMF region of 49,152 pieces saved 1,024 times",
     [] { return Hostile::EmfSavedRegion(256, 192, 1024); }, 1, 256, TPoint{601, 501}, RefRed},
    // Before: 18 s and 7 s, as every figure visited every piece of the clip.
    {"EMF of 5,000 holes and rectangles under a grid of 196,608 pieces",
     [] { return Hostile::EmfFiguresUnderGrid(5'000, false); }, 0.5, 256, TPoint{2, 0}, RefBlack},
    {"EMF of 3,000 lines under a grid of 196,608 pieces",
     [] { return Hostile::EmfFiguresUnderGrid(3'000, true); }, 0.5, 256, TPoint{0, 0}, RefBlack},
    // Before: 400 MB, a copy of the dash list per save.
    {"EMF pen of 100,000 dashes selected and saved 1,024 times",
     [] { return Hostile::EmfDashedPenSaves(100'000, 1024); }, 1, 256, TPoint{0, 384}, RefRed},
    // Before: every new object searched the table from slot 0.
    {"WMF of 65,535 objects, the last remade 40,000 times",
     [] { return Hostile::WmfManyObjects(65'535, 40'000); }, 0.5, 256, TPoint{512, 384},
     (40'000 - 1) & 0xFFFF},
};

TEST(MetafileCost, HostileFilesPlayWithinTimeAndMemoryCeilings) {
  for (const TCostCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> bytes = c.Make();
    const TPeakMemory memory;
    const std::clock_t start = std::clock();
    TMetafile picture;
    picture.LoadFromBytes(bytes);
    ASSERT_EQ(picture.Width(), Hostile::Width);
    ASSERT_EQ(picture.Height(), Hostile::Height);
    TSurface surface(picture.Width(), picture.Height(), PixelRGB(255, 255, 255));
    TCanvas canvas;
    canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
    picture.Draw(canvas, surface.BoundsRect());
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LE(seconds, c.MostSeconds * SlowBuildFactor());
    EXPECT_LE(memory.GrowthBytes() >> 20, c.MostMegabytes);
    const uint32_t color = c.ProbeColor;
    EXPECT_EQ(surface.At(c.Probe.X, c.Probe.Y),
              PixelRGB(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)));
  }
}

}  // namespace
