/*
 * Checks which source pixel each destination pixel receives when a picture is stretched, mirrored
 * or clipped, and which destination pixels stay untouched. Small cases are drawn as letter
 * pictures with results written by hand; a larger set is compared with a plain per-pixel
 * calculation of the same rule. The last tests turn to StretchBlend with sources that have alpha 0
 * pixels, first against hand-written pictures and then against a result derived from StretchCopy,
 * so those rely on the copy being right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "graphics/Raster.h"
#include "graphics/RasterBlend.h"
#include "graphics/RasterCases.h"
#include "support/PixelCompare.h"

namespace {

// One hand-drawn case. Picture gives the expected result and also the size of the surface drawn
// on, so it must show the untouched pixels around Dest too.
struct TStretchCase {
  const char* Name;
  std::vector<std::string_view> Source;
  // Left may exceed Right, or Top exceed Bottom, to mirror along that axis.
  TRect Dest;
  TRect SourceRect;  // empty: the whole source
  std::vector<std::string_view> Picture;
};

TEST(StretchCopy, MapsEachDestinationPixelToItsNearestSourcePixel) {
  // The source offset is floor(offset * source size / destination size). Enlarging 3 to 7 gives 0,
  // 0, 0, 1, 1, 2, 2, hence RRRGGBB; shrinking 4 to 2 gives 0 and 2, hence R and B; shrinking 5 to
  // 3 gives 0, 1 and 3, hence R, G and W. Where the source rectangle reaches beyond the source, as
  // with Rect(1, 0, 3, 1) on two pixels, the positions that map outside keep the background.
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
    // Only the all-zero rectangle selects the overload without a source rectangle. Rect(1, 0, 1,
    // 1) is empty as well but differs from TRect{}, so it is passed on and must draw nothing.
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
  // The source rectangle is two pixels wide over a source of one. Columns 0 and 1 map to offset 0
  // and turn blue; columns 2 and 3 map to offset 1, which doesn't exist, and keep what they had.
  Raster::StretchCopy(surface, Everything, Rect(0, 0, 4, 3), SurfaceFromPicture({"B"}, Palette),
                      Rect(0, 0, 2, 1));
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({"BBBW", "BBGB", "BBRG"}, Palette), surface,
                            "stretch-outside-source"));
}

TEST(StretchCopy, ReadsTheWholeSourceBeforeWritingWhenCopyingOntoItself) {
  TSurface surface = SurfaceFromPicture({"RG..", "BW..", "....", "...."}, Palette);
  // Source and destination overlap. Written in place from left to right, pixel (1, 0) would become
  // R before column 2 reads it for its G, and the top row would end as RRRR.
  Raster::StretchCopy(surface, Everything, Rect(0, 0, 4, 4), surface, Rect(0, 0, 2, 2));
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({"RRGG", "RRGG", "BBWW", "BBWW"}, Palette), surface,
                            "stretch-onto-itself"));
}

// Every pixel its own colour, so that a wrong source pixel always shows.
TSurface NumberedSurface(int Width, int Height) {
  // The row number sits above 12 bits of column number, so colours are unique while Width is at
  // most 4096. The largest picture used here has 300 rows, and 299 << 12 stays below the alpha
  // byte.
  TSurface surface(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) surface.At(x, y) = 0xFF000000u | uint32_t(y << 12 | x);
  return surface;
}

// Source offset of destination position P in [Start, Start + Size) of Dest's normalised
// box, straight from the rule: floor(offset * SourceSize / Size), mirrored when asked.
int64_t RuleOffset(int64_t P, int64_t Start, int64_t Size, int64_t SourceSize, bool Mirror) {
  // P must lie inside the box and Size must be positive. The offset is flipped before scaling,
  // because flipping the result would round the other way: for 3 pixels mirrored into 7, P = 2
  // gives offset 4 and 4 * 3 / 7 = 1, while scaling 2 first gives 0, which flips to 2.
  int64_t offset = P - Start;
  if (Mirror) offset = Size - 1 - offset;
  return offset * SourceSize / Size;
}

// Pictures of all widths around the blocks the copy works in, shrunk by uneven ratios (as a
// large photograph onto a window), enlarged, mirrored, clipped and placed far outside the
// surface, each pixel checked against the rule itself.
TEST(StretchCopy, EveryPixelTakesTheSourcePixelTheRuleNames) {
  // The box from -1000003 to 1000011 is 2000014 wide, so x = 3 is at offset 1000006 and reads
  // column 124, while x = 4 reads 1000007 * 250 / 2000014 = 125 exactly. An error of one in the
  // starting offset therefore shows on the surface. The boxes between INT32_MIN and INT32_MAX have
  // sizes that need more than 32 bits.
  struct {
    int SourceWidth, SourceHeight;
    TRect Dest;
    TRect Clip;
  } cases[] = {
      {400, 300, Rect(0, 0, 192, 108), Everything},
      {400, 300, Rect(3, 1, 131, 97), Rect(5, 2, 120, 90)},
      {400, 300, Rect(192, 108, 0, 0), Everything},
      {97, 13, Rect(0, 0, 41, 29), Everything},
      {13, 7, Rect(0, 0, 200, 31), Rect(1, 0, 187, 30)},
      {250, 4, Rect(-1000003, 0, 1000011, 9), Everything},
      {250, 4, Rect(INT32_MAX, 0, INT32_MIN, 9), Everything},
      {5, 300, Rect(0, INT32_MIN, 9, INT32_MAX), Everything},
  };
  for (const auto& c : cases) {
    const TSurface source = NumberedSurface(c.SourceWidth, c.SourceHeight);
    // Narrow surfaces cut the rows to every length around the copy's blocks of pixels.
    for (int surfaceWidth : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 200}) {
      SCOPED_TRACE(testing::Message()
                   << c.SourceWidth << "x" << c.SourceHeight << " into " << c.Dest.Left << ","
                   << c.Dest.Top << "," << c.Dest.Right << "," << c.Dest.Bottom
                   << ", surface width " << surfaceWidth);
      // With 120 rows, the boxes of ordinary height end above the bottom edge, so the rows below
      // them are checked for stray writes.
      TSurface actual(surfaceWidth, 120, Back);
      Raster::StretchCopy(actual, c.Clip, c.Dest, source);
      const int64_t left = std::min(c.Dest.Left, c.Dest.Right);
      const int64_t top = std::min(c.Dest.Top, c.Dest.Bottom);
      // Widening comes before subtracting: INT32_MIN - INT32_MAX overflows an int, while in 64
      // bits its absolute value is 4294967295.
      const int64_t destWidth = std::abs(int64_t(c.Dest.Right) - c.Dest.Left);
      const int64_t destHeight = std::abs(int64_t(c.Dest.Bottom) - c.Dest.Top);
      TSurface expected(surfaceWidth, 120, Back);
      for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
          // Right and bottom edges are exclusive. Skipped pixels keep Back in the expected
          // picture, and the test also keeps RuleOffset within its range, with a size above zero.
          if (x < c.Clip.Left || x >= c.Clip.Right || y < c.Clip.Top || y >= c.Clip.Bottom ||
              x < left || x >= left + destWidth || y < top || y >= top + destHeight)
            continue;
          const int64_t sx =
              RuleOffset(x, left, destWidth, c.SourceWidth, c.Dest.Right < c.Dest.Left);
          const int64_t sy =
              RuleOffset(y, top, destHeight, c.SourceHeight, c.Dest.Bottom < c.Dest.Top);
          expected.At(x, y) = source.At(int(sx), int(sy));
        }
      }
      EXPECT_TRUE(SurfacesEqual(expected, actual, "stretch-rule"));
    }
  }
}

// Pictures for the transparent copy: 't' is transparent black, 'u' a colour whose alpha is 0
// (transparent too), 'h' half transparent (copied like any other pixel).
const TPicturePalette TransparentPalette = [] {
  TPicturePalette palette = Palette;
  palette['t'] = 0x00000000;
  // Red with alpha 0 tells a check of the alpha byte from a check for the value 0x00000000; only
  // the first leaves the destination alone here.
  palette['u'] = 0x00FF0000;
  palette['h'] = 0x80FF0000;
  return palette;
}();

// Under and Picture must be the same size, since the result is drawn onto Under and then compared
// with Picture as a whole.
struct TTransparentCase {
  const char* Name;
  std::vector<std::string_view> Source;
  TRect Dest;
  std::vector<std::string_view> Under;  // the destination before the copy
  std::vector<std::string_view> Picture;
};

// Pictures with undefined (alpha 0) pixels, as run-length bitmaps have, composed.
TEST(StretchBlend, LeavesTheDestinationUnderTransparentPixels) {
  // Pixels are chosen by the same rule as in the copy, and only then does alpha matter. Shrinking
  // tRtG to two pixels picks offsets 0 and 2, both transparent, so KW stays although R and G lie
  // next to them. In the box that starts at -1, surface column 0 is already at offset 1.
  const TTransparentCase cases[] = {
      {"same size", {"RtG"}, Rect(0, 0, 3, 1), {"KWK"}, {"RWG"}},
      {"alpha 0 with a colour", {"uR"}, Rect(0, 0, 2, 1), {"KW"}, {"KR"}},
      // Each enlarged row keeps its own background: no row is a copy of the one above.
      {"enlarge 2x2 to 4x4",
       {"Rt", "tB"},
       Rect(0, 0, 4, 4),
       {"KWKW", "WKWK", "KWKW", "WKWK"},
       {"RRKW", "RRWK", "KWBB", "WKBB"}},
      {"shrink picks the same pixels", {"RtGt"}, Rect(0, 0, 2, 1), {"KK"}, {"RG"}},
      {"shrink onto transparent ones", {"tRtG"}, Rect(0, 0, 2, 1), {"KW"}, {"KW"}},
      {"mirror left to right", {"Rtt"}, Rect(3, 0, 0, 1), {"KWK"}, {"KWR"}},
      {"mirror top to bottom", {"R", "t"}, Rect(0, 2, 1, 0), {"K", "W"}, {"K", "R"}},
      {"partly off the surface", {"RtG"}, Rect(-1, 0, 2, 1), {"KW"}, {"KG"}},
      {"all transparent",
       {"tt", "tt"},
       Rect(0, 0, 3, 3),
       {"RGB", "BRG", "GBR"},
       {"RGB", "BRG", "GBR"}},
  };
  for (const TTransparentCase& c : cases) {
    const TSurface source = SurfaceFromPicture(c.Source, TransparentPalette);
    const TSurface expected = SurfaceFromPicture(c.Picture, TransparentPalette);
    TSurface actual = SurfaceFromPicture(c.Under, TransparentPalette);
    Raster::StretchBlend(actual, Everything, c.Dest, source);
    EXPECT_TRUE(SurfacesEqual(expected, actual, c.Name)) << PictureOf(actual, TransparentPalette);
  }
}

// Wherever StretchCopy puts an opaque pixel, the composed copy puts the same one; wherever
// it puts a transparent one, the destination stays.
TEST(StretchBlend, TakesTheSameSourcePixelsAsStretchCopyWithTransparentOnes) {
  const TSurface source =
      SurfaceFromPicture({"RtGBW", "tKRtG", "BWtRK", "GtBKt"}, TransparentPalette);
  const TSurface under = SurfaceFromPicture(
      {"KWKWKWK", "WKWKWKW", "KWKWKWK", "WKWKWKW", "KWKWKWK", "WKWKWKW"}, TransparentPalette);
  // On the 7 x 6 surface this shuts out column 0 and the last row, so even the boxes that cover
  // the whole surface are cut.
  const TRect clip = Rect(1, 0, 7, 5);
  const TRect dests[] = {Rect(0, 0, 7, 6), Rect(0, 0, 3, 2), Rect(6, 5, 0, 0), Rect(-3, -2, 9, 7),
                         Rect(2, 1, 5, 6), Rect(7, 0, 0, 3), Rect(0, 6, 2, 0), Rect(1, 1, 2, 2)};
  for (const TRect& dest : dests) {
    TSurface copied = under.Clone();
    Raster::StretchCopy(copied, clip, dest, source);
    TSurface expected = under.Clone();
    // Pixels the copy didn't reach still hold the background in copied, so taking them over
    // changes nothing. Only a written pixel with alpha 0 needs the test, and there expected keeps
    // the background it was cloned with.
    for (int y = 0; y < under.Height(); ++y)
      for (int x = 0; x < under.Width(); ++x)
        if ((copied.At(x, y) >> 24) != 0) expected.At(x, y) = copied.At(x, y);
    TSurface actual = under.Clone();
    Raster::StretchBlend(actual, clip, dest, source);
    EXPECT_TRUE(SurfacesEqual(expected, actual, "stretch-transparent"))
        << dest.Left << "," << dest.Top << "," << dest.Right << "," << dest.Bottom << "\n"
        << PictureOf(actual, TransparentPalette);
  }
}

}  // namespace
