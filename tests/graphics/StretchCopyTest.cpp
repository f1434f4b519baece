#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "graphics/Raster.h"
#include "graphics/RasterCases.h"
#include "support/PixelCompare.h"

namespace {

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
