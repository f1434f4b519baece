#include "imaging/BmpReader.h"

#include <optional>

#include "imaging/BmpHeader.h"
#include "imaging/BmpPixels.h"
#include "imaging/BmpRle.h"
#include "imaging/ByteReader.h"
#include "objects/Exception.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint16_t BitmapSignature = 0x4D42;  // "BM"

// The pixels start where the file header says, counted from the start of the file. Some
// writers leave that offset 0 or count it from the info header instead; either way it then
// points into the headers, and such files keep their pixels right after the colour table.
// An offset inside the colour table means one of two things: the table is shorter than its
// header says, as some OS/2 writers store it, and the offset marks its end; or the writer
// left the table out of the offset. A file that holds the whole table and the pixels after
// it is of the second kind.
uint64_t ChoosePixelOffset(const TDibHeader& Header, std::optional<uint32_t> FileOffset,
                           size_t DibSize) {
  const uint64_t tableEnd = Header.PaletteEnd();
  if (!FileOffset || *FileOffset < FileHeaderSize + Header.PaletteOffset) return tableEnd;
  const uint64_t offset = *FileOffset - FileHeaderSize;
  if (offset >= tableEnd) return offset;
  const bool compressed =
      Header.Compression == TBmpCompression::Rle8 || Header.Compression == TBmpCompression::Rle4;
  const uint64_t pixelBytes = compressed ? Header.ImageSize : Header.RowsSize();
  return tableEnd + pixelBytes <= DibSize ? tableEnd : offset;
}

TDibParts ReadDibParts(std::span<const uint8_t> Dib, std::optional<uint32_t> FileOffset,
                       const TDibOptions& Options) {
  TDibParts parts;
  parts.Header = ReadDibHeader(Dib);
  TDibHeader& header = parts.Header;
  if (Options.HeightIncludesMask) header.Height /= 2;
  if (header.IsEmpty()) return parts;
  uint64_t pixelOffset = ChoosePixelOffset(header, FileOffset, Dib.size());
  parts.Palette = ReadBmpPalette(Dib, header, pixelOffset);
  if (pixelOffset > Dib.size()) TByteReader::ThrowStreamRead();
  parts.Pixels = Dib.subspan(size_t(pixelOffset));
  if (!parts.IsRunLength() && header.RowsSize() > parts.Pixels.size())
    TByteReader::ThrowStreamRead();
  return parts;
}

TBmpImage DecodeParts(const TDibParts& Parts, const TDibOptions& Options) {
  if (Parts.Header.IsEmpty()) return TBmpImage();
  if (Parts.IsRunLength()) return DecodeBmpRle(Parts.Pixels, Parts.Header, Parts.Palette);
  TBmpImage image;
  image.Pixels = TSurface::Uninitialized(Parts.Header.Width, Parts.Header.Height);
  DecodeBmpRows(Parts.Pixels, Parts.Header, Parts.Palette, Options.KeepAlpha, image.Pixels);
  return image;
}

}  // namespace

TDibParts ReadBmpParts(std::span<const uint8_t> Bytes) {
  if (Bytes.empty()) return TDibParts();
  TByteReader file(Bytes);
  TByteReader fileHeader(file.ReadBytes(FileHeaderSize));
  if (fileHeader.ReadU16() != BitmapSignature) ThrowInvalidBitmap();
  fileHeader.Skip(8);  // the file size, which writers get wrong, and two reserved words
  uint32_t pixelOffset = fileHeader.ReadU32();
  return ReadDibParts(Bytes.subspan(FileHeaderSize), pixelOffset, TDibOptions());
}

TBmpImage DecodeBmp(std::span<const uint8_t> Bytes) {
  return DecodeParts(ReadBmpParts(Bytes), TDibOptions());
}

TSurface DecodeDib(std::span<const uint8_t> Bytes, const TDibOptions& Options) {
  if (Bytes.empty()) return TSurface();
  return DecodeParts(ReadDibParts(Bytes, std::nullopt, Options), Options).Pixels;
}
