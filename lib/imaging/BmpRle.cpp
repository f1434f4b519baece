#include "imaging/BmpRle.h"

#include <algorithm>

#include "imaging/ByteReader.h"

namespace {

// The pen the runs move: a position in file row order (row 0 is the bottom row) that may run
// past the row end or below the last row, where writes are dropped.
class TRlePen {
 public:
  TRlePen(const TDibHeader& Header, const TBmpPalette& Palette, TSurface& Target)
      : FWidth(uint64_t(Header.Width)),
        FHeight(uint64_t(Header.Height)),
        FPalette(Palette),
        FTarget(Target) {}

  bool Finished() const { return FY >= FHeight; }
  void EndLine() {
    FX = 0;
    ++FY;
  }
  void Move(uint8_t Right, uint8_t Up) {
    FX += Right;
    FY += Up;
  }

  // Writes Count pixels, the i-th of palette index IndexAt(i), clipped to the current row.
  template <typename TIndexAt>
  void Put(uint32_t Count, TIndexAt IndexAt) {
    if (FY < FHeight && FX < FWidth) {
      TPixel* row = FTarget.Row(int(FHeight - 1 - FY)) + FX;
      uint32_t visible = uint32_t(std::min<uint64_t>(Count, FWidth - FX));
      for (uint32_t i = 0; i < visible; ++i) row[i] = FPalette[IndexAt(i)];
    }
    FX += Count;
  }

 private:
  uint64_t FX = 0;
  uint64_t FY = 0;
  uint64_t FWidth;
  uint64_t FHeight;
  const TBmpPalette& FPalette;
  TSurface& FTarget;
};

// Nibbles are read high first: index i of a run is the high nibble for even i.
uint8_t Nibble(uint8_t Byte, uint32_t Index) { return (Index & 1) ? Byte & 0x0F : Byte >> 4; }

// An absolute run: Count literal indices, padded to an even number of bytes.
void PutAbsolute(TByteReader& Reader, TRlePen& Pen, uint8_t Count, bool FourBit) {
  size_t length = FourBit ? (Count + 1) / 2 : Count;
  std::span<const uint8_t> bytes = Reader.ReadBytes(length);
  if (FourBit)
    Pen.Put(Count, [&](uint32_t i) { return Nibble(bytes[i / 2], i); });
  else
    Pen.Put(Count, [&](uint32_t i) { return bytes[i]; });
  if (length % 2) Reader.Skip(1);
}

void PutEncoded(TRlePen& Pen, uint8_t Count, uint8_t Value, bool FourBit) {
  if (FourBit)
    Pen.Put(Count, [&](uint32_t i) { return Nibble(Value, i); });
  else
    Pen.Put(Count, [&](uint32_t) { return Value; });
}

enum TRleEscape : uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

}  // namespace

void DecodeBmpRle(std::span<const uint8_t> Data, const TDibHeader& Header,
                  const TBmpPalette& Palette, TSurface& Target) {
  TByteReader reader(Data, ThrowInvalidBitmap);
  TRlePen pen(Header, Palette, Target);
  const bool fourBit = Header.Compression == TBmpCompression::Rle4;
  // Every step consumes at least two bytes, so hostile data cannot loop for long.
  while (!pen.Finished()) {
    uint8_t count = reader.ReadU8();
    uint8_t value = reader.ReadU8();
    if (count > 0) {
      PutEncoded(pen, count, value, fourBit);
    } else if (value == EndOfLine) {
      pen.EndLine();
    } else if (value == EndOfBitmap) {
      return;
    } else if (value == Delta) {
      uint8_t right = reader.ReadU8();
      uint8_t up = reader.ReadU8();
      pen.Move(right, up);
    } else {
      PutAbsolute(reader, pen, value, fourBit);
    }
  }
}
