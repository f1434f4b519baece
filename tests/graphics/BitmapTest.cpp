#include <gtest/gtest.h>

#include <string>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/RasterCases.h"
#include "imaging/BmpTestWriter.h"
#include "support/ScratchFolder.h"

namespace {

// A bitmap file written to the test's scratch folder, removed afterwards.
class BitmapFile : public testing::Test {
 protected:
  AnsiString Write(const std::vector<uint8_t>& Bytes) {
    return AnsiString(FFolder.Write("test.bmp", Bytes));
  }

 private:
  TScratchFolder FFolder{"bitmap"};
};

TSurface DrawnOver(const TBitmap& Bitmap, const std::vector<std::string_view>& Under,
                   const TRect& Dest) {
  TSurface surface = SurfaceFromPicture(Under, Palette);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  canvas.StretchDraw(Dest, &Bitmap);
  return surface;
}

// Run-length data that sets red, red, - on the bottom row and -, -, blue on the top one.
TEST_F(BitmapFile, PixelsARunLengthFileLeavesUndefinedShowWhatLiesBeneath) {
  TBmpLayout layout;
  layout.Width = 3;
  layout.Height = 2;
  layout.BitCount = 8;
  layout.Compression = 1;
  layout.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  layout.Pixels = {0x02, 0x01, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01, 0x03, 0x00, 0x01};
  TBitmap bitmap;
  bitmap.LoadFromFile(Write(MakeBmp(layout)));
  const std::vector<std::string_view> under = {"KWKWKW", "WKWKWK", "KWKWKW", "WKWKWK"};
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({"KWKWBB", "WKWKBB", "RRRRKW", "RRRRWK"}, Palette),
                            DrawnOver(bitmap, under, Rect(0, 0, 6, 4)), "bitmap-rle-over"));

  // Pixels given from outside are drawn as they are, transparent ones too.
  bitmap.SetPixels(bitmap.Pixels().Clone());
  const TSurface drawn = DrawnOver(bitmap, under, Rect(0, 0, 6, 4));
  EXPECT_EQ(drawn.At(0, 0), 0x00000000u);
  EXPECT_EQ(drawn.At(5, 3), 0x00000000u);
}

}  // namespace
