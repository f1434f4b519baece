/*
 * Checks the icon decoder on files built in memory and on the program's own icon resource. The
 * helpers assemble a DIB or PNG, wrap it in a directory entry and turn the entries into a file,
 * which goes to DecodeIconFile for the whole list of images or to DecodeIcon for a single chosen
 * one. Parameterised suites cover the pixel formats, the choice by size and the malformed files;
 * single tests cover the limits on side, entry count and total pixels. Expected pixels are
 * 0xAARRGGBB values, top row first, although the DIB rows are stored bottom first.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/Resources.h"
#include "graphics/Raster.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpTestWriter.h"
#include "imaging/IcoReader.h"
#include "imaging/IcoTestWriter.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"
#include "support/LibraryError.h"
#include "support/PixelCompare.h"
#include "support/SurfaceBounds.h"

namespace {

constexpr TPixel Red = PixelRGB(255, 0, 0);
constexpr TPixel Green = PixelRGB(0, 255, 0);
constexpr TPixel Blue = PixelRGB(0, 0, 255);
constexpr TPixel White = PixelRGB(255, 255, 255);
constexpr TPixel Hidden = 0;  // what a pixel under a set mask bit becomes
// Colour table shared by the indexed cases: index 1 is red, 2 green and 3 blue, so the 4-bit byte
// 0x12 stands for a red pixel followed by a green one.
const std::vector<uint32_t> FourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A PNG file with an alpha channel, which EncodePng does not write.
std::vector<uint8_t> PngWithAlpha(const TSurface& Surface) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(Surface.Width());
  image.height = png_uint_32(Surface.Height());
  image.format = PNG_FORMAT_BGRA;  // in memory, the bytes of 0xAARRGGBB pixels
  png_alloc_size_t size = 0;
  // With no buffer given, libpng just reports the size needed. The second call writes the file and
  // sets size to the bytes really used, to which the vector is then cut.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, Surface.Data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(
      png_image_write_to_memory(&image, bytes.data(), &size, 0, Surface.Data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// ---- one image of each kind ----

struct TFormatCase {
  const char* Name;
  // The complete icon file, directory included, not just the image in it.
  std::vector<uint8_t> File;
  int Width;
  int Height;
  std::vector<TPixel> Expected;  // top row first
};

// 33 pixels wide, so that each mask row takes 8 bytes: 33 bits padded to 32-bit units.
TFormatCase WideMaskCase() {
  // Two mask rows of 8 bytes. Pixel 32 is the top bit of a row's fifth byte, and the top row
  // starts at byte 8; a reader that padded 33 bits just to whole bytes would look for it at byte
  // 5.
  std::vector<uint8_t> mask(16, 0);
  mask[4] = 0x80;                    // bottom row, pixel 32
  mask[8] = 0x80;                    // top row, pixel 0
  // Colour rows are padded too: 33 one-byte pixels take 36 bytes, so the top row starts at byte
  // 36.
  std::vector<uint8_t> rows(36, 3);  // bottom row blue
  rows.resize(72, 2);                // top row green
  std::vector<TPixel> expected(33, Green);
  expected[0] = Hidden;
  expected.insert(expected.end(), 33, Blue);
  expected.back() = Hidden;
  return {"MaskRowsPaddedTo32Bits", SingleImage(IconDib(Layout(33, 2, 8, rows, FourColours), mask)),
          33, 2, expected};
}

std::vector<TFormatCase> FormatCases() {
  const TSurface opaque = SurfaceOf(2, 2, {Red, Green, Blue, White});
  // The second pixel is white with alpha 0. It must come back as 0x00FFFFFF and not as Hidden,
  // since its colour is kept even where nothing shows.
  const TSurface translucent = SurfaceOf(2, 1, {0x80102030u, 0x00FFFFFFu});
  const std::vector<uint32_t> masks888 = {0xFF0000, 0x00FF00, 0x0000FF};
  TIcoFile cursor;
  cursor.Type = 2;
  // The byte 0x13 gives a red and a blue pixel, and mask byte 0x80 hides the first, which leaves
  // Hidden and Blue.
  TIcoEntry hotSpot =
      Entry(IconDib(Layout(2, 1, 4, PadRows({{0x13}}), FourColours), PadRows({{0x80}})));
  hotSpot.Width = 2;
  hotSpot.Height = 1;
  // A cursor's entry holds the hot spot where an icon's holds planes and bit count. Here the bit
  // count field reads 0 while the bitmap has 4 bits per pixel, and the image must decode all the
  // same.
  hotSpot.Planes = 1;    // x
  hotSpot.BitCount = 0;  // y
  cursor.Entries.push_back(hotSpot);
  // Depth1 traced: the bottom row 0x80 has indices 1, 0, so blue and red, and its mask 0x40 hides
  // the second pixel; the top row 0x40 has indices 0, 1, so red and blue, with nothing hidden. In
  // Depth16 the bytes 00 7C form 0x7C00, the five red bits of 5-5-5 all set, which widen to 255.
  return {
      // Stored bottom row first; the masked pixel's own colour must not show through.
      {"Depth1",
       SingleImage(IconDib(Layout(2, 2, 1, PadRows({{0x80}, {0x40}}), {0xFF0000, 0x0000FF}),
                           PadRows({{0x40}, {0x00}}))),
       2,
       2,
       {Red, Blue, Blue, Hidden}},
      {"Depth4",
       SingleImage(
           IconDib(Layout(3, 1, 4, PadRows({{0x12, 0x30}}), FourColours), PadRows({{0x20}}))),
       3,
       1,
       {Red, Green, Hidden}},
      {"Depth8",
       SingleImage(IconDib(Layout(2, 2, 8, PadRows({{3, 2}, {1, 3}}), FourColours),
                           PadRows({{0x00}, {0x80}}))),
       2,
       2,
       {Hidden, Blue, Blue, Green}},
      {"Depth16",
       SingleImage(
           IconDib(Layout(2, 1, 16, PadRows({{0x00, 0x7C, 0x1F, 0x00}})), PadRows({{0x40}}))),
       2,
       1,
       {Red, Hidden}},
      {"Depth24",
       SingleImage(IconDib(Layout(2, 1, 24, PadRows({{0x01, 0x02, 0x03, 0xFF, 0x00, 0x00}})),
                           PadRows({{0x40}}))),
       2,
       1,
       {PixelRGB(3, 2, 1), Hidden}},
      WideMaskCase(),
      // Alpha all 0: a file from before alpha, drawn with its mask.
      {"Depth32WithoutAlphaUsesMask",
       SingleImage(IconDib(Layout(2, 1, 32, {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}),
                           PadRows({{0x40}}))),
       2,
       1,
       {0xFF302010u, Hidden}},
      // Some alpha set: the alpha channel rules and the mask, all set here, is ignored.
      {"Depth32AlphaOverridesMask",
       SingleImage(IconDib(Layout(2, 1, 32, {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00}),
                           PadRows({{0xC0}}))),
       2,
       1,
       {0x80302010u, 0x00605040u}},
      // Three masks and no alpha mask: the fourth byte is not alpha, so the mask applies.
      {"Depth32BitFieldsWithoutAlphaMask",
       SingleImage(IconDib(With(Layout(2, 1, 32, {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x80}),
                                40, 3, masks888),
                           PadRows({{0x40}}))),
       2,
       1,
       {0xFF302010u, Hidden}},
      {"PngOpaque", SingleImage(EncodePng(opaque)), 2, 2, {Red, Green, Blue, White}},
      {"PngKeepsAlpha", SingleImage(PngWithAlpha(translucent)), 2, 1, {0x80102030u, 0x00FFFFFFu}},
      {"CursorWithHotSpot", MakeIco(cursor), 2, 1, {Hidden, Blue}},
  };
}

class IcoFormat : public testing::TestWithParam<TFormatCase> {};

// With one image in the file, the choosing function has no real choice, so both entry points must
// give the same pixels.
TEST_P(IcoFormat, DecodesToExpectedPixels) {
  const TFormatCase& c = GetParam();
  std::vector<TIconImage> images = DecodeIconFile(c.File);
  // Fatal, because the checks below index the first image.
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Width, c.Width);
  EXPECT_EQ(images[0].Height, c.Height);
  const TSurface expected = SurfaceOf(c.Width, c.Height, c.Expected);
  EXPECT_TRUE(SurfacesEqual(expected, images[0].Pixels, std::string("ico-") + c.Name));
  EXPECT_TRUE(SurfacesEqual(expected, DecodeIcon(c.File), std::string("ico-chosen-") + c.Name));
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Formats, IcoFormat, testing::ValuesIn(FormatCases()),
                         [](const testing::TestParamInfo<TFormatCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// ---- choosing among several images ----

struct TStoredImage {
  int Side;
  uint16_t BitCount;
  // As 0xRRGGBB; with alpha 0xFF added it is the pixel value the tests look for.
  uint32_t Colour;  // tells the images apart
};

// Deliberately unsorted, with a shallower image ahead of a deeper one of the same size and
// two equal images at 48.
const std::vector<TStoredImage> StoredImages = {
    {48, 4, 0x000001}, {32, 4, 0x000002}, {16, 4, 0x000003},
    {48, 8, 0x000004}, {32, 8, 0x000005}, {48, 8, 0x000006},
};

// The directory states the true side and depth of each image here; a later test makes the two
// disagree.
std::vector<uint8_t> SeveralImages() {
  TIcoFile file;
  for (const TStoredImage& image : StoredImages)
    file.Entries.push_back(Entry(SolidDib(image.Side, image.BitCount, image.Colour),
                                 uint8_t(image.Side), image.BitCount));
  return MakeIco(file);
}

TEST(IcoReader, DecodesEveryImageInDirectoryOrder) {
  std::vector<TIconImage> images = DecodeIconFile(SeveralImages());
  ASSERT_EQ(images.size(), StoredImages.size());
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(images[i].Width, StoredImages[i].Side);
    EXPECT_EQ(images[i].Height, StoredImages[i].Side);
    // The colours differ between entries, so two images in swapped order would be noticed even at
    // equal size. The last column is read to show that the row is filled to its end.
    EXPECT_EQ(images[i].Pixels.At(StoredImages[i].Side - 1, 0),
              0xFF000000u | StoredImages[i].Colour);
  }
}

struct TSelectionCase {
  int Size;
  uint32_t Colour;  // of the image expected
};

class IcoSelection : public testing::TestWithParam<TSelectionCase> {};

// The rules the cases pin down: an exact size wins, otherwise the next larger one, otherwise the
// largest there is. Among images of equal size the deepest wins, and among equal depths the first
// in the directory.
TEST_P(IcoSelection, ChoosesTheClosestImage) {
  const TSelectionCase& c = GetParam();
  TSurface surface = DecodeIcon(SeveralImages(), c.Size);
  ASSERT_FALSE(surface.IsEmpty());
  EXPECT_EQ(surface.At(0, 0), 0xFF000000u | c.Colour) << surface.Width() << "x" << surface.Height();
}

// A larger image beats a nearer smaller one: for 17 the 32 is taken although the 16 is just one
// pixel off. For 48 there are one 4-bit and two 8-bit images, and the first 8-bit one, colour 4,
// is expected. 300 is beyond any size stored here and gets the largest, like 64.
INSTANTIATE_TEST_SUITE_P(Sizes, IcoSelection,
                         testing::Values(TSelectionCase{32, 0x000005},  // exact, deepest
                                         TSelectionCase{16, 0x000003},  // exact, only one
                                         TSelectionCase{48, 0x000004},  // exact, deepest, first
                                         TSelectionCase{24, 0x000005},  // larger, not the 16
                                         TSelectionCase{17, 0x000005}, TSelectionCase{40, 0x000004},
                                         TSelectionCase{8, 0x000003},   // all larger
                                         TSelectionCase{64, 0x000004},  // all smaller
                                         TSelectionCase{300, 0x000004}),
                         [](const testing::TestParamInfo<TSelectionCase>& Info) {
                           return "Size" + std::to_string(Info.param.Size);
                         });

TEST(IcoReader, SizesComeFromTheImagesNotTheDirectory) {
  TIcoFile file;
  // The two entries state each other's size. A choice made by the directory would return the 16
  // pixel image, colour 0xBB, when asked for 32.
  file.Entries.push_back(Entry(SolidDib(32, 8, 0x0000AA), 16, 8));
  file.Entries.push_back(Entry(SolidDib(16, 8, 0x0000BB), 32, 8));
  std::vector<uint8_t> bytes = MakeIco(file);
  TSurface surface = DecodeIcon(bytes, 32);
  EXPECT_EQ(surface.Width(), 32);
  EXPECT_EQ(surface.At(0, 0), PixelRGB(0, 0, 0xAA));
  EXPECT_EQ(DecodeIconFile(bytes)[1].Width, 16);
}

// A directory size byte cannot hold 256, so this size has to come from the image itself. One pixel
// more is refused.
TEST(IcoReader, LargestBitmapSideIs256) {
  std::vector<TIconImage> images = DecodeIconFile(SingleImage(SolidDib(256, 1, 0x123456)));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Width, 256);
  EXPECT_EQ(images[0].Pixels.At(255, 255), PixelRGB(0x12, 0x34, 0x56));
  EXPECT_THROW(DecodeIconFile(SingleImage(SolidDib(257, 1, 0))), EInvalidGraphic);
}

// Only the first 256 entries are read: the count says 300, but the directory ends there.
TEST(IcoReader, ReadsAtMost256Entries) {
  TIcoFile file;
  file.Count = 300;
  const std::vector<uint8_t> dib = SolidDib(1, 8, 0x00FF00);
  // The image data follows the 6-byte header and 256 entries of 16 bytes, at offset 4102. All
  // entries point to this one DIB, which is appended after MakeIco has written the directory. A
  // reader that went on to entry 257 would take the DIB's own bytes for an entry.
  const uint32_t dataAt = 6 + 16 * 256;
  for (int i = 0; i < 256; ++i)
    file.Entries.push_back(SharedEntry(dataAt, uint32_t(dib.size()), 1, 8));
  std::vector<uint8_t> bytes = MakeIco(file);
  bytes.insert(bytes.end(), dib.begin(), dib.end());
  std::vector<TIconImage> images = DecodeIconFile(bytes);
  ASSERT_EQ(images.size(), 256u);
  EXPECT_EQ(images[255].Pixels.At(0, 0), Green);
}

// Many entries may name one small PNG of many pixels; together they must stay within 2^24.
TEST(IcoReader, AllImagesShareOnePixelBudget) {
  // 512 x 512 is 2^18 pixels, so 64 images make exactly 2^24 and the 65th goes over.
  TSurface large(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) large.At(x, y) = PixelRGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y));
  const std::vector<uint8_t> png = EncodePng(large);
  auto repeated = [&png](uint16_t Count) {
    TIcoFile file;
    // The offset grows with the directory, so it is worked out per count: 1030 for 64 entries.
    const uint32_t dataAt = 6 + 16 * uint32_t(Count);
    for (int i = 0; i < Count; ++i)
      file.Entries.push_back(SharedEntry(dataAt, uint32_t(png.size()), 0, 32));
    std::vector<uint8_t> bytes = MakeIco(file);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return bytes;
  };
  std::vector<TIconImage> images = DecodeIconFile(repeated(64));  // exactly 2^24 pixels
  ASSERT_EQ(images.size(), 64u);
  EXPECT_TRUE(SurfacesEqual(large, images[63].Pixels, "IcoSharedPng"));
  EXPECT_THROW(DecodeIconFile(repeated(65)), EInvalidGraphic);
}

// ---- the program's own icon ----

TEST(IcoReader, DecodesTheProgramIcon) {
  std::optional<std::string_view> resource = FindResource("MAINICON");
  ASSERT_TRUE(resource.has_value());
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(resource->data()),
                                 resource->size());
  std::vector<TIconImage> images = DecodeIconFile(bytes);
  // The window icon first, then the caption's small icon at 96, 144, 288 and 384 pixels per
  // inch, each of 16 colours with an empty mask: exactly what the bitmap reader makes of its
  // rows.
  const int sizes[] = {32, 16, 24, 48, 64};
  ASSERT_EQ(images.size(), 5u);
  // Walks the file alongside the images, starting behind the directory at 6 + 16 * 5 = 86. This
  // relies on the images being stored in directory order without gaps.
  size_t offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    ASSERT_EQ(images[i].Width, sizes[i]);
    ASSERT_EQ(images[i].Height, sizes[i]);
    EXPECT_EQ(images[i].Pixels.At(0, 0), 0xFF000000u);
    TDibOptions options;
    // The stored height counts the colour rows and the mask rows together, so DecodeDib has to be
    // told to take half of it.
    options.HeightIncludesMask = true;
    EXPECT_TRUE(
        SurfacesEqual(DecodeDib(bytes.subspan(offset), options), images[i].Pixels, "MainIcon"));
    const size_t maskStride = (size_t(sizes[i]) + 31) / 32 * 4;
    // Header, 16 colours of 4 bytes, half a byte per pixel, then the mask. For side 32 that is 40
    // + 64 + 512 + 128 = 744 bytes. The colour rows need no padding, since half of each side
    // listed is a multiple of 4; mask rows do, as 48 pixels take 8 bytes.
    offset += 40 + 16 * 4 + size_t(sizes[i]) * sizes[i] / 2 + maskStride * sizes[i];
    EXPECT_TRUE(SurfacesEqual(images[i].Pixels, DecodeIcon(bytes, sizes[i]), "MainIconChosen"));
  }
  // Drawn for its size: the small image is not the large one scaled down.
  TSurface shrunk(16, 16);
  Raster::StretchCopy(shrunk, shrunk.BoundsRect(), shrunk.BoundsRect(), images[0].Pixels,
                      images[0].Pixels.BoundsRect());
  // An empty rectangle would mean that no pixel differs.
  EXPECT_FALSE(DifferenceBounds(shrunk, images[1].Pixels).IsEmpty());
}

// ---- errors ----

struct TErrorCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  bool IsReadError;  // EReadError "Stream read error", else EInvalidGraphic
};

std::vector<TErrorCase> ErrorCases() {
  // A row of two 24-bit pixels has 6 bytes and is padded to 8. Most cases below are this valid
  // image with one field changed or its end cut off, so the refusal can be traced to that change.
  const TBmpLayout colour = Layout(2, 2, 24, PadRows({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
  const std::vector<uint8_t> mask = PadRows({{0}, {0}});
  const std::vector<uint8_t> dib = IconDib(colour, mask);
  const std::vector<uint8_t> good = SingleImage(dib);
  // Where the DIB starts in a file of one entry. From there the width is at 4, the height at 8 and
  // the planes at 12; the entry itself starts at 6, with its data size at 14 and its data offset
  // at 18.
  const size_t dataAt = 6 + 16;
  // A well-formed stream: a run of two pixels, end of line, another run of two, end of bitmap.
  // What gets it refused is the compression, not broken data.
  TBmpLayout rle = Layout(2, 2, 8, {0x02, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01}, FourColours);
  rle.Compression = 1;
  const std::vector<uint8_t> png = EncodePng(TSurface(2, 2));
  std::vector<uint8_t> badChecksum = png;
  // The signature takes 8 bytes, the chunk's length and type 8 and its data 13, so the checksum
  // occupies bytes 29 to 32.
  badChecksum[30] ^= 0xFF;  // the header chunk's checksum
  // A height near 2^32: refused before libpng allocates anything for it.
  std::vector<uint8_t> huge = Patch32(png, 20, 0x02FF);
  // The two inputs shorter than the 6-byte file header are read errors; a file that ends right
  // after the header already counts as an invalid icon. PngCutShort loses 12 bytes, which is
  // exactly the closing IEND chunk.
  return {
      {"NoBytes", {}, true},
      {"FiveBytes", {0, 0, 1, 0, 1}, true},
      {"HeaderOnly", Truncate(good, 6), false},
      {"DirectoryEndsEarly", Truncate(good, 6 + 12), false},
      {"ReservedNotZero", Patch16(good, 0, 1), false},
      {"TypeZero", Patch16(good, 2, 0), false},
      {"TypeThree", Patch16(good, 2, 3), false},
      {"CountZero", Patch16(good, 4, 0), false},
      {"ImageSizeZero", Patch32(good, 6 + 8, 0), false},
      {"ImagePastEnd", Patch32(good, 6 + 8, uint32_t(dib.size() + 1)), false},
      {"OffsetPastEnd", Patch32(good, 6 + 12, uint32_t(good.size())), false},
      {"OffsetWrapsAround", Patch32(good, 6 + 12, 0xFFFFFFF0u), false},
      // In 32 bits, 22 + 0xFFFFFFFF is 21, and the image itself is good.
      {"SizeWrapsAround", Patch32(good, 6 + 8, 0xFFFFFFFFu), false},
      {"UnknownDibHeaderSize", Patch32(good, dataAt, 99), false},
      {"TwoPlanes", Patch16(good, dataAt + 12, 2), false},
      {"MaskMissing", SingleImage(MakeDib(Layout(2, 4, 24, colour.Pixels))), false},
      {"MaskCutShort", SingleImage(Truncate(dib, dib.size() - 1)), false},
      {"ColourRowsCutShort", SingleImage(Truncate(dib, 40 + 10)), false},
      {"OddStoredHeight", Patch32(good, dataAt + 8, 3), false},
      {"TopDown", Patch32(good, dataAt + 8, uint32_t(-4)), false},
      {"ZeroWidth", Patch32(good, dataAt + 4, 0), false},
      {"ZeroHeight", Patch32(good, dataAt + 8, 0), false},
      {"WiderThan256",
       SingleImage(IconDib(Layout(257, 1, 1, std::vector<uint8_t>(36)), std::vector<uint8_t>(36))),
       false},
      {"TallerThan256",
       SingleImage(IconDib(Layout(1, 257, 1, std::vector<uint8_t>(4 * 257)),
                           std::vector<uint8_t>(4 * 257))),
       false},
      {"RunLengthEncoded", SingleImage(IconDib(rle, mask)), false},
      {"PngCutShort", SingleImage(Truncate(png, png.size() - 12)), false},
      {"PngBadChecksum", SingleImage(badChecksum), false},
      {"PngTooLarge", SingleImage(huge), false},
      {"PngSignatureOnly", SingleImage(Truncate(png, 8)), false},
      {"SecondImageBad",
       [&] {
         // The first image is good, yet both functions must refuse the file: DecodeIcon may not
         // return it and pass over the bad one behind it.
         TIcoFile file;
         file.Entries.push_back(Entry(dib));
         file.Entries.push_back(Entry(Truncate(dib, dib.size() - 1)));
         return MakeIco(file);
       }(),
       false},
  };
}

class IcoError : public testing::TestWithParam<TErrorCase> {};

TEST_P(IcoError, ThrowsTheStockMessage) {
  const TErrorCase& c = GetParam();
  // Both entry points have to report a bad file with the same error type and message.
  for (bool chooseOne : {false, true}) {
    SCOPED_TRACE(chooseOne ? "DecodeIcon" : "DecodeIconFile");
    auto decode = [&] {
      if (chooseOne)
        DecodeIcon(c.Bytes);
      else
        DecodeIconFile(c.Bytes);
    };
    if (c.IsReadError)
      EXPECT_TRUE(ThrowsLibraryError<EReadError>(decode, "Stream read error"));
    else
      EXPECT_TRUE(ThrowsLibraryError<EInvalidGraphic>(decode, "Icon image is not valid"));
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, IcoError, testing::ValuesIn(ErrorCases()),
                         [](const testing::TestParamInfo<TErrorCase>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
