// Natural sizes, shapes, brushes, bitmaps, clipping, saved states and text.
#include <gtest/gtest.h>

#include "graphics/FontEngine.h"
#include "graphics/MetafileCases.h"
#include "objects/Exception.h"

namespace {

// Each test builds a small metafile in memory, plays it onto a surface and compares the pixels
// with a picture spelled out in letters, or with a surface drawn directly through the rasteriser
// or a font face. EMF payloads are lists of 32-bit words and WMF payloads lists of 16-bit ones, so
// the helpers turn bitmaps, font names and strings into words and work out the byte offsets that
// the records carry. Order matters in the chains: an object is created in a slot before it is
// selected, and clips, modes and colours come before the figure they are to affect.
constexpr uint32_t EmfPolygon = 3, EmfSetBkMode = 18, EmfSetBkColor = 25, EmfSetTextAlign = 22;
constexpr uint32_t EmfIntersectClip = 30, EmfExcludeClip = 29, EmfSaveDc = 33, EmfRestoreDc = 34,
                   EmfExtSelectClipRgn = 75, EmfBitBlt = 76, EmfStretchDiBits = 81,
                   EmfCreateDibPatternBrush = 94, EmfExtTextOutW = 84, EmfCreateFont = 82,
                   EmfSetPixel = 15, EmfPie = 47, EmfRoundRect = 44;
constexpr uint32_t SrcCopy = 0x00CC0020, SrcInvert = 0x00660046, PatCopy = 0x00F00021;

// Packs bytes low byte first and fills the last word with zeros, so {1, 2, 3, 4, 5} becomes
// 0x04030201, 0x00000005. Shifting instead of copying memory keeps the result the same on any host
// byte order.
std::vector<uint32_t> Words(const std::vector<uint8_t>& Bytes) {
  std::vector<uint32_t> words((Bytes.size() + 3) / 4, 0);
  for (size_t i = 0; i < Bytes.size(); ++i) words[i / 4] |= uint32_t(Bytes[i]) << (8 * (i % 4));
  return words;
}

// A 2x2 24-bit DIB: red and green on top, blue and white below; Height -2 stores it top down.
std::vector<uint8_t> Dib2x2(int32_t Height = 2) {
  // Pixels are stored blue, green, red, so {0, 0, 255} is red and {255, 0, 0} is blue.
  std::vector<uint8_t> top = {0, 0, 255, 0, 255, 0}, bottom = {255, 0, 0, 255, 255, 255};
  TBmpLayout layout;
  layout.Width = 2;
  layout.Height = Height;
  // Rows go in by storage order: a positive height means the bottom row comes first. DIB rows end
  // on a multiple of four bytes, so these 6-byte rows need padding.
  layout.Pixels = Height > 0 ? PadRows({bottom, top}) : PadRows({top, bottom});
  return MakeDib(layout);
}

// EMR_STRETCHDIBITS: the source rectangle of Dib (y from the bottom for bottom-up bitmaps)
// onto the destination rectangle.
std::vector<uint32_t> StretchDiBits(const std::vector<uint8_t>& Dib, TRect Source, TRect Dest,
                                    uint32_t Rop = SrcCopy) {
  // What follows the 40-byte header is taken to be pixels, which holds for 24-bit bitmaps without
  // a colour table.
  const uint32_t bits = uint32_t(Dib.size() - 40);
  // The four zeros are the record's bounds; the destination size is not here but at the end of the
  // fixed part.
  std::vector<uint32_t> values = TEmfWriter::Ints(
      {0, 0, 0, 0, Dest.Left, Dest.Top, Source.Left, Source.Top, Source.Width(), Source.Height()});
  // Offsets count from the start of the record: 8 bytes of type and size plus 18 words make 80,
  // where the header starts, and 40 more give 120 for the pixels. A negative destination size
  // keeps its bits through the cast, which is how a mirrored blit is written.
  values.insert(values.end(),
                {80, 40, 120, bits, 0, Rop, uint32_t(Dest.Width()), uint32_t(Dest.Height())});
  for (uint32_t w : Words(Dib)) values.push_back(w);
  return values;
}

TEST(Metafile, NaturalSizeFollowsTheHeaderAtTheScreenDensity) {
  struct TSizeCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    int Width, Height;  // at 96 pixels per inch
    int WidthAt192, HeightAt192;
  };
  // Each picture is worked out from its own unit: 1440 twips are an inch, so 96 pixels; (676 -
  // 100) / 576 is an inch as well; an EMF frame counts hundredths of a millimetre, so 2540 is an
  // inch and 5080 two. A plain WMF has no physical size, and its window units count as pixels at
  // 96 per inch, hence 300 becomes 600 at 192.
  const TSizeCase cases[] = {
      {"placeable, twips", TWmfWriter().Placeable(0, 0, 1440, 720).Bytes(), 96, 48, 192, 96},
      {"placeable, other units", TWmfWriter().Placeable(100, 0, 676, 288, 576).Bytes(), 96, 48, 192,
       96},
      {"emf frame", TEmfWriter().Frame(0, 0, 2540, 5080).Bytes(), 96, 192, 192, 384},
      {"plain wmf window", TWmfWriter().WindowOrg(-5, 0).WindowExt(300, 200).Bytes(), 300, 200, 600,
       400},
  };
  for (const TSizeCase& c : cases) {
    TMetafile picture;
    picture.LoadFromBytes(c.Bytes);
    EXPECT_EQ(picture.Width(), c.Width) << c.Name;
    EXPECT_EQ(picture.Height(), c.Height) << c.Name;
    // The density is static, and the picture already loaded must follow it, so the size cannot be
    // fixed at loading.
    TMetafile::SetPixelsPerInch(192);
    EXPECT_EQ(picture.Width(), c.WidthAt192) << c.Name;
    EXPECT_EQ(picture.Height(), c.HeightAt192) << c.Name;
    // Puts the shared density back for the next case and for other tests. The checks above are
    // EXPECT, which carry on after a mismatch, so a wrong size does not skip this line.
    TMetafile::SetPixelsPerInch(96);
  }
  EXPECT_TRUE(TMetafile().Empty());
}

TEST(Metafile, KeepsItsPictureWhenLoadingFails) {
  TMetafile picture;
  picture.LoadFromBytes(TEmfWriter().Frame(0, 0, 2540, 2540).Bytes());
  // The spoiled signature makes the second load throw; the checks after it show that the first
  // picture, an inch wide and so 96 pixels, is still in place.
  EXPECT_THROW(picture.LoadFromBytes(TEmfWriter().Signature(0).Bytes()), EInvalidGraphic);
  EXPECT_TRUE(picture.Enhanced());
  EXPECT_EQ(picture.Width(), 96);
}

TEST(MetafileShapes, DrawsRectanglesEllipsesAndArcsAsThePlatformDoes) {
  // One letter stands for one pixel, with '.' for the untouched background. Right and bottom edges
  // are exclusive: Rectangle(1, 1, 5, 4) covers columns 1 to 4 and rows 1 to 3. The inside-frame
  // pen, 2 wide, stays within the 6x6 box rather than straddling its edge, leaving a 2x2 white
  // middle.
  CheckPictures({
      MetafileCase("rectangle", EmfOfSize(6, 5).Rectangle(1, 1, 5, 4).Bytes(),
                   {"......", ".KKKK.", ".KWWK.", ".KKKK.", "......"}),
      MetafileCase("hollow", EmfOfSize(6, 4).Select(StockNullBrush).Rectangle(1, 0, 5, 3).Bytes(),
                   {".KKKK.", ".K..K.", ".KKKK.", "......"}),
      MetafileCase("inside frame",
                   EmfOfSize(6, 6).Pen(1, 6, 2, RefRed).Select(1).Rectangle(0, 0, 6, 6).Bytes(),
                   {"RRRRRR", "RRRRRR", "RRWWRR", "RRWWRR", "RRRRRR", "RRRRRR"}),
      MetafileCase("pie, counter-clockwise from the right to the top",
                   EmfOfSize(9, 9)
                       .Select(StockNullPen)
                       .Brush(1, 0, RefRed)
                       .Select(1)
                       .Record(EmfPie, TEmfWriter::Ints({0, 0, 9, 9, 9, 4, 4, 0}))
                       .Bytes(),
                   {".........", "....RRR..", "....RRRR.", "....RRRR.", ".........", ".........",
                    ".........", ".........", "........."}),
  });
  // The ellipse is the rasteriser's own.
  TSurface expected(9, 7, Back), actual(9, 7, Back);
  Raster::Ellipse(expected, Everything, Rect(1, 0, 8, 6), Style(1));
  // Both surfaces start from the same background, so the comparison also catches pixels drawn
  // outside the ellipse.
  PlayMetafile(EmfOfSize(9, 7).Ellipse(1, 0, 8, 6).Bytes(), actual, actual.BoundsRect());
  EXPECT_TRUE(SurfacesEqual(expected, actual, "ellipse")) << PictureOf(actual, Palette);
}

TEST(MetafileShapes, RoundsTheCornersOfRoundRectangles) {
  TSurface s(12, 10, Back);
  PlayMetafile(
      EmfOfSize(12, 10).Record(EmfRoundRect, TEmfWriter::Ints({0, 0, 12, 10, 6, 6})).Bytes(), s,
      s.BoundsRect());
  // The corner ellipses are 6 across, so they take about 3 pixels at each end of an edge. The
  // corner pixels must stay background, while (6, 0), (0, 5) and (11, 5) lie on the straight parts
  // of the outline and (6, 5) in the filled middle.
  EXPECT_EQ(s.At(0, 0), Back) << PictureOf(s, Palette);
  EXPECT_EQ(s.At(11, 9), Back);
  EXPECT_EQ(s.At(6, 0), Black);
  EXPECT_EQ(s.At(0, 5), Black);
  EXPECT_EQ(s.At(11, 5), Black);
  EXPECT_EQ(s.At(6, 5), White);
}

TEST(MetafileBrushes, HatchesAndTilesFromTheSurfaceOrigin) {
  // The background colour is set in both modes, so a transparent hatch that wrongly filled its
  // gaps would show blue. The null pen keeps an outline from covering the hatch lines at the
  // edges.
  auto hatched = [](uint32_t Hatch, bool Opaque) {
    return EmfOfSize(10, 3)
        .Select(StockNullPen)
        .Brush(1, 2, RefRed, Hatch)
        .Select(1)
        .Mode(EmfSetBkMode, Opaque ? 2 : 1)
        .Record(EmfSetBkColor, {RefBlue})
        .Poly(EmfPolygon, {0, 0, 10, 0, 10, 3, 0, 3})
        .Bytes();
  };
  const std::vector<uint8_t> dib = Dib2x2();
  // Slot, colour usage, then offset and size of the header and of the pixels. The fixed part is 8
  // + 6 * 4 = 32 bytes, so the header starts at 32 and the pixels at 32 + 40 = 72.
  std::vector<uint32_t> pattern = {1, 0, 32, 40, 72, uint32_t(dib.size() - 40)};
  for (uint32_t w : Words(dib)) pattern.push_back(w);
  // Hatches repeat every 8 pixels from column 0, so lines fall on columns 0 and 8, and the
  // diagonal moves one column right per row. In the old monochrome pattern set bits come out
  // white: 0xAA is 10101010, giving WKWK, and 0x55 the reverse. The 2x2 colour pattern repeats
  // across 5 pixels as RGRGR, cut off in the middle of a tile.
  CheckPictures({
      MetafileCase("cross, transparent", hatched(4, false),
                   {"RRRRRRRRRR", "R.......R.", "R.......R."}),
      MetafileCase("vertical, opaque", hatched(1, true),
                   {"RBBBBBBBRB", "RBBBBBBBRB", "RBBBBBBBRB"}),
      MetafileCase("diagonal", hatched(2, false), {"R.......R.", ".R.......R", "..R......."}),
      MetafileCase(
          "monochrome pattern of an old metafile",
          TWmfWriter()
              .Placeable(0, 0, 4, 2)
              .Objects(2)
              .Record(0x01F9, {0, 8, 2, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0x55})
              .Select(0)
              .Pen(5, 0, 0)
              .Select(1)
              .Polygon({0, 0, 4, 0, 4, 2, 0, 2})
              .Bytes(),
          {"WKWK", "KWKW"}),
      MetafileCase("pattern",
                   EmfOfSize(5, 3)
                       .Select(StockNullPen)
                       .Record(EmfCreateDibPatternBrush, pattern)
                       .Select(1)
                       .Poly(EmfPolygon, {0, 0, 5, 0, 5, 3, 0, 3})
                       .Bytes(),
                   {"RGRGR", "BWBWB", "RGRGR"}),
  });
}

TEST(MetafileBitmaps, StretchesEmbeddedBitmapsOntoTheDestination) {
  const std::vector<uint8_t> bottomUp = Dib2x2(), topDown = Dib2x2(-2);
  // Source row 1 of the bottom-up bitmap is its top row, RG, while in the top-down one it is the
  // second stored row, BW. The mirrored case starts at x = 2 with width -2, so it still fills
  // columns 0 and 1 but swaps them. The pattern copy has zero bitmap offsets and sizes; 0x3F800000
  // is 1.0f, making its source transform the identity.
  CheckPictures({
      MetafileCase(
          "doubled",
          EmfOfSize(4, 4)
              .Record(EmfStretchDiBits, StretchDiBits(bottomUp, Rect(0, 0, 2, 2), Rect(0, 0, 4, 4)))
              .Bytes(),
          {"RRGG", "RRGG", "BBWW", "BBWW"}),
      MetafileCase(
          "source row counted from the bottom",
          EmfOfSize(2, 1)
              .Record(EmfStretchDiBits, StretchDiBits(bottomUp, Rect(0, 1, 2, 2), Rect(0, 0, 2, 1)))
              .Bytes(),
          {"RG"}),
      MetafileCase(
          "top-down source row",
          EmfOfSize(2, 1)
              .Record(EmfStretchDiBits, StretchDiBits(topDown, Rect(0, 1, 2, 2), Rect(0, 0, 2, 1)))
              .Bytes(),
          {"BW"}),
      MetafileCase(
          "mirrored by a negative width",
          EmfOfSize(2, 2)
              .Record(EmfStretchDiBits, StretchDiBits(bottomUp, Rect(0, 0, 2, 2), Rect(2, 0, 0, 2)))
              .Bytes(),
          {"GR", "WB"}),
      MetafileCase(
          "pattern copy without a bitmap",
          EmfOfSize(4, 2)
              .Brush(1, 0, RefGreen)
              .Select(1)
              .Record(EmfBitBlt,
                      TEmfWriter::Ints({0, 0, 0,          0, 1, 0,          2, 2, int(PatCopy),
                                        0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0,
                                        0, 0, 0,          0, 0}))
              .Bytes(),
          {".GG.", ".GG."}),
  });
  TSurface inverted(1, 1, Back);
  PlayMetafile(EmfOfSize(1, 1)
                   .Record(EmfStretchDiBits,
                           StretchDiBits(bottomUp, Rect(0, 1, 1, 2), Rect(0, 0, 1, 1), SrcInvert))
                   .Bytes(),
               inverted, inverted.BoundsRect());
  // The source pixel is the red top-left one. XOR with the background of 240 changes just the red
  // channel, to 240 ^ 255 = 15; green and blue are XORed with 0.
  EXPECT_EQ(inverted.At(0, 0), PixelRGB(240 ^ 255, 240, 240));
  // The same bitmap through the WMF record draws the same.
  std::vector<int> wmf = {int(SrcCopy & 0xFFFF), int(SrcCopy >> 16), 0, 2, 2, 0, 0, 4, 4, 0, 0};
  // WMF parameters are 16-bit, so each word is split low half first. The fixed part runs in
  // reverse of the EMF order: raster operation, usage, then source and destination as height,
  // width, y, x.
  for (uint32_t w : Words(bottomUp)) wmf.push_back(int(w & 0xFFFF)), wmf.push_back(int(w >> 16));
  // Blits from a device context count rows from the top whatever order the bitmap's are in.
  std::vector<int> blit = {int(SrcCopy & 0xFFFF), int(SrcCopy >> 16), 1, 1, 0, 0, 2, 2, 0, 0};
  // This record has no usage word, so it is one value shorter than the one above. Its source is
  // one pixel at row 0, column 0.
  for (uint32_t w : Words(bottomUp)) blit.push_back(int(w & 0xFFFF)), blit.push_back(int(w >> 16));
  TSurface corner(2, 2, Back);
  PlayMetafile(TWmfWriter().Placeable(0, 0, 2, 2).Record(0x0B41, blit).Bytes(), corner,
               corner.BoundsRect());
  // Red is the top-left pixel; had row 0 been counted from the bottom, the result would be blue.
  EXPECT_EQ(PictureOf(corner, Palette), "RR\nRR\n");
  TSurface fromWmf(4, 4, Back);
  PlayMetafile(TWmfWriter().Placeable(0, 0, 4, 4).Record(0x0F43, wmf).Bytes(), fromWmf,
               fromWmf.BoundsRect());
  EXPECT_EQ(PictureOf(fromWmf, Palette), "RRGG\nRRGG\nBBWW\nBBWW\n");
}

// Common start of the clipping cases: a red brush and no pen, so that every pixel drawn is red and
// the picture shows the clip alone. The named variable is needed because the writer's calls change
// it in place before it is returned.
TEmfWriter RedFill6x4() {
  TEmfWriter emf = EmfOfSize(6, 4);
  emf.Brush(1, 0, RefRed).Select(1).Select(StockNullPen);
  return emf;
}

TEST(MetafileClip, ClipsToRectanglesAndRegionsAndRestoresThem) {
  // Appends a polygon over the whole 6x4 surface after the records passed in, so the clip is in
  // force by the time it is filled.
  auto fill = [](TEmfWriter Emf) { return Emf.Poly(EmfPolygon, {0, 0, 6, 0, 6, 4, 0, 4}).Bytes(); };
  // The region's data is 64 bytes, a 32-byte header and two rectangles of 16; mode 5 replaces the
  // clip. Records 59 and 60 open and close a path and 67 intersects the clip with it. A rectangle
  // in a path stops one unit short of its right and bottom, so (2, 1, 5, 4) clips to columns 2 and
  // 3, rows 1 and 2. Restoring -1 goes back to the latest saved state, which had no clip.
  CheckPictures({
      MetafileCase("intersect",
                   fill(RedFill6x4().Record(EmfIntersectClip, TEmfWriter::Ints({1, 1, 4, 3}))),
                   {"......", ".RRR..", ".RRR..", "......"}),
      // The fill is handed a clip of one rectangle whole, whether the figure meets it or not.
      MetafileCase("a figure wholly outside the rectangle",
                   RedFill6x4()
                       .Record(EmfIntersectClip, TEmfWriter::Ints({0, 0, 3, 4}))
                       .Poly(EmfPolygon, {4, 0, 6, 0, 6, 4, 4, 4})
                       .Bytes(),
                   {"......", "......", "......", "......"}),
      MetafileCase("a figure across the rectangle's edge",
                   RedFill6x4()
                       .Record(EmfIntersectClip, TEmfWriter::Ints({0, 0, 3, 4}))
                       .Poly(EmfPolygon, {2, 1, 6, 1, 6, 3, 2, 3})
                       .Bytes(),
                   {"......", "..R...", "..R...", "......"}),
      MetafileCase("exclude",
                   fill(RedFill6x4().Record(EmfExcludeClip, TEmfWriter::Ints({1, 1, 5, 3}))),
                   {"RRRRRR", "R....R", "R....R", "RRRRRR"}),
      MetafileCase("region of two rectangles",
                   fill(RedFill6x4().Record(EmfExtSelectClipRgn, {64, 5, 32, 1, 2, 32, 0, 0, 6, 4,
                                                                  0, 0, 2, 1, 4, 2, 6, 4})),
                   {"RR....", "......", "....RR", "....RR"}),
      MetafileCase(
          "a rectangular path",
          fill(RedFill6x4().Record(59, {}).Rectangle(2, 1, 5, 4).Record(60, {}).Record(67, {1})),
          {"......", "..RR..", "..RR..", "......"}),
      MetafileCase("restored with the saved state",
                   fill(RedFill6x4()
                            .Record(EmfSaveDc, {})
                            .Record(EmfIntersectClip, TEmfWriter::Ints({1, 1, 4, 3}))
                            .Record(EmfRestoreDc, TEmfWriter::Ints({-1}))),
                   {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}),
  });
}

TEST(MetafileState, RestoresObjectsAndSetsPixels) {
  // The state is saved with the red brush selected and blue is selected afterwards, so without the
  // restore the polygon would come out as BB. The polygon's right edge at 2 is exclusive, leaving
  // column 2 untouched.
  CheckPictures({MetafileCase("brush restored, pixels set",
                              EmfOfSize(4, 2)
                                  .Select(StockNullPen)
                                  .Brush(1, 0, RefRed)
                                  .Brush(2, 0, RefBlue)
                                  .Select(1)
                                  .Record(EmfSaveDc, {})
                                  .Select(2)
                                  .Record(EmfRestoreDc, TEmfWriter::Ints({-1}))
                                  .Poly(EmfPolygon, {0, 0, 2, 0, 2, 2, 0, 2})
                                  .Record(EmfSetPixel, {3, 1, RefGreen})
                                  .Bytes(),
                              {"RR..", "RR.G"})});
}

// EMR_EXTCREATEFONTINDIRECTW for Face at Height (logical units).
std::vector<uint32_t> FontRecord(uint32_t Slot, int32_t Height, const char* Face) {
  // A negative height asks for the character height rather than that of the whole cell. 400 is
  // normal weight, and the last two words hold the style, character set and precision bytes, all
  // zero.
  std::vector<uint32_t> values = {Slot, uint32_t(Height), 0, 0, 0, 400, 0, 0};
  // The face name is a fixed field of 32 UTF-16 units, so Face may have at most 31 characters if
  // the closing zero is to remain. Writing every other byte leaves the high halves zero, which
  // suits plain ASCII names.
  std::vector<uint8_t> name(64, 0);
  for (size_t i = 0; Face[i]; ++i) name[2 * i] = uint8_t(Face[i]);
  for (uint32_t w : Words(name)) values.push_back(w);
  return values;
}

// EMR_EXTTEXTOUTW of Text (UTF-16) at X, Y with Options and, if given, advances.
std::vector<uint32_t> TextRecord(int X, int Y, std::u16string Text, uint32_t Options = 0,
                                 TRect R = {}, std::vector<int> Advances = {}) {
  const uint32_t count = uint32_t(Text.size());
  // The text follows 8 bytes of type and size and 17 words: 8 + 68 = 76. Advances start at the
  // next multiple of four after it, matching the padding of Words: three characters take 6 bytes,
  // so the advances are at 76 + 8 = 84. Offset 0 means that no advances are given.
  const uint32_t stringOffset = 76,
                 advanceOffset = Advances.empty() ? 0 : 76 + (count * 2 + 3) / 4 * 4;
  std::vector<uint32_t> values = TEmfWriter::Ints({0, 0, 0, 0, 1, 0, 0, X, Y});
  values.insert(values.end(), {count, stringOffset, Options, uint32_t(R.Left), uint32_t(R.Top),
                               uint32_t(R.Right), uint32_t(R.Bottom), advanceOffset});
  std::vector<uint8_t> text;
  // Low byte first, as UTF-16LE needs; the euro sign U+20AC becomes AC 20.
  for (char16_t c : Text) text.push_back(uint8_t(c)), text.push_back(uint8_t(c >> 8));
  for (uint32_t w : Words(text)) values.push_back(w);
  for (int a : Advances) values.push_back(uint32_t(a));
  return values;
}

TEST(MetafileText, DrawsEightBitTextOfOldMetafiles) {
  auto face = TFontFace::Get(TFontRequest{"Times New Roman", -20});
  TSurface expected(40, 24, Back), actual(40, 24, Back);
  face->DrawText(expected, expected.BoundsRect(), 3, 2, "Ab\xE9", Black);
  // The font record packs two characters of the face name to a word, low byte first, and the zero
  // high byte after 'n' ends it. The text record gives the length, the string padded to whole
  // words, then y before x, so 2, 3 is the point (3, 2) that the direct drawing uses.
  PlayMetafile(TWmfWriter()
                   .Placeable(0, 0, 40, 24)
                   .Objects(1)
                   .Record(0x02FB, {-20, 0, 0, 0, 400, 0, 0, 0, 0, 'T' | 'i' << 8, 'm' | 'e' << 8,
                                    's' | ' ' << 8, 'N' | 'e' << 8, 'w' | ' ' << 8, 'R' | 'o' << 8,
                                    'm' | 'a' << 8, 'n'})
                   .Select(0)
                   .Record(0x0102, {1})
                   .Record(0x0521, {3, 'A' | 'b' << 8, 0xE9, 2, 3})
                   .Bytes(),
               actual, actual.BoundsRect());
  EXPECT_TRUE(SurfacesEqual(expected, actual, "wmf text"));
}

TEST(MetafileText, DrawsThroughTheLibrarysFonts) {
  auto face = TFontFace::Get(TFontRequest{"Arial", -16});
  // The background colour is always blue but shows just where a case asks for it, by background
  // mode 2 or by the opaque option on the text record. The defaults are top-left alignment and a
  // transparent background.
  auto emf = [](std::vector<uint32_t> Text, uint32_t Align = 0, uint32_t BkMode = 1) {
    return EmfOfSize(40, 24)
        .Record(EmfCreateFont, FontRecord(1, -16, "Arial"))
        .Select(1)
        .Mode(EmfSetBkMode, BkMode)
        .Record(EmfSetBkColor, {RefBlue})
        .Mode(EmfSetTextAlign, Align)
        .Record(EmfExtTextOutW, Text)
        .Bytes();
  };
  struct TTextCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::function<void(TSurface&)> Expected;
  };
  const TRect all = Rect(0, 0, 40, 24);
  const TTextCase cases[] = {
      {"top left", emf(TextRecord(2, 3, u"Hi")),
       [&](TSurface& S) { face->DrawText(S, all, 2, 3, "Hi", Black); }},
      {"baseline, right aligned", emf(TextRecord(30, 20, u"Hi"), 24 | 2),
       [&](TSurface& S) {
         // Alignment 24 | 2 makes the point the right end of the baseline, so the top-left corner
         // that DrawText takes is found by going back the text's width and up its ascent.
         face->DrawText(S, all, 30 - face->TextWidth("Hi"), 20 - face->Ascent(), "Hi", Black);
       }},
      {"own advances", emf(TextRecord(2, 3, u"Hi", 0, {}, {15, 5})),
       [&](TSurface& S) {
         // The first advance replaces the width of H, putting i at 2 + 15 = 17. The last advance,
         // 5, moves nothing that is drawn.
         face->DrawText(S, all, 2, 3, "H", Black);
         face->DrawText(S, all, 17, 3, "i", Black);
       }},
      {"code page", emf(TextRecord(2, 3, u"\u00e9\u20ac")),
       [&](TSurface& S) { face->DrawText(S, all, 2, 3, "\xE9\x80", Black); }},
      {"opaque background", emf(TextRecord(2, 3, u"Hi"), 0, 2),
       [&](TSurface& S) {
         // The opaque background covers the text's own cell, its width by the font's height, and
         // has to be filled before the letters or it would hide them.
         Raster::FillRect(S, all, Rect(2, 3, 2 + face->TextWidth("Hi"), 3 + face->TextHeight()),
                          Blue);
         face->DrawText(S, all, 2, 3, "Hi", Black);
       }},
      {"opaque rectangle without text", emf(TextRecord(0, 0, u"", 2, Rect(5, 5, 9, 8))),
       [&](TSurface& S) { Raster::FillRect(S, all, Rect(5, 5, 9, 8), Blue); }},
      {"clipped to its rectangle", emf(TextRecord(2, 3, u"Hi", 4, Rect(0, 0, 8, 24))),
       [&](TSurface& S) { face->DrawText(S, Rect(0, 0, 8, 24), 2, 3, "Hi", Black); }},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // New surfaces for each case, so nothing drawn by one can hide a fault in the next.
    TSurface expected(40, 24, Back), actual(40, 24, Back);
    c.Expected(expected);
    PlayMetafile(c.Bytes, actual, actual.BoundsRect());
    EXPECT_TRUE(SurfacesEqual(expected, actual, c.Name));
  }
}

}  // namespace
