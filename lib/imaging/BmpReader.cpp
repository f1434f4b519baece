#include "imaging/BmpReader.h"

#include <optional>

#include "imaging/BmpHeader.h"
#include "imaging/BmpPixels.h"
#include "imaging/BmpRle.h"
#include "imaging/ByteReader.h"
#include "objects/Exception.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr size_t HeaderSizeField = 4;
constexpr uint16_t BitmapSignature = 0x4D42;  // "BM"

// The pixels start where the file header says, counted from the start of the file. Some
// writers leave that offset 0 or count it from the info header instead; either way it then
// points into the headers, and such files keep their pixels right after the colour table.
uint64_t ChoosePixelOffset(const TDibHeader& Header, std::optional<uint32_t> FileOffset) {
  if (!FileOffset || *FileOffset < FileHeaderSize + Header.PaletteOffset)
    return Header.PaletteEnd();
  return *FileOffset - FileHeaderSize;
}

TSurface DecodeRows(std::span<const uint8_t> Pixels, const TDibHeader& Header,
                    const TBmpPalette& Palette, const TDibOptions& Options) {
  // A file whose rows end early is refused rather than shown with a black remainder, so a
  // damaged file is not mistaken for a good one.
  if (Header.Stride() * uint64_t(Header.Height) > Pixels.size()) ThrowInvalidBitmap();
  TSurface surface = TSurface::Uninitialized(Header.Width, Header.Height);
  DecodeBmpRows(Pixels, Header, Palette, Options.KeepAlpha, surface);
  return surface;
}

TSurface DecodeDibAt(std::span<const uint8_t> Dib, std::optional<uint32_t> FileOffset,
                     const TDibOptions& Options) {
  TDibHeader header = ReadDibHeader(Dib);
  if (Options.HeightIncludesMask) header.Height /= 2;
  if (header.IsEmpty()) return TSurface();
  uint64_t pixelOffset = ChoosePixelOffset(header, FileOffset);
  TBmpPalette palette = ReadBmpPalette(Dib, header, pixelOffset);
  if (pixelOffset > Dib.size()) ThrowInvalidBitmap();
  std::span<const uint8_t> pixels = Dib.subspan(size_t(pixelOffset));
  if (header.Compression != TBmpCompression::Rle8 && header.Compression != TBmpCompression::Rle4)
    return DecodeRows(pixels, header, palette, Options);
  TSurface surface(header.Width, header.Height, palette[0]);
  DecodeBmpRle(pixels, header, palette, surface);
  return surface;
}

}  // namespace

TSurface DecodeBmp(std::span<const uint8_t> Bytes) {
  if (Bytes.empty()) return TSurface();
  TByteReader file(Bytes);
  TByteReader fileHeader(file.ReadBytes(FileHeaderSize));
  if (fileHeader.ReadU16() != BitmapSignature) ThrowInvalidBitmap();
  fileHeader.Skip(8);  // the file size, which writers get wrong, and two reserved words
  uint32_t pixelOffset = fileHeader.ReadU32();
  file.Skip(HeaderSizeField);
  return DecodeDibAt(Bytes.subspan(FileHeaderSize), pixelOffset, TDibOptions());
}

TSurface DecodeDib(std::span<const uint8_t> Bytes, const TDibOptions& Options) {
  if (Bytes.empty()) return TSurface();
  if (Bytes.size() < HeaderSizeField) TByteReader::ThrowStreamRead();
  return DecodeDibAt(Bytes, std::nullopt, Options);
}
