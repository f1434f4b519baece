/*
 * Tests the PNG writer and reader, together and apart. The helpers build files byte by byte
 * without a PNG library, so BuildPng can hand the reader unusual headers and colour types, and the
 * writer's header is compared with one made here. Round trips compare whole surfaces; later tests
 * cut, flip or forge bytes and expect EReadError or EInvalidGraphic, and some also bound the
 * memory used before the refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"
#include "support/LibraryError.h"
#include "support/PeakMemory.h"
#include "support/PixelCompare.h"

namespace {

// ---- PNG files built by hand, so the reader is checked against bytes it did not write ----

uint32_t Crc32(const uint8_t* Data, size_t Size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < Size; ++i) {
    crc ^= Data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& Out, uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(uint8_t(Value >> shift));
}

void AppendChunk(std::vector<uint8_t>& Png, const char* Type, const std::vector<uint8_t>& Data) {
  PutBigEndian(Png, uint32_t(Data.size()));
  // The checksum covers type and data but not the length, so its start is noted after the length
  // is written.
  const size_t start = Png.size();
  Png.insert(Png.end(), Type, Type + 4);
  Png.insert(Png.end(), Data.begin(), Data.end());
  PutBigEndian(Png, Crc32(Png.data() + start, Png.size() - start));
}

std::vector<uint8_t> Header(uint32_t Width, uint32_t Height, uint8_t Depth, uint8_t ColourType,
                            uint8_t Interlace = 0) {
  std::vector<uint8_t> ihdr;
  PutBigEndian(ihdr, Width);
  PutBigEndian(ihdr, Height);
  // Compression and filter method are 0, the values PNG defines. The result has 33 bytes, 8 of
  // signature and 4 + 4 + 13 + 4 of IHDR; later tests use 29 and 33 as offsets.
  ihdr.insert(ihdr.end(), {Depth, ColourType, 0, 0, Interlace});
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", ihdr);
  return png;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& Raw) {
  std::vector<uint8_t> z{0x78, 0x01};
  size_t done = 0;
  // The body runs once even for empty Raw, which still needs a final block. A block's length has
  // 16 bits: 70000 bytes make blocks of 65535 and 4465.
  do {
    const size_t n = std::min<size_t>(Raw.size() - done, 65535);
    const bool last = done + n == Raw.size();
    z.insert(z.end(), {uint8_t(last), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), Raw.begin() + done, Raw.begin() + done + n);
    done += n;
  } while (done < Raw.size());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream, high byte first.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : Raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, (b << 16) | a);
  return z;
}

struct TChunk {
  const char* Type;
  std::vector<uint8_t> Data;
};

// Raw holds each row as its filter byte (0) followed by the row's bytes; for an interlaced
// file, the rows of each of the seven passes in turn.
std::vector<uint8_t> BuildPng(uint32_t Width, uint32_t Height, uint8_t Depth, uint8_t ColourType,
                              const std::vector<uint8_t>& Raw,
                              const std::vector<TChunk>& Extra = {}, uint8_t Interlace = 0) {
  std::vector<uint8_t> png = Header(Width, Height, Depth, ColourType, Interlace);
  // Extra chunks land between IHDR and IDAT in the order given, where PNG wants PLTE and tRNS,
  // PLTE first.
  for (const TChunk& chunk : Extra) AppendChunk(png, chunk.Type, chunk.Data);
  AppendChunk(png, "IDAT", Stored(Raw));
  AppendChunk(png, "IEND", {});
  return png;
}

TSurface Decode(const std::vector<uint8_t>& Bytes) { return DecodePng(Bytes.data(), Bytes.size()); }

TSurface Pattern(int Width, int Height) {
  TSurface surface(Width, Height);
  // The seed depends on the size alone, so a second call gives the same picture. The generator
  // fills all 32 bits, alpha included.
  uint32_t state = 12345u + uint32_t(Width * 31 + Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      state = state * 1664525u + 1013904223u;
      surface.At(x, y) = state;
    }
  }
  return surface;
}

TSurface Opaque(TSurface Surface) {
  for (int y = 0; y < Surface.Height(); ++y) {
    for (int x = 0; x < Surface.Width(); ++x) Surface.At(x, y) |= 0xFF000000u;
  }
  return Surface;
}

std::string OutputPath(const std::string& Name) {
  // An empty Name gives the folder itself, which the open-error test uses as a path that exists
  // but is no file.
  std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
  return (std::filesystem::path(TESSERA_TEST_OUTPUT) / Name).string();
}

// Opaque pictures (every window) are written as RGB; one with any other alpha, as RGBA.
TEST(PngWriter, RoundTripsEveryPixelWithItsAlphaWhenItHasAny) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {17, 5}, {257, 3}, {64, 64}}) {
    const TSurface translucent = Pattern(w, h);
    EXPECT_TRUE(SurfacesEqual(translucent, Decode(EncodePng(translucent)), "png-round-trip"))
        << w << "x" << h;
    const TSurface opaque = Opaque(Pattern(w, h));
    EXPECT_TRUE(SurfacesEqual(opaque, Decode(EncodePng(opaque)), "png-round-trip-opaque"))
        << w << "x" << h;
  }
}

TEST(PngWriter, WritesAnEightBitRgbOrRgbaHeader) {
  TSurface translucent(300, 2);
  // One pixel, the last, is not opaque, and it must turn the whole file into RGBA.
  translucent.At(299, 1) = 0x80FFFFFF;
  const struct {
    // The first case binds this reference to a temporary; brace initialisation of the aggregate
    // keeps that temporary alive as long as the array.
    const TSurface& Surface;
    uint8_t ColourType;
  } cases[] = {{TSurface(300, 2), 2}, {translucent, 6}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> png = EncodePng(c.Surface);
    const std::vector<uint8_t> want = Header(300, 2, 8, c.ColourType);
    ASSERT_GT(png.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + want.size()), want);
  }
}

TEST(PngWriter, WritesFilesThatReadBackTheSame) {
  const std::string path = OutputPath("png-writer-file.png");
  const TSurface surface = Pattern(31, 7);
  WritePng(surface, path);
  EXPECT_TRUE(SurfacesEqual(surface, ReadPng(path), "png-file"));
  WritePng(TSurface(2, 2, PixelRGB(1, 2, 3)), path);
  EXPECT_TRUE(SurfacesEqual(TSurface(2, 2, PixelRGB(1, 2, 3)), ReadPng(path), "png-replaced"));
}

TEST(PngWriter, ReportsFilesThatCannotBeOpenedWithTheirName) {
  const std::string folder = OutputPath("");
  const std::string missing = "/nonexistent-tessera-folder/out.png";
  for (const std::string& path : {missing, folder}) {
    EXPECT_TRUE(ThrowsLibraryError<EFOpenError>([&] { WritePng(TSurface(1, 1), path); },
                                                "Cannot open file " + path));
    EXPECT_TRUE(
        ThrowsLibraryError<EFOpenError>([&] { ReadPng(path); }, "Cannot open file " + path));
  }
  EXPECT_THROW(EncodePng(TSurface()), EInvalidOperation);
}

TEST(PngReader, ConvertsEveryColourTypeToPixels) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Png;
    int Width;
    std::vector<TPixel> Pixels;  // row by row
  };
  // Gray samples below 8 bits are scaled to the full range: 2-bit 01 and 11 become 0x55 and 0xFF.
  // 16-bit samples keep their high byte, 0x1234 giving 0x12. A tRNS gray or colour value is 16
  // bits wide even for 8-bit samples, hence {0, 5}. In the palette case 0x01, 0x10 hold the
  // indices 0, 1, 1 and four unused bits; the single tRNS byte covers entry 0, so entry 1 stays
  // opaque.
  const TCase cases[] = {
      {"gray 8", BuildPng(3, 1, 8, 0, {0, 0, 128, 255}), 3, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
      {"gray 1", BuildPng(3, 1, 1, 0, {0, 0b10100000}), 3, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"gray 2", BuildPng(2, 1, 2, 0, {0, 0b01110000}), 2, {0xFF555555, 0xFFFFFFFF}},
      {"gray alpha", BuildPng(1, 1, 8, 4, {0, 10, 20}), 1, {0x140A0A0A}},
      {"rgb 16", BuildPng(1, 1, 16, 2, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), 1, {0xFF12569A}},
      {"rgba 8", BuildPng(2, 1, 8, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8}), 2, {0x04010203, 0x08050607}},
      {"gray with a transparent value",
       BuildPng(2, 1, 8, 0, {0, 5, 6}, {{"tRNS", {0, 5}}}),
       2,
       {0x00050505, 0xFF060606}},
      {"rgb with a transparent colour",
       BuildPng(2, 1, 8, 2, {0, 1, 2, 3, 1, 2, 4}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}),
       2,
       {0x00010203, 0xFF010204}},
      {"palette 4 with transparency",
       BuildPng(3, 1, 4, 3, {0, 0x01, 0x10}, {{"PLTE", {10, 20, 30, 40, 50, 60}}, {"tRNS", {128}}}),
       3,
       {0x800A141E, 0xFF28323C, 0xFF28323C}},
      // A 2x2 image has pixels in passes 1 (0,0), 6 (1,0) and 7 (the whole of row 1).
      {"gray 8 interlaced",
       BuildPng(2, 2, 8, 0, {0, 10, 0, 20, 0, 30, 40}, {}, 1),
       2,
       {0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E, 0xFF282828}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSurface expected = SurfaceOf(c.Width, int(c.Pixels.size()) / c.Width, c.Pixels);
    EXPECT_TRUE(SurfacesEqual(expected, Decode(c.Png), std::string("png-") + c.Name));
  }
}

TEST(PngReader, ReportsEveryTruncationAsAReadError) {
  const std::vector<uint8_t> png = EncodePng(Pattern(9, 4));
  for (size_t length = 0; length < png.size(); ++length) {
    // Below 8 bytes the signature itself is incomplete and the data is no PNG; from 8 on it is a
    // PNG that ends too soon, even with just the last checksum byte missing.
    if (length < 8) {
      EXPECT_THROW(DecodePng(png.data(), length), EInvalidGraphic) << length;
    } else {
      EXPECT_THROW(DecodePng(png.data(), length), EReadError) << length;
    }
  }
}

TEST(PngReader, AnswersEveryCorruptedByteWithAPictureOrALibraryError) {
  const std::vector<uint8_t> original = EncodePng(Pattern(6, 5));
  for (size_t i = 0; i < original.size(); ++i) {
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> png = original;
      png[i] ^= flip;
      try {
        const TSurface surface = Decode(png);
        // Pixels may differ, but not the size: IHDR's checksum covers it, so a flipped width or
        // height is refused. An exception of another type is not caught and fails the test.
        EXPECT_EQ(surface.Width(), 6) << "byte " << i;
        EXPECT_EQ(surface.Height(), 5) << "byte " << i;
      } catch (const EReadError&) {
      } catch (const EInvalidGraphic&) {
      }
    }
  }
}

// Each file passes one of the two limits and fails the other; decoding it anyway would
// allocate and fill a gigabyte of pixels.
TEST(PngReader, RefusesHugeImagesBeforeAllocatingTheirPixels) {
  // 16385 x 16384 is 16384 pixels above 2^28, yet 40000 bytes could expand to its 34 MB of rows,
  // as deflate reaches about 1032 to 1. 16383 x 16383 stays below 2^28, but its rows take about 1
  // GB, which 200 bytes cannot yield.
  const std::vector<uint8_t> cases[] = {
      BuildPng(16385, 16384, 1, 0, std::vector<uint8_t>(40000, 0)),
      BuildPng(16383, 16383, 8, 6, std::vector<uint8_t>(200, 0)),
  };
  for (const std::vector<uint8_t>& png : cases) {
    const TPeakMemory memory;
    EXPECT_THROW(Decode(png), EInvalidGraphic);
    EXPECT_LT(memory.GrowthBytes() >> 20, 64u);
  }
}

// Found by fuzzing: a 152-byte file whose text chunk claims 0x6D000025 bytes made libpng
// allocate (and touch) 1.8 GB before finding the data missing.
TEST(PngReader, RefusesAChunkLongerThanTheFileBeforeLibpngAllocatesIt) {
  // The claimed length is within PNG's own limit of 2^31 - 1, so it shows as wrong when compared
  // with the bytes that are left.
  const std::vector<uint8_t> png = [] {
    std::vector<uint8_t> bytes = BuildPng(5, 5, 8, 0, std::vector<uint8_t>(30, 0));
    const uint8_t text[] = {0x6D, 0x00, 0x00, 0x25, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'};
    bytes.insert(bytes.begin() + 33, std::begin(text), std::end(text));  // after IHDR
    return bytes;
  }();
  const TPeakMemory memory;
  EXPECT_TRUE(ThrowsLibraryError<EReadError>([&] { Decode(png); }, Messages::StreamRead));
  EXPECT_LT(memory.GrowthBytes() >> 20, 64u);
}

// Found by fuzzing: the same claim in a chunk header that the file cuts off before its CRC
// (9 bytes left) was read, and allocated, by libpng all the same.
TEST(PngReader, RefusesAChunkHeaderCutShortBeforeLibpngAllocatesIt) {
  std::vector<uint8_t> png = BuildPng(5, 5, 8, 0, std::vector<uint8_t>(30, 0));
  png.resize(33);  // the signature and IHDR
  // After length and type one byte is left, fewer than the four a checksum needs.
  const uint8_t text[] = {0x6A, 0x00, 0x00, 0x25, 't', 'E', 'X', 't', 0x82};
  png.insert(png.end(), std::begin(text), std::end(text));
  const TPeakMemory memory;
  EXPECT_TRUE(ThrowsLibraryError<EReadError>([&] { Decode(png); }, Messages::StreamRead));
  EXPECT_LT(memory.GrowthBytes() >> 20, 64u);
}

TEST(PngReader, RefusesHeadersItMustNotAllocateFor) {
  std::vector<uint8_t> tiny(200, 0);
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Png;
  };
  std::vector<uint8_t> badCrc = BuildPng(1, 1, 8, 0, {0, 0});
  // Byte 29 is the first of IHDR's checksum, so the header fields stay valid and just the checksum
  // fails.
  badCrc[29] ^= 1;
  // 16000 x 16000 is 256 million pixels, below 2^28, and fails for its 1 GB of rows. The wide case
  // has few pixels but is one above 2^24. The 40 'x' bytes could hold a signature and IHDR, so
  // they fail by content, not length.
  const TCase cases[] = {
      {"above 2^28 pixels", BuildPng(16385, 16384, 8, 0, tiny)},
      {"rows the data cannot hold", BuildPng(16000, 16000, 8, 6, tiny)},
      {"width above the limit", BuildPng((1u << 24) + 1, 1, 8, 0, tiny)},
      {"zero width", BuildPng(0, 1, 8, 0, tiny)},
      {"bad bit depth", BuildPng(1, 1, 7, 0, {0, 0})},
      {"header checksum", badCrc},
      {"not a PNG", std::vector<uint8_t>(40, 'x')},
  };
  for (const TCase& c : cases) {
    EXPECT_THROW(Decode(c.Png), EInvalidGraphic) << c.Name;
  }
  EXPECT_THROW(DecodePng(nullptr, 0), EInvalidGraphic);
}

}  // namespace
