#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "imaging/BmpReader.h"
#include "imaging/BmpTestWriter.h"
#include "objects/Exception.h"
#include "support/LibraryError.h"
#include "support/PixelCompare.h"

namespace {

constexpr TPixel Red = PixelRGB(255, 0, 0);
constexpr TPixel Green = PixelRGB(0, 255, 0);
constexpr TPixel Blue = PixelRGB(0, 0, 255);
constexpr TPixel White = PixelRGB(255, 255, 255);
constexpr TPixel Black = PixelRGB(0, 0, 0);
// Entries are 0xRRGGBB, so indices 0 to 3 stand for black, red, green and blue throughout the
// cases.
const std::vector<uint32_t> FourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// Only indices 0 to 3 and 15 have a colour of their own; the byte 0x2F therefore reads as green,
// then white.
const std::vector<uint32_t> SixteenColours = {
    0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF};

// One valid bitmap and the picture it must give. The name doubles as the test name.
struct TFormatCase {
  const char* Name;
  TBmpLayout Layout;
  std::vector<TPixel> Expected;  // top row first, rows of Layout.Width; none for an empty picture
};

// Layout is taken by value, so the caller's layout stays as it was and one base can serve several
// cases.
TBmpLayout WithOffset(TBmpLayout Layout, uint32_t Offset) {
  Layout.PixelOffset = Offset;
  return Layout;
}

// Layouts that need more than one changed field are built first; the others are written in place
// in the table.
std::vector<TFormatCase> FormatCases() {
  // The last four bytes are the real row: blue 0, green 0, red 255 and one byte of padding.
  // Reading from the end of the header would give 0xEEEEEE instead.
  TBmpLayout gap = Layout(1, 1, 24, {0xEE, 0xEE, 0xEE, 0xEE, 0x00, 0x00, 0xFF, 0x00});
  gap.PixelOffset = 14 + 40 + 4;  // four junk bytes between the header and the pixels
  // Index 1 is white; 7 and 255 have no entry and must come out black rather than read beyond the
  // table.
  TBmpLayout clrUsed = Layout(3, 1, 8, PadRows({{1, 7, 255}}), {0x000000, 0xFFFFFF});
  clrUsed.ColorsUsed = 2;  // indices 7 and 255 lie beyond the table
  // The header claims 256 colours, but the pixels start after four of them.
  TBmpLayout shortTable = Layout(2, 1, 8, PadRows({{3, 5}}), FourColours);
  // At 8 bits a count of 0 stands for the full 256 entries. The table has to stop where the pixels
  // begin, so index 3 is blue and index 5, without an entry, is black.
  shortTable.ColorsUsed = 0;
  // Offsets that leave the table out of the count, while the file holds all of it.
  TBmpLayout offsetAtTable = WithOffset(Layout(2, 1, 8, PadRows({{3, 1}}), FourColours), 14 + 40);
  // This offset points at the third table entry. All four entries must still be read and the
  // pixels taken from behind them, giving blue and red for indices 3 and 1.
  TBmpLayout offsetInTable = WithOffset(offsetAtTable, 14 + 40 + 8);
  // The 12-byte header has table entries of three bytes, so this offset lies after the first of
  // two. Byte 0x40 holds the bits 0 and 1 for the two pixels, which select red and blue.
  TBmpLayout coreOffsetInTable =
      WithOffset(With(Layout(2, 1, 1, PadRows({{0x40}}), {0xFF0000, 0x0000FF}), 12), 14 + 12 + 3);
  coreOffsetInTable.ColorsUsed = 0;
  const std::vector<uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
  const std::vector<uint32_t> masks10Bit = {0x3FF00000, 0x000FFC00, 0x000003FF};
  // Rows are stored bottom first unless the height is negative: Depth8 stores {3, 2} and then {1,
  // 0}, so red and black form the top row. Fields narrower than 8 bits are scaled to 0..255 and
  // rounded: 16 of 31 gives 131.6, so 132, and 32 of 63 gives 129.5, so 130. The V5 case names an
  // alpha mask and holds alpha 0x80, yet the result must be opaque.
  return {
      // 1 bpp: 9 pixels, leftmost in the high bit, rows stored bottom first.
      {"Depth1",
       Layout(9, 2, 1, PadRows({{0xA5, 0x80}, {0x00, 0x00}}), {0xFF0000, 0x0000FF}),
       {Red, Red, Red, Red, Red, Red, Red, Red, Red,  //
        Blue, Red, Blue, Red, Red, Blue, Red, Blue, Blue}},
      // 2 bpp: four pixels a byte, leftmost in the high bits.
      {"Depth2",
       Layout(5, 1, 2, PadRows({{0x1B, 0x40}}), FourColours),
       {Black, Red, Green, Blue, Red}},
      {"Depth4", Layout(3, 1, 4, PadRows({{0x12, 0x30}}), FourColours), {Red, Green, Blue}},
      {"Depth8",
       Layout(2, 2, 8, PadRows({{3, 2}, {1, 0}}), FourColours),
       {Red, Black, Blue, Green}},
      {"Depth8IndexBeyondTable", clrUsed, {White, Black, Black}},
      {"Depth16Default555",
       Layout(4, 1, 16, PadRows({{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42}})),
       {Red, Green, Blue, PixelRGB(132, 132, 132)}},
      {"Depth16BitFields565",
       With(Layout(2, 1, 16, PadRows({{0x00, 0xF8, 0x00, 0x04}})), 40, 3, masks565),
       {Red, PixelRGB(0, 130, 0)}},
      {"Depth24",
       Layout(2, 1, 24, PadRows({{0x01, 0x02, 0x03, 0xFF, 0x00, 0x00}})),
       {PixelRGB(3, 2, 1), Blue}},
      {"Depth32IgnoresFourthByte",
       Layout(1, 1, 32, {0x10, 0x20, 0x30, 0x80}),
       {PixelRGB(0x30, 0x20, 0x10)}},
      // 10-bit fields keep their top 8 bits: 1023 -> 255, 512 -> 128, 3 -> 0.
      {"Depth32TenBitFields",
       With(Layout(1, 1, 32, {0x03, 0x00, 0xF8, 0x3F}), 40, 3, masks10Bit),
       {PixelRGB(255, 128, 0)}},
      {"TopDown", Layout(1, -2, 24, PadRows({{0, 0, 0xFF}, {0xFF, 0, 0}})), {Red, Blue}},
      {"CoreHeader", With(Layout(2, 1, 8, PadRows({{1, 3}}), FourColours), 12), {Red, Blue}},
      {"Os2ShortHeader",
       With(Layout(2, 1, 4, PadRows({{0x2F}}), SixteenColours), 16),
       {Green, White}},
      {"Os2FullHeader", With(Layout(1, 1, 24, PadRows({{0, 0xFF, 0}})), 64), {Green}},
      {"V3HeaderMasks",
       With(Layout(1, 1, 16, PadRows({{0x1F, 0x00}})), 56, 3, {0x001F, 0x03E0, 0x7C00, 0x8000}),
       {Red}},
      {"V3JunkAlphaMaskIgnored",
       With(Layout(1, 1, 16, PadRows({{0xE0, 0x03}})), 56, 3, {0x7C00, 0x03E0, 0x001F, 0xFFFF}),
       {Green}},
      {"V4HeaderMasks",
       With(Layout(1, 1, 16, PadRows({{0x00, 0xF8}})), 108, 3, {0x001F, 0x07E0, 0xF800, 0}),
       {Blue}},
      {"V5AlphaStaysOpaque",
       With(Layout(1, 1, 32, {0x80, 0x11, 0x22, 0x33}), 124, 3,
            {0xFF00, 0xFF0000, 0xFF000000, 0xFF}),
       {PixelRGB(0x11, 0x22, 0x33)}},
      {"PixelOffsetHonoured", gap, {Red}},
      {"PixelOffsetZeroMeansAfterPalette",
       WithOffset(Layout(1, 1, 8, PadRows({{2}}), FourColours), 0),
       {Green}},
      {"PixelOffsetInsideHeader",
       WithOffset(Layout(1, 1, 8, PadRows({{3}}), FourColours), 14 + 4),
       {Blue}},
      {"PixelOffsetInsidePalette", shortTable, {Blue, Black}},
      {"PixelOffsetAtTableStart", offsetAtTable, {Blue, Red}},
      {"PixelOffsetInsideWholeTable", offsetInTable, {Blue, Red}},
      {"CorePixelOffsetInsideWholeTable", coreOffsetInTable, {Red, Blue}},
      // The last row's padding holds no pixels; files that end without it are whole.
      {"LastRowPaddingMissing",
       Layout(1, 2, 24, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00}),
       {Blue, Red}},
      {"TopDownLastRowPaddingMissing",
       Layout(5, -2, 8, {1, 2, 3, 0, 0, 0, 0, 0, 3, 2, 1, 0, 0}, FourColours),
       {Red, Green, Blue, Black, Black, Blue, Green, Red, Black, Black}},
      {"PixelOffsetZeroSkipsTheMasks",
       WithOffset(With(Layout(1, 1, 16, PadRows({{0x1F, 0x00}})), 40, 3, masks565), 0),
       {Blue}},
      {"ZeroWidthIsEmpty", Layout(0, 5, 24, {}), {}},
      {"ZeroHeightIsEmpty", Layout(5, 0, 24, {}), {}},
  };
}

class BmpFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(BmpFormat, DecodesToExpectedPixels) {
  const TFormatCase& c = GetParam();
  // An empty expectation means a 0 x 0 surface and also avoids the division by width. The height
  // comes from the number of expected pixels because Layout.Height is negative for top-down
  // bitmaps.
  int width = c.Expected.empty() ? 0 : c.Layout.Width;
  int height = c.Expected.empty() ? 0 : int(c.Expected.size()) / width;
  const TBmpImage image = DecodeBmp(MakeBmp(c.Layout));
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(width, height, c.Expected), image.Pixels,
                            std::string("bmp-") + c.Name));
  // None of these formats leaves a pixel unset, so the flag must stay false even where an alpha
  // mask is present.
  EXPECT_FALSE(image.HasTransparentPixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpFormat, testing::ValuesIn(FormatCases()),
                         [](const testing::TestParamInfo<TFormatCase>& Info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and requires them to be unique, which is why the case names
                           // have no spaces.
                           return std::string(Info.param.Name);
                         });

// Run-length data: every palette index i is a colour of its own, so index 0 is told apart
// from black and from the transparent 0x00000000 of pixels no run sets.
constexpr uint32_t IndexColour(uint32_t Index) {
  // Index 0 gives 0x00FF40 and index 255 gives 0xFF0040. The constant blue part keeps every entry
  // away from black.
  return (Index << 16) | ((255 - Index) << 8) | 0x40;
}

std::vector<uint32_t> DistinctPalette(int Count) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < Count; ++i) palette.push_back(IndexColour(i));
  return palette;
}

// The value lies outside 0..255, so it can't be mistaken for an index. Indices are held in 16
// signed bits because 8 bits have no room for both -1 and 255.
constexpr int16_t U = -1;  // a pixel no run sets

// One run-length stream and the palette indices it must leave behind, compared as indices so that
// each case can be read against its bytes.
struct TRleCase {
  const char* Name;
  uint16_t BitCount;
  int Width;
  int Height;
  std::vector<uint8_t> Data;
  std::vector<int16_t> Indices;  // top row first; U where no run reaches
  // Cases that leave it out get 0; just one case sets it, to end the data early.
  uint32_t ImageSize = 0;
};

TBmpLayout RleLayout(uint16_t BitCount, int Width, int Height, std::vector<uint8_t> Data) {
  // Compression 1 is run-length data with 8-bit indices, 2 with 4-bit ones. The palette is full,
  // 256 or 16 entries, so whatever index a stream holds has a colour.
  return With(Layout(Width, Height, BitCount, std::move(Data), DistinctPalette(1 << BitCount)), 40,
              BitCount == 8 ? 1 : 2);
}

// A bitmap must state exactly one plane; this makes headers that break the rule.
TBmpLayout Planes(TBmpLayout Layout, uint16_t Count) {
  Layout.Planes = Count;
  return Layout;
}

// Input that must be refused, as finished bytes rather than a layout, because many cases cut or
// patch the file after it is built.
struct TErrorCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  bool IsReadError;  // EReadError "Stream read error", else EInvalidGraphic
};

std::vector<TErrorCase> ErrorCases() {
  // Two pixels take 6 bytes and are padded to 8, so the two rows fill 16 bytes.
  const std::vector<uint8_t> good = MakeBmp(Layout(2, 2, 24, std::vector<uint8_t>(16, 0)));
  const std::vector<uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
  // The stream has 4 bytes while the size below promises 6, so this counts as a file that ends
  // early and not as broken run-length data.
  TBmpLayout rleShort = With(Layout(2, 2, 8, {2, 1, 0, 0}, FourColours), 40, 1);
  rleShort.ImageSize = 6;
  // Four table entries take 16 bytes after the 54 bytes of headers: a cut at 10 falls inside the
  // third entry, and a cut at 16 leaves the table whole but no rows.
  const std::vector<uint8_t> paletted = MakeBmp(Layout(1, 1, 8, PadRows({{0}}), FourColours));
  // The three masks take 12 bytes after the 40-byte header, so a cut 6 bytes in falls inside the
  // second.
  const std::vector<uint8_t> masked =
      MakeBmp(With(Layout(1, 1, 16, PadRows({{0, 0}})), 40, 3, masks565));
  // Cutting 3 bytes from good removes its 2 bytes of padding and one pixel byte; cutting only the
  // padding would leave a valid file. A wrong signature wins over missing bytes: 0x5842 is stored
  // as "BX", and the file cut at 16 must still be reported as invalid. 16385 x 16384 is 268451840
  // pixels, 16384 more than 2^28. In the delta past the right edge, one pixel and a step of 3 put
  // the pen at 4 in a row of 3.
  return {
      // A file that ends before the bytes its headers promise.
      {"OneByte", {'B'}, true},
      {"FiveBytes", {'B', 'M', 0, 0, 0}, true},
      {"EndsInsideFileHeader", Truncate(good, 13), true},
      {"EndsBeforeHeaderSize", Truncate(good, 16), true},
      {"EndsInsideInfoHeader", Truncate(good, 14 + 20), true},
      {"EndsInsideCoreHeader",
       Truncate(MakeBmp(With(Layout(1, 1, 24, PadRows({{0}})), 12)), 14 + 10), true},
      {"EndsInsideV5Header",
       Truncate(MakeBmp(With(Layout(1, 1, 24, PadRows({{0}})), 124)), 14 + 100), true},
      {"EndsInsideMasks", Truncate(masked, 14 + 40 + 6), true},
      {"EndsInsideColourTable", Truncate(paletted, 14 + 40 + 10), true},
      {"EndsBeforeTheRows", Truncate(paletted, 14 + 40 + 16), true},
      {"EndsInsideTheRows", Truncate(good, good.size() - 3), true},
      {"EndsInsideTopDownRows",
       Truncate(MakeBmp(Layout(2, -2, 24, std::vector<uint8_t>(16, 0))), 14 + 40 + 13), true},
      {"PixelOffsetPastEnd", MakeBmp(WithOffset(Layout(1, 1, 24, PadRows({{0}})), 4000)), true},
      // Headers that are there but wrong.
      {"WrongSignature", Patch32(good, 0, 0x5842), false},
      {"WrongSignatureBeforeHeaderSize", Truncate(Patch32(good, 0, 0x5842), 16), false},
      {"TwoPlanes", MakeBmp(Planes(Layout(1, 1, 24, PadRows({{0}})), 2)), false},
      {"CoreTwoPlanes", MakeBmp(Planes(With(Layout(1, 1, 24, PadRows({{0}})), 12), 2)), false},
      {"UnknownHeaderSize", Patch32(good, 14, 100), false},
      {"HeaderSizeTooSmall", Patch32(good, 14, 8), false},
      {"Jpeg", MakeBmp(With(Layout(1, 1, 0, {0xFF, 0xD8}), 40, 4)), false},
      {"Png", MakeBmp(With(Layout(1, 1, 0, {0x89, 'P'}), 40, 5)), false},
      {"AlphaBitFields", MakeBmp(With(Layout(1, 1, 32, {0, 0, 0, 0}), 40, 6, {1, 2, 4, 8})), false},
      {"Os2Huffman", MakeBmp(With(Layout(8, 1, 1, PadRows({{0}}), {0, 0xFFFFFF}), 64, 3)), false},
      {"Os2CompressionThree", MakeBmp(With(Layout(1, 1, 16, {0, 0, 0, 0}), 64, 3)), false},
      {"Os2Rle24", MakeBmp(With(Layout(1, 1, 24, {0, 1, 0, 0}), 64, 4)), false},
      {"CoreDepth2", MakeBmp(With(Layout(4, 1, 2, PadRows({{0}}), FourColours), 12)), false},
      {"Os2Depth2", MakeBmp(With(Layout(4, 1, 2, PadRows({{0}}), FourColours), 64)), false},
      {"CoreDepth16", MakeBmp(With(Layout(1, 1, 16, PadRows({{0}})), 12)), false},
      {"Rle8AtDepth4", MakeBmp(With(Layout(2, 1, 4, {0, 1}, FourColours), 40, 1)), false},
      {"BitFieldsAtDepth24", MakeBmp(With(Layout(1, 1, 24, PadRows({{0}})), 40, 3, masks565)),
       false},
      {"TopDownRle", MakeBmp(With(Layout(2, -2, 8, {0, 1}, FourColours), 40, 1)), false},
      {"NegativeWidth", MakeBmp(Layout(-1, 1, 24, PadRows({{0}}))), false},
      {"MostNegativeHeight", MakeBmp(Layout(1, INT32_MIN, 24, PadRows({{0}}))), false},
      {"Os2NegativeHeight", MakeBmp(With(Layout(1, -1, 24, PadRows({{0}})), 64)), false},
      {"TooManyPixels", MakeBmp(Layout(16385, 16384, 1, {})), false},
      // Runs could describe it in two bytes; the limit must hold before anything is allocated.
      {"TooManyPixelsForRuns", MakeBmp(With(Layout(16385, 16384, 8, {0, 1}, FourColours), 40, 1)),
       false},
      {"CoreTooManyPixels", MakeBmp(With(Layout(65535, 65535, 1, {}, {0, 0}), 12)), false},
      {"MaskWithGap", MakeBmp(With(Layout(1, 1, 16, {0, 0, 0, 0}), 40, 3, {0x0F0F, 0x00F0, 0})),
       false},
      {"MasksOverlap",
       MakeBmp(With(Layout(1, 1, 16, {0, 0, 0, 0}), 40, 3, {0xFF00, 0x0FF0, 0x000F})), false},
      {"MaskBeyondPixel",
       MakeBmp(With(Layout(1, 1, 16, {0, 0, 0, 0}), 40, 3, {0x1F0000, 0x07E0, 0x1F})), false},
      // Run-length streams that are broken, found before a picture is allocated.
      {"RleAbsoluteRunPastEnd", MakeBmp(With(Layout(4, 1, 8, {0, 4, 1, 2}, FourColours), 40, 1)),
       false},
      {"Rle4AbsoluteRunPastEnd", MakeBmp(RleLayout(4, 6, 1, {0x00, 0x05, 0x12})), false},
      {"RleCodeCutInHalf", MakeBmp(RleLayout(8, 2, 1, {0x01, 0x02, 0x01})), false},
      {"RleDeltaCutShort", MakeBmp(RleLayout(8, 2, 2, {0x00, 0x02, 0x01})), false},
      {"RleDeltaPastRightEdge", MakeBmp(RleLayout(8, 3, 2, {0x01, 0x01, 0x00, 0x02, 0x03, 0x00})),
       false},
      {"RleDeltaPastLastRow", MakeBmp(RleLayout(8, 2, 2, {0x00, 0x02, 0x00, 0x02, 0x00, 0x01})),
       false},
      {"RleBrokenAtTheEnd",
       MakeBmp(RleLayout(8, 1000, 1000, {0x00, 0x02, 0xFF, 0xFF, 0x00, 0x02, 0x00, 0x00, 0x00})),
       false},
      // The header promises more run-length data than the file holds.
      {"RleShorterThanImageSize", MakeBmp(rleShort), true},
  };
}

class BmpError : public testing::TestWithParam<TErrorCase> {};

// Callers can tell the two failures apart by exception class, so class and message are both
// checked.
TEST_P(BmpError, ThrowsTheStockMessage) {
  const TErrorCase& c = GetParam();
  // Decoding is wrapped in a lambda so that it runs inside ThrowsLibraryError, where the exception
  // can be caught and examined.
  auto decode = [&] { DecodeBmp(c.Bytes); };
  if (c.IsReadError)
    EXPECT_TRUE(ThrowsLibraryError<EReadError>(decode, "Stream read error"));
  else
    EXPECT_TRUE(ThrowsLibraryError<EInvalidGraphic>(decode, "Bitmap image is not valid"));
}

INSTANTIATE_TEST_SUITE_P(Errors, BmpError, testing::ValuesIn(ErrorCases()),
                         [](const testing::TestParamInfo<TErrorCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// No bytes at all is a valid empty picture, unlike a single byte, which the error cases expect to
// be a read error.
TEST(BmpReader, NoBytesGiveAnEmptySurface) {
  EXPECT_TRUE(DecodeBmp({}).Pixels.IsEmpty());
  EXPECT_TRUE(DecodeDib({}).IsEmpty());
}

std::vector<TRleCase> RleCases() {
  std::vector<int16_t> docRows(20 * 3, U);
  for (int x = 0; x < 9; ++x) docRows[x] = 0x1E;
  docRows[20 + 18] = docRows[20 + 19] = 0x78;
  const int16_t bottom[] = {4, 4, 4, 6, 6, 6, 6, 6, 0x45, 0x56, 0x67, 0x78, 0x78};
  std::copy(std::begin(bottom), std::end(bottom), docRows.begin() + 40);
  std::vector<int16_t> sparseRow(600, U);
  std::fill_n(sparseRow.begin(), 3, 7);
  // Rows wide enough for the runs of every length up to 50 that a decoder writes as a fixed
  // number of wide stores, and absolute runs of odd and even lengths between them; the
  // bottom row ends with a run cut at the row end, the top one with a delta and a gap.
  std::vector<uint8_t> wideData;
  std::vector<int16_t> wideBottom, wideTop;
  for (int length = 1; length <= 50; ++length) {
    wideData.insert(wideData.end(), {uint8_t(length), uint8_t(length)});
    wideBottom.insert(wideBottom.end(), size_t(length), int16_t(length));
    if (length % 7 == 3) {
      wideData.insert(wideData.end(), {0, uint8_t(length)});
      for (int i = 0; i < length; ++i) {
        wideData.push_back(uint8_t(100 + i));
        wideBottom.push_back(int16_t(100 + i));
      }
      if (length % 2) wideData.push_back(0);
    }
  }
  const size_t wideWidth = wideBottom.size() - 10;
  wideBottom.resize(wideWidth);
  wideData.insert(wideData.end(), {0, 0});
  for (int length : {33, 5, 17}) {
    wideData.insert(wideData.end(), {uint8_t(length), uint8_t(200 + length)});
    wideTop.insert(wideTop.end(), size_t(length), int16_t(200 + length));
  }
  wideData.insert(wideData.end(), {0, 2, 9, 0, 0, 4, 1, 2, 3, 4, 0, 1});
  wideTop.insert(wideTop.end(), 9, U);
  for (int16_t index : {1, 2, 3, 4}) wideTop.push_back(index);
  wideTop.resize(wideWidth, U);
  std::vector<int16_t> wideRows = wideTop;
  wideRows.insert(wideRows.end(), wideBottom.begin(), wideBottom.end());
  return {
      {"RunsOfEveryLengthInWideRows", 8, int(wideWidth), 2, wideData, wideRows},
      {"DocumentedVector",
       8,
       20,
       3,
       {0x03, 0x04, 0x05, 0x06, 0x00, 0x03, 0x45, 0x56, 0x67, 0x00, 0x02, 0x78,
        0x00, 0x02, 0x05, 0x01, 0x02, 0x78, 0x00, 0x00, 0x09, 0x1E, 0x00, 0x01},
       docRows},
      {"FourBitRunsAndPadding",
       4,
       8,
       2,
       {0x04, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x00, 0x00, 0x05, 0xAB, 0xCD, 0xE0, 0x00, 0x00,
        0x01},
       {0xA, 0xB, 0xC, 0xD, 0xE, U, U, U, 1, 2, 1, 2, 3, 4, 5, U}},
      // Runs past the row end are cut there, and never reach the next row.
      {"RunsClippedAtRowEnd",
       8,
       4,
       3,
       {0x0A, 0x07, 0x00, 0x00, 0x00, 0x06, 1, 2, 3, 4, 5, 6, 0x00, 0x00, 0x02, 0x03, 0x00, 0x01},
       {3, 3, U, U, 1, 2, 3, 4, 7, 7, 7, 7}},
      // An end of line before the row's end passes over the rest of the row.
      {"EndOfLineBeforeTheRowEnd",
       8,
       6,
       2,
       {0x02, 0x05, 0x00, 0x00, 0x03, 0x06, 0x00, 0x01},
       {6, 6, 6, U, U, U, 5, 5, U, U, U, U}},
      {"FourBitRunClippedAtOddWidth", 4, 3, 1, {0x05, 0x12, 0x00, 0x01}, {1, 2, 1}},
      // A clipped run leaves the pen at the right edge, from where a delta may go up.
      {"DeltaFromTheRightEdge",
       8,
       2,
       3,
       {0x05, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00},
       {U, U, U, U, 1, 1}},
      {"DeltaOntoTheLastRow",
       8,
       3,
       3,
       {0x00, 0x02, 0x00, 0x02, 0x03, 0x04, 0x00, 0x01},
       {4, 4, 4, U, U, U, U, U, U}},
      {"LastRowFinishedWithoutEndMark", 8, 1, 1, {0x01, 0x05, 0x00, 0x00}, {5}},
      {"EndOfBitmapBeforeTheLastRow", 8, 3, 2, {0x01, 0x02, 0x00, 0x01}, {U, U, U, 2, U, U}},
      // Data that ends between two codes, without an end mark, gives what it has.
      {"DataEndsBeforeTheLastRow", 8, 2, 2, {0x02, 0x01, 0x00, 0x00}, {U, U, 1, 1}},
      {"NoDataAtAll", 4, 2, 1, {}, {U, U}},
      // The padding after the last absolute run holds no pixels.
      {"AbsoluteRunPaddingMissingAtTheEnd", 8, 3, 1, {0x00, 0x03, 5, 6, 7}, {5, 6, 7}},
      // A delta over whole rows and a short run before the end of the bitmap: all that is
      // passed over is undefined.
      {"DeltaOverWholeRows",
       8,
       4,
       4,
       {0x02, 0x01, 0x00, 0x02, 0x01, 0x02, 0x02, 0x03, 0x00, 0x01},
       {U, U, U, U, U, U, U, 3, U, U, U, U, 1, 1, U, U}},
      // Data far too short to set every pixel of a wide row.
      {"FewRunsForManyPixels", 8, 600, 1, {0x03, 0x07, 0x00, 0x01}, sparseRow},
      // The header's image size is where the data ends.
      {"ImageSizeEndsTheData",
       8,
       1,
       2,
       {0x01, 0x05, 0x00, 0x00, 0x01, 0x06, 0x00, 0x01},
       {U, 5},
       4},
  };
}

class BmpRle : public testing::TestWithParam<TRleCase> {};

TEST_P(BmpRle, DecodesRuns) {
  const TRleCase& c = GetParam();
  TBmpLayout layout = RleLayout(c.BitCount, c.Width, c.Height, c.Data);
  layout.ImageSize = c.ImageSize;
  std::vector<TPixel> expected;
  for (int16_t index : c.Indices)
    expected.push_back(index == U ? 0 : 0xFF000000u | IndexColour(index));
  const std::vector<uint8_t> file = MakeBmp(layout);
  // The heap hands the block of a picture's size just freed out again: it is left dirty, so
  // that a pixel the decoder passes over without clearing shows.
  const size_t pictureBytes = size_t(c.Width) * size_t(c.Height) * sizeof(TPixel);
  void* dirty = std::malloc(pictureBytes);
  std::memset(dirty, 0xA5, pictureBytes);
  std::free(dirty);
  const TBmpImage image = DecodeBmp(file);
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(c.Width, c.Height, expected), image.Pixels,
                            std::string("bmp-rle-") + c.Name));
  const bool undefined = std::find(c.Indices.begin(), c.Indices.end(), U) != c.Indices.end();
  EXPECT_EQ(image.HasTransparentPixels, undefined);
}

INSTANTIATE_TEST_SUITE_P(Runs, BmpRle, testing::ValuesIn(RleCases()),
                         [](const testing::TestParamInfo<TRleCase>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST(BmpDib, DecodesWithoutFileHeader) {
  std::vector<uint8_t> dib = MakeDib(Layout(2, 1, 8, PadRows({{2, 3}}), FourColours));
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(2, 1, {Green, Blue}), DecodeDib(dib), "dib"));
}

TEST(BmpDib, HeightIncludingMaskDecodesTheColourRowsOnly) {
  // Two colour rows (bottom first), then two 1-bit mask rows.
  std::vector<uint8_t> rows = PadRows({{0xFF, 0, 0}, {0, 0xFF, 0}, {0x80}, {0x80}});
  std::vector<uint8_t> dib = MakeDib(Layout(1, 4, 24, rows));
  TDibOptions options;
  // The header's height of 4 counts colour and mask rows together, so the picture is 2 high. Read
  // as 4 colour rows, the data needs at least 15 bytes, and the shortened copy below has 12.
  options.HeightIncludesMask = true;
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(1, 2, {Green, Blue}), DecodeDib(dib, options), "dib-mask"));
  // Without the option all four rows must be there.
  EXPECT_THROW(DecodeDib(std::vector<uint8_t>(dib.begin(), dib.end() - 4)), EReadError);
}

TEST(BmpDib, KeepAlphaReadsTheFourthByte) {
  std::vector<uint8_t> dib = MakeDib(Layout(1, 1, 32, {0x10, 0x20, 0x30, 0x80}));
  TDibOptions options;
  options.KeepAlpha = true;
  // The four bytes form 0x80302010 in little-endian order. Alpha is kept as stored and the colours
  // are not scaled by it; without the option the same bytes give alpha 255.
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(1, 1, {0x80302010u}), DecodeDib(dib, options), "dib-alpha"));
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(1, 1, {0xFF302010u}), DecodeDib(dib), "dib-opaque"));
}

TEST(BmpDib, KeepAlphaUsesTheAlphaMask) {
  // The alpha mask 0x8000 is a single bit, so alpha can only be 0 or 255. The pixel 0x001F has it
  // clear, and its blue must survive although the pixel is transparent.
  std::vector<uint8_t> dib =
      MakeDib(With(Layout(1, 1, 16, {0x1F, 0x00, 0, 0}), 56, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}));
  TDibOptions options;
  options.KeepAlpha = true;
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(1, 1, {0x000000FFu}), DecodeDib(dib, options), "dib-clear"));
  // The pixels follow directly after the 56-byte header, which contains the masks, and there is no
  // file header to add. 0x801F sets the alpha bit and leaves blue unchanged.
  PutU16(dib, 56, 0x801F);
  EXPECT_TRUE(SurfacesEqual(SurfaceOf(1, 1, {0xFF0000FFu}), DecodeDib(dib, options), "dib-set"));
}

TEST(BmpDib, FewerBytesThanTheHeaderSizeAreAReadError) {
  EXPECT_TRUE(ThrowsLibraryError<EReadError>(
      [] {
        // The header size is a four-byte field, so three bytes are too few even to learn how long
        // the header is.
        DecodeDib(std::vector<uint8_t>{40, 0, 0});
      },
      "Stream read error"));
}

}  // namespace
