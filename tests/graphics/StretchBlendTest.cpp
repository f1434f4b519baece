// Composing straight-alpha pictures over the surface while stretching them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/RasterBlend.h"
#include "graphics/RasterCases.h"
#include "support/PixelCompare.h"

namespace {

constexpr TPixel Clear = 0x00000000;
constexpr TPixel HalfRed = 0x80FF0000;

// Each channel comes out as (source * alpha + dest * (255 - alpha)) / 255, rounded to the nearest
// integer. For 0x40FF8000 over (100, 0, 200) alpha is 64: red is 35420 / 255 = 138.9, so 139;
// green is 8192 / 255 = 32.1, so 32; blue is 38200 / 255 = 149.8, so 150.
TEST(BlendOver, ComposesEachChannelRoundedToNearest) {
  const struct {
    TPixel Dest, Source, Expected;
  } cases[] = {
      {Black, 0x00FFFFFF, Black},                                // transparent keeps the surface
      {Blue, 0xFF102030, 0xFF102030},                            // opaque replaces it
      {Black, 0x80FFFFFF, PixelRGB(128, 128, 128)},              // 255 * 128 / 255
      {White, 0x80000000, PixelRGB(127, 127, 127)},              // 255 * 127 / 255
      {PixelRGB(10, 20, 30), 0x01FFFFFF, PixelRGB(11, 21, 31)},  // 10 + 245/255 rounds up
      {PixelRGB(100, 0, 200), 0x40FF8000, PixelRGB(139, 32, 150)},
      {0x00204060, 0x00FFFFFF, PixelRGB(0x20, 0x40, 0x60)},  // the result is always opaque
  };
  for (const auto& c : cases)
    EXPECT_EQ(Raster::BlendOver(c.Dest, c.Source), c.Expected)
        << std::hex << c.Dest << " under " << c.Source;
}

// A quotient by 255 can't end in exactly one half, because 255 is odd, so rounding to nearest has
// one meaning here and lround's handling of halves plays no part. The steps of 3 and 5 both divide
// 255, so the loops still reach 0 and 255 for source and destination.
TEST(BlendOver, MatchesTheExactFormulaForEveryAlpha) {
  for (uint32_t alpha = 0; alpha < 256; ++alpha)
    for (uint32_t source = 0; source < 256; source += 3)
      for (uint32_t dest = 0; dest < 256; dest += 5) {
        const uint32_t expected =
            uint32_t(std::lround((source * alpha + dest * (255 - alpha)) / 255.0));
        const uint8_t d = uint8_t(dest), e = uint8_t(expected);
        // Multiplying by 0x010101 puts the source byte into all three colour channels (3 becomes
        // 0x030303). The colour is not scaled by alpha first: the pixels are straight, not
        // premultiplied.
        const TPixel blended =
            Raster::BlendOver(PixelRGB(d, d, d), (alpha << 24) | source * 0x010101u);
        ASSERT_EQ(blended, PixelRGB(e, e, e))
            << "alpha " << alpha << ", source " << source << ", dest " << dest;
      }
}

// The row kernels against BlendOver pixel by pixel: widths that end in the four-pixel body
// and in its tail; runs of one source pixel from 1 (each pixel a new one) to 13 (runs that
// are composed run by run, ending in four pixels that overlap the ones before); groups all
// opaque, all transparent over opaque and over not-yet-opaque pixels, and mixed; with and
// without columns outside the source (-1) at both ends.
TEST(StretchBlend, ComposesRowsAsBlendOverDoesPixelByPixel) {
  const TPixel sources[] = {0xFF102030, 0x00FFFFFF, 0x80FF8000, 0x01FFFFFF,
                            0xFEFFFFFF, 0x40102030, 0xFF000000, 0x00000000};
  const TPixel dests[] = {PixelRGB(10, 20, 30), 0x00204060, White, Black, 0x7F808080};
  for (size_t width : {0, 1, 3, 4, 5, 7, 8, 12, 15, 33, 100}) {
    for (int run : {1, 3, 4, 5, 8, 9, 13}) {
      for (int outside : {0, 2}) {
        std::vector<int32_t> columns(width);
        for (size_t i = 0; i < width; ++i) {
          const bool out = i < size_t(outside) || i + outside >= width;
          columns[i] = out ? -1 : int32_t(i / run % std::size(sources));
        }
        std::vector<TPixel> dest(width), expected(width);
        for (size_t i = 0; i < width; ++i) {
          dest[i] = dests[(i * 7 / 4 + run) % std::size(dests)];
          expected[i] = columns[i] < 0 ? dest[i] : Raster::BlendOver(dest[i], sources[columns[i]]);
        }
        std::vector<TPixel> byRow = dest;
        Raster::Detail::TBlendRow(columns).Blend(byRow.data(), sources);
        EXPECT_EQ(byRow, expected)
            << "width " << width << ", runs of " << run << ", outside " << outside;
        if (outside == 0) {
          Raster::Detail::BlendColumns(dest.data(), sources, columns.data(), width);
          EXPECT_EQ(dest, expected) << "four at a time: width " << width << ", runs of " << run;
        }
      }
    }
  }
}

// With an opaque source, composing and copying must touch the same pixels with the same
// source pixels, whatever the scale, mirroring and clipping.
TEST(StretchBlend, OpaqueSourcesLookExactlyAsCopied) {
  const TSurface source =
      SurfaceFromPicture({"RGBWK", "KRGBW", "WKRGB", "BWKRG"}, Palette);  // 5 x 4
  // Reversed edges ask for mirroring, as in Rect(12, 9, 1, 2). The huge box is 2^32 - 1 pixels
  // wide and high, more than an int holds.
  const struct {
    const char* Name;
    TRect Dest;
    TRect Clip;
  } cases[] = {
      {"same size", Rect(2, 1, 7, 5), Everything},
      {"enlarged", Rect(0, 0, 13, 11), Everything},
      {"shrunk", Rect(1, 1, 4, 3), Everything},
      {"mirrored both ways", Rect(12, 9, 1, 2), Everything},
      {"partly off the surface", Rect(-7, -3, 9, 8), Everything},
      {"clipped", Rect(0, 0, 14, 12), Rect(3, 2, 9, 7)},
      {"huge, mostly outside", Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Everything},
      {"empty", Rect(4, 4, 4, 9), Everything},
  };
  for (const auto& c : cases) {
    // Both surfaces start with the same fill, so a pixel touched by only one of the two calls
    // shows up as a difference.
    TSurface copied(14, 12, Back), blended(14, 12, Back);
    Raster::StretchCopy(copied, c.Clip, c.Dest, source);
    Raster::StretchBlend(blended, c.Clip, c.Dest, source);
    EXPECT_TRUE(SurfacesEqual(copied, blended, std::string("blend-as-copy-") + c.Name));
  }
}

TEST(StretchBlend, ComposesEnlargedPixelsOverWhatIsThere) {
  TSurface source(2, 2);
  source.At(0, 0) = Clear;
  source.At(1, 0) = Blue;
  source.At(0, 1) = HalfRed;
  source.At(1, 1) = 0x00FFFFFF;  // invisible however bright
  TSurface surface = SurfaceFromPicture({"KKKKK", "KKKKK", "WWWWW", "WWWWW", "GGGGG"}, Palette);
  // Each source pixel covers 2 x 2 surface pixels; column 4 and row 4 lie outside the box and must
  // keep their colour.
  Raster::StretchBlend(surface, Everything, Rect(0, 0, 4, 4), source);
  // Alpha 128 over white leaves red at 255 and brings green and blue to 255 * 127 / 255 = 127.
  const TPixel redOverWhite = PixelRGB(255, 127, 127);
  const std::vector<TPixel> expected = {
      Black,        Black,        Blue,  Blue,  Black,   // row 0: source row 0
      Black,        Black,        Blue,  Blue,  Black,   // row 1
      redOverWhite, redOverWhite, White, White, White,   // rows 2 and 3: source row 1
      redOverWhite, redOverWhite, White, White, White,   //
      Green,        Green,        Green, Green, Green};  // below the picture
  TSurface want(5, 5);
  std::copy(expected.begin(), expected.end(), want.Data());
  EXPECT_TRUE(SurfacesEqual(want, surface, "blend-enlarged"));
}

TEST(StretchBlend, ReadsTheWholeSourceBeforeWritingWhenDrawingOntoItself) {
  TSurface surface = SurfaceFromPicture({"RG..", "BW..", "....", "...."}, Palette);
  Raster::StretchBlend(surface, Everything, Rect(0, 0, 4, 4), surface);
  // The reference reads from a separate surface built from the same picture, so none of its writes
  // can reach a pixel that is still to be read.
  TSurface expected(4, 4);
  Raster::StretchCopy(expected, Everything, Rect(0, 0, 4, 4),
                      SurfaceFromPicture({"RG..", "BW..", "....", "...."}, Palette));
  EXPECT_TRUE(SurfacesEqual(expected, surface, "blend-onto-itself"));
}

}  // namespace
