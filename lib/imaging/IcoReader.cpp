#include "imaging/IcoReader.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "imaging/BmpHeader.h"
#include "imaging/BmpReader.h"
#include "imaging/ByteReader.h"
#include "imaging/PngReader.h"
#include "objects/Exception.h"

// ICONDIR: reserved u16 = 0, type u16 (1 icon, 2 cursor), count u16. Then count entries of
// 16 bytes: width u8, height u8, colour count u8, reserved u8, planes u16 (cursors: hot spot
// x), bit count u16 (cursors: hot spot y), bytesInRes u32, imageOffset u32 from the file start.
// An image is either a PNG file or a DIB whose height counts the colour rows and, after them,
// a 1-bit AND mask of the same size, bottom row first.

namespace {

constexpr size_t DirectoryHeaderSize = 6;
constexpr uint16_t IconType = 1;
constexpr uint16_t CursorType = 2;
// Real files hold a few dozen images; entries past this many are not read.
constexpr size_t MaxEntries = 256;
// The largest side a directory entry can state (one byte, 0 meaning 256).
constexpr int32_t MaxBitmapSide = 256;
// All images of one file together. 256 bitmaps of the largest size just fit; PNG images may
// be larger, but many entries naming the same small, highly compressed PNG cannot make the
// reader allocate without bound.
constexpr uint64_t MaxIconFilePixels = uint64_t(1) << 24;
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t PngHeaderChunk[4] = {'I', 'H', 'D', 'R'};
constexpr int PngBitCount = 32;

[[noreturn]] void ThrowInvalidIcon() { throw EInvalidGraphic(Messages::IconInvalid); }

void ClaimPixels(uint64_t Count, uint64_t& PixelsLeft) {
  if (Count > PixelsLeft) ThrowInvalidIcon();
  PixelsLeft -= Count;
}

// The stored bytes of each image, in directory order.
std::vector<std::span<const uint8_t>> ReadDirectory(std::span<const uint8_t> Bytes) {
  TByteReader header(Bytes);  // a file shorter than its header is a read error, not a bad icon
  uint16_t reserved = header.ReadU16();
  uint16_t type = header.ReadU16();
  uint16_t count = header.ReadU16();
  if (reserved != 0 || (type != IconType && type != CursorType) || count == 0) ThrowInvalidIcon();

  TByteReader entries(Bytes, ThrowInvalidIcon);
  entries.Seek(DirectoryHeaderSize);
  std::vector<std::span<const uint8_t>> images;
  const size_t considered = std::min<size_t>(count, MaxEntries);
  images.reserve(considered);
  for (size_t i = 0; i < considered; ++i) {
    // The sizes, colour count and hot spot are not needed: the image data states its own.
    entries.Skip(8);
    uint32_t size = entries.ReadU32();
    uint32_t offset = entries.ReadU32();
    if (size == 0 || uint64_t(offset) + size > Bytes.size()) ThrowInvalidIcon();
    images.push_back(Bytes.subspan(offset, size));
  }
  return images;
}

// ---- bitmap images ----

bool HasAlphaChannel(const TDibHeader& Header) {
  return (Header.BitCount == 16 || Header.BitCount == 32) && Header.Masks.Alpha != 0;
}

bool AnyAlpha(const TSurface& Surface) {
  const TPixel* pixels = Surface.Data();
  return std::any_of(pixels, pixels + size_t(Surface.Width()) * size_t(Surface.Height()),
                     [](TPixel Pixel) { return (Pixel >> 24) != 0; });
}

uint64_t MaskStride(int32_t Width) { return (uint64_t(Width) + 31) / 32 * 4; }

// A set AND bit keeps the screen under the pixel (inverted where the colour is not black),
// which a surface can only show as transparent; a clear bit shows the colour, opaque.
void ApplyMask(std::span<const uint8_t> Mask, TSurface& Surface) {
  const size_t stride = size_t(MaskStride(Surface.Width()));
  for (int row = 0; row < Surface.Height(); ++row) {
    const uint8_t* bits = Mask.data() + size_t(row) * stride;
    TPixel* target = Surface.Row(Surface.Height() - 1 - row);
    for (int x = 0; x < Surface.Width(); ++x) {
      bool transparent = (bits[x / 8] >> (7 - x % 8)) & 1;
      target[x] = transparent ? 0 : target[x] | 0xFF000000u;
    }
  }
}

TIconImage DecodeBitmapImage(std::span<const uint8_t> Data, uint64_t& PixelsLeft) {
  const TDibHeader header = ReadDibHeader(Data);
  // The mask always follows the colour rows bottom-up, so neither may be stored top-down, and
  // neither may be compressed: the mask's place would depend on the compressed size.
  if (header.TopDown || header.Height % 2 != 0) ThrowInvalidIcon();
  if (header.Compression != TBmpCompression::Rgb &&
      header.Compression != TBmpCompression::BitFields)
    ThrowInvalidIcon();
  const int32_t height = header.Height / 2;
  if (header.Width == 0 || height == 0 || header.Width > MaxBitmapSide || height > MaxBitmapSide)
    ThrowInvalidIcon();
  ClaimPixels(uint64_t(header.Width) * uint64_t(height), PixelsLeft);

  // The colour rows start right after the colour table, as DecodeDib reads them.
  const uint64_t maskOffset = header.PaletteEnd() + header.Stride() * uint64_t(height);
  const uint64_t maskSize = MaskStride(header.Width) * uint64_t(height);
  if (maskOffset > Data.size() || maskSize > Data.size() - maskOffset) ThrowInvalidIcon();

  TDibOptions options;
  options.HeightIncludesMask = true;
  options.KeepAlpha = HasAlphaChannel(header);
  TIconImage decoded;
  decoded.BitCount = header.BitCount;
  TSurface& pixels = decoded.Pixels;
  pixels = DecodeDib(Data, options);
  // 32-bit images written before alpha existed leave the fourth byte 0 and rely on the mask.
  if (!options.KeepAlpha || !AnyAlpha(pixels))
    ApplyMask(Data.subspan(size_t(maskOffset), size_t(maskSize)), pixels);
  return decoded;
}

// ---- PNG images ----

bool IsPng(std::span<const uint8_t> Data) {
  return Data.size() >= std::size(PngSignature) &&
         std::equal(std::begin(PngSignature), std::end(PngSignature), Data.begin());
}

uint32_t ReadBigEndian32(TByteReader& Reader) {
  std::span<const uint8_t> bytes = Reader.ReadBytes(4);
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
         bytes[3];
}

// The pixel count from the header chunk, which comes first in every PNG file, so that the
// budget is checked before libpng allocates anything for the pixels.
uint64_t PngPixelCount(std::span<const uint8_t> Data) {
  TByteReader reader(Data, ThrowInvalidIcon);
  reader.Skip(std::size(PngSignature) + 4);  // the signature and the chunk length
  std::span<const uint8_t> type = reader.ReadBytes(4);
  if (!std::equal(type.begin(), type.end(), std::begin(PngHeaderChunk))) ThrowInvalidIcon();
  uint64_t width = ReadBigEndian32(reader);
  return width * ReadBigEndian32(reader);
}

TIconImage DecodePngImage(std::span<const uint8_t> Data, uint64_t& PixelsLeft) {
  ClaimPixels(PngPixelCount(Data), PixelsLeft);
  TIconImage decoded;
  decoded.BitCount = PngBitCount;
  decoded.Pixels = DecodePng(Data.data(), Data.size());
  return decoded;
}

TIconImage DecodeImage(std::span<const uint8_t> Data, uint64_t& PixelsLeft) {
  TIconImage decoded;
  try {
    decoded = IsPng(Data) ? DecodePngImage(Data, PixelsLeft) : DecodeBitmapImage(Data, PixelsLeft);
  } catch (const Exception&) {
    // The bitmap and PNG readers name their own formats; to the caller it is a bad icon.
    ThrowInvalidIcon();
  }
  decoded.Width = decoded.Pixels.Width();
  decoded.Height = decoded.Pixels.Height();
  return decoded;
}

// Smaller ranks are better: exact size, then larger ones nearest first, then smaller ones
// nearest first; within each, deeper colour first.
std::tuple<int, int64_t, int> Rank(const TIconImage& Image, int Size) {
  if (Image.Width == Size && Image.Height == Size) return {0, 0, -Image.BitCount};
  const int64_t side = std::max(Image.Width, Image.Height);
  if (side >= Size) return {1, side - Size, -Image.BitCount};
  return {2, int64_t(Size) - side, -Image.BitCount};
}

}  // namespace

std::vector<TIconImage> DecodeIconFile(std::span<const uint8_t> Bytes) {
  const std::vector<std::span<const uint8_t>> entries = ReadDirectory(Bytes);
  std::vector<TIconImage> images;
  images.reserve(entries.size());
  uint64_t pixelsLeft = MaxIconFilePixels;
  for (std::span<const uint8_t> data : entries) images.push_back(DecodeImage(data, pixelsLeft));
  return images;
}

size_t ClosestIconImage(std::span<const TIconImage> Images, int Size) {
  // min_element keeps the first of equal ranks, so directory order breaks the last tie.
  auto best = std::min_element(
      Images.begin(), Images.end(),
      [Size](const TIconImage& A, const TIconImage& B) { return Rank(A, Size) < Rank(B, Size); });
  return size_t(best - Images.begin());
}

TSurface DecodeIcon(std::span<const uint8_t> Bytes, int Size) {
  std::vector<TIconImage> images = DecodeIconFile(Bytes);
  return std::move(images[ClosestIconImage(images, Size)].Pixels);
}
