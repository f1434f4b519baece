#include "imaging/BmpHeader.h"

#include <algorithm>
#include <bit>

#include "imaging/ByteReader.h"
#include "objects/Exception.h"

void ThrowInvalidBitmap() { throw EInvalidGraphic(Messages::BitmapInvalid); }

namespace {

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t LargestHeaderSize = 124;

// The 12-byte header of the oldest files; the OS/2 2.x header, of which a file stores only its
// first cbFix bytes (16 to 64); and the info headers of 40, 52, 56, 108 and 124 bytes, each
// of which extends the one before. The OS/2 and info headers share their first 40 bytes.
enum class THeaderKind { Core, Os2, Info };

THeaderKind ClassifyHeader(uint32_t Size) {
  if (Size == CoreHeaderSize) return THeaderKind::Core;
  if (Size == 40 || Size == 52 || Size == 56 || Size == 108 || Size == 124)
    return THeaderKind::Info;
  if (Size >= 16 && Size <= 64) return THeaderKind::Os2;
  ThrowInvalidBitmap();
}

// The header copied into a zeroed buffer of the largest size, so that the fields a short
// OS/2 header leaves out read as 0.
class THeaderFields {
 public:
  THeaderFields(std::span<const uint8_t> Dib, uint32_t Size) {
    TByteReader reader(Dib);
    std::span<const uint8_t> bytes = reader.ReadBytes(Size);
    std::copy(bytes.begin(), bytes.end(), FBytes.begin());
  }
  uint16_t U16(size_t Offset) const { return uint16_t(FBytes[Offset] | (FBytes[Offset + 1] << 8)); }
  uint32_t U32(size_t Offset) const { return U16(Offset) | (uint32_t(U16(Offset + 2)) << 16); }

 private:
  std::array<uint8_t, LargestHeaderSize> FBytes{};
};

bool IsContiguous(uint32_t Mask) {
  if (Mask == 0) return true;
  uint32_t shifted = Mask >> std::countr_zero(Mask);
  return (shifted & (shifted + 1)) == 0;
}

bool MaskFits(uint32_t Mask, uint16_t BitCount) {
  return BitCount >= 32 || (Mask >> BitCount) == 0;
}

// Colour masks must each be one run of bits inside the pixel and must not overlap. A bad
// alpha mask is dropped instead: the colours are still readable, and writers often leave
// junk there for 16-bit data.
TColorMasks ValidateMasks(TColorMasks Masks, uint16_t BitCount) {
  for (uint32_t mask : {Masks.Red, Masks.Green, Masks.Blue})
    if (!IsContiguous(mask) || !MaskFits(mask, BitCount)) ThrowInvalidBitmap();
  if ((Masks.Red & Masks.Green) || (Masks.Red & Masks.Blue) || (Masks.Green & Masks.Blue))
    ThrowInvalidBitmap();
  uint32_t colour = Masks.Red | Masks.Green | Masks.Blue;
  if (!IsContiguous(Masks.Alpha) || !MaskFits(Masks.Alpha, BitCount) || (Masks.Alpha & colour))
    Masks.Alpha = 0;
  return Masks;
}

TColorMasks DefaultMasks(uint16_t BitCount) {
  if (BitCount == 16) return TColorMasks{0x7C00, 0x03E0, 0x001F, 0};
  return TColorMasks{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
}

bool IsValidDepth(TBmpCompression Compression, uint16_t BitCount, THeaderKind Kind) {
  switch (Compression) {
    case TBmpCompression::Rgb:
      if (Kind == THeaderKind::Core)
        return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 24;
      // 2 bits per pixel, a 4-colour table, comes from handheld devices and their info headers.
      if (Kind == THeaderKind::Info && BitCount == 2) return true;
      return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
             BitCount == 32;
    case TBmpCompression::Rle8:
      return BitCount == 8;
    case TBmpCompression::Rle4:
      return BitCount == 4;
    case TBmpCompression::BitFields:
      return BitCount == 16 || BitCount == 32;
  }
  return false;
}

// Not decoded: JPEG and PNG payloads (4, 5), the four-mask alpha bitfields of handheld
// systems (6), and the OS/2 meanings of 3 and 4 (Huffman 1D, RLE24).
TBmpCompression ReadCompression(uint32_t Value, THeaderKind Kind) {
  if (Value <= 2 || (Value == 3 && Kind == THeaderKind::Info)) return TBmpCompression(Value);
  ThrowInvalidBitmap();
}

void ReadMasks(std::span<const uint8_t> Dib, const THeaderFields& Fields, TDibHeader& Header) {
  Header.PaletteOffset = Header.HeaderSize;
  if (Header.Compression != TBmpCompression::BitFields) {
    Header.Masks = DefaultMasks(Header.BitCount);
    return;
  }
  TColorMasks masks;
  if (Header.HeaderSize == InfoHeaderSize) {
    TByteReader reader(Dib);
    reader.Seek(InfoHeaderSize);
    masks.Red = reader.ReadU32();
    masks.Green = reader.ReadU32();
    masks.Blue = reader.ReadU32();
    Header.PaletteOffset = InfoHeaderSize + 12;
  } else {
    masks.Red = Fields.U32(40);
    masks.Green = Fields.U32(44);
    masks.Blue = Fields.U32(48);
    if (Header.HeaderSize >= 56) masks.Alpha = Fields.U32(52);
  }
  Header.Masks = ValidateMasks(masks, Header.BitCount);
}

void SetPaletteSize(TDibHeader& Header, uint32_t ColorsUsed) {
  if (Header.BitCount > 8) {
    Header.PaletteStored = ColorsUsed;  // an optional hint table, skipped
    return;
  }
  uint32_t entries = uint32_t(1) << Header.BitCount;
  Header.PaletteStored = (ColorsUsed == 0 || ColorsUsed > entries) ? entries : ColorsUsed;
  Header.PaletteUsed = uint32_t(Header.PaletteStored);
}

void ReadCoreHeader(const THeaderFields& Fields, TDibHeader& Header) {
  Header.Width = Fields.U16(4);
  Header.Height = Fields.U16(6);
  if (Fields.U16(8) != 1) ThrowInvalidBitmap();
  Header.BitCount = Fields.U16(10);
  if (!IsValidDepth(TBmpCompression::Rgb, Header.BitCount, THeaderKind::Core)) ThrowInvalidBitmap();
  Header.PaletteOffset = CoreHeaderSize;
  Header.PaletteEntrySize = 3;
  SetPaletteSize(Header, 0);
}

void ReadInfoHeader(std::span<const uint8_t> Dib, const THeaderFields& Fields, THeaderKind Kind,
                    TDibHeader& Header) {
  int32_t width = int32_t(Fields.U32(4));
  int32_t height = int32_t(Fields.U32(8));
  if (Fields.U16(12) != 1) ThrowInvalidBitmap();
  Header.BitCount = Fields.U16(14);
  Header.Compression = ReadCompression(Fields.U32(16), Kind);
  if (!IsValidDepth(Header.Compression, Header.BitCount, Kind)) ThrowInvalidBitmap();
  // Only the info headers have a sign: a negative height stores the top row first.
  if (width < 0 || height == INT32_MIN || (height < 0 && Kind != THeaderKind::Info))
    ThrowInvalidBitmap();
  Header.TopDown = height < 0;
  if (Header.TopDown && Header.Compression != TBmpCompression::Rgb &&
      Header.Compression != TBmpCompression::BitFields)
    ThrowInvalidBitmap();
  Header.Width = width;
  Header.Height = height < 0 ? -height : height;
  Header.ImageSize = Fields.U32(20);
  ReadMasks(Dib, Fields, Header);
  SetPaletteSize(Header, Fields.U32(32));
}

}  // namespace

TDibHeader ReadDibHeader(std::span<const uint8_t> Dib) {
  TByteReader reader(Dib);
  TDibHeader header;
  header.HeaderSize = reader.ReadU32();
  THeaderKind kind = ClassifyHeader(header.HeaderSize);
  THeaderFields fields(Dib, header.HeaderSize);
  if (kind == THeaderKind::Core)
    ReadCoreHeader(fields, header);
  else
    ReadInfoHeader(Dib, fields, kind, header);
  if (uint64_t(header.Width) * uint64_t(header.Height) > MaxBitmapPixels) ThrowInvalidBitmap();
  return header;
}

TBmpPalette ReadBmpPalette(std::span<const uint8_t> Dib, const TDibHeader& Header,
                           uint64_t PixelOffset) {
  TBmpPalette palette;
  palette.fill(PixelRGB(0, 0, 0));
  uint64_t count = 0;
  if (PixelOffset > Header.PaletteOffset)
    count = std::min<uint64_t>(Header.PaletteUsed,
                               (PixelOffset - Header.PaletteOffset) / Header.PaletteEntrySize);
  TByteReader reader(Dib);
  reader.Seek(Header.PaletteOffset);
  std::span<const uint8_t> table = reader.ReadBytes(size_t(count) * Header.PaletteEntrySize);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = table.data() + i * Header.PaletteEntrySize;
    palette[i] = PixelRGB(entry[2], entry[1], entry[0]);
  }
  return palette;
}
