#include "imaging/BmpRle.h"

#include <algorithm>

#include "pixels/SpanFill.h"
#include "imaging/BmpRowKernels.h"
#include "imaging/ByteReader.h"

namespace {

// The pen the runs move: a position in file row order (row 0 is the bottom row). A run is cut
// at the row end and leaves the pen there, so the pen never passes the right edge. Without a
// target it only follows the codes, which is how a stream is checked before its picture
// exists. The pen only moves forward, so no pixel is set twice.
class TRlePen {
 public:
  TRlePen(const TDibHeader& Header, const TBmpPalette& Palette, TSurface* Target)
      : FWidth(uint64_t(Header.Width)),
        FHeight(uint64_t(Header.Height)),
        FPalette(Palette),
        FTarget(Target) {}

  bool Finished() const { return FY >= FHeight; }
  uint64_t PixelsSet() const { return FPixelsSet; }

  void EndLine() {
    FX = 0;
    ++FY;
  }
  // A delta names a pixel to go on from; one outside the picture means the stream is broken.
  void Move(uint8_t Right, uint8_t Up) {
    if (FX + Right > FWidth || FY + Up >= FHeight) ThrowInvalidBitmap();
    FX += Right;
    FY += Up;
  }

  // Sets Count pixels, the i-th to palette index IndexAt(i), as far as the row reaches.
  template <typename TIndexAt>
  void Put(uint32_t Count, TIndexAt IndexAt) {
    const uint32_t visible = Visible(Count);
    if (FTarget) {
      TPixel* row = Here();
      for (uint32_t i = 0; i < visible; ++i) row[i] = FPalette[IndexAt(i)];
    }
    Advance(visible);
  }
  // The 8-bit cases of Put, a run of one index and a run of literal indices, written as
  // spans rather than pixel by pixel.
  void PutRepeated(uint32_t Count, uint8_t Index) {
    const uint32_t visible = Visible(Count);
    if (FTarget) Raster::FillSpan(Here(), visible, FPalette[Index]);
    Advance(visible);
  }
  void PutIndices(std::span<const uint8_t> Indices) {
    const uint32_t visible = Visible(uint32_t(Indices.size()));
    if (FTarget) BmpRows::IndicesSse2(Indices.data(), visible, FPalette.data(), Here());
    Advance(visible);
  }

 private:
  uint32_t Visible(uint32_t Count) const {
    return uint32_t(std::min<uint64_t>(Count, FWidth - FX));
  }
  TPixel* Here() const { return FTarget->Row(int(FHeight - 1 - FY)) + FX; }
  void Advance(uint32_t Visible) {
    FX += Visible;
    FPixelsSet += Visible;
  }

  uint64_t FX = 0;
  uint64_t FY = 0;
  uint64_t FWidth;
  uint64_t FHeight;
  uint64_t FPixelsSet = 0;
  const TBmpPalette& FPalette;
  TSurface* FTarget;
};

// Nibbles are read high first: index i of a run is the high nibble for even i.
uint8_t Nibble(uint8_t Byte, uint32_t Index) { return (Index & 1) ? Byte & 0x0F : Byte >> 4; }

// An absolute run: Count literal indices, padded to an even number of bytes. The padding
// holds no pixels; data that ends right after the last run's indices is whole.
void PutAbsolute(TByteReader& Reader, TRlePen& Pen, uint8_t Count, bool FourBit) {
  size_t length = FourBit ? (Count + 1) / 2 : Count;
  std::span<const uint8_t> bytes = Reader.ReadBytes(length);
  if (FourBit)
    Pen.Put(Count, [&](uint32_t i) { return Nibble(bytes[i / 2], i); });
  else
    Pen.PutIndices(bytes);
  if (length % 2 && !Reader.AtEnd()) Reader.Skip(1);
}

void PutEncoded(TRlePen& Pen, uint8_t Count, uint8_t Value, bool FourBit) {
  if (FourBit)
    Pen.Put(Count, [&](uint32_t i) { return Nibble(Value, i); });
  else
    Pen.PutRepeated(Count, Value);
}

enum TRleEscape : uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

// Follows the codes to the end of the bitmap, the end of the last row or the end of the data,
// whichever comes first; the data may end between two codes, not inside one. Every code
// consumes at least two bytes, so hostile data cannot loop for long.
void FollowRuns(std::span<const uint8_t> Data, bool FourBit, TRlePen& Pen) {
  TByteReader reader(Data, ThrowInvalidBitmap);
  while (!Pen.Finished() && !reader.AtEnd()) {
    uint8_t count = reader.ReadU8();
    uint8_t value = reader.ReadU8();
    if (count > 0) {
      PutEncoded(Pen, count, value, FourBit);
    } else if (value == EndOfLine) {
      Pen.EndLine();
    } else if (value == EndOfBitmap) {
      return;
    } else if (value == Delta) {
      uint8_t right = reader.ReadU8();
      uint8_t up = reader.ReadU8();
      Pen.Move(right, up);
    } else {
      PutAbsolute(reader, Pen, value, FourBit);
    }
  }
}

}  // namespace

TBmpImage DecodeBmpRle(std::span<const uint8_t> Data, const TDibHeader& Header,
                       const TBmpPalette& Palette) {
  if (Header.ImageSize > 0) {
    if (Data.size() < Header.ImageSize) TByteReader::ThrowStreamRead();
    Data = Data.first(Header.ImageSize);
  }
  const bool fourBit = Header.Compression == TBmpCompression::Rle4;
  TRlePen check(Header, Palette, nullptr);
  FollowRuns(Data, fourBit, check);

  // The check has counted the pixels the runs set: when they are all of them, nothing needs
  // clearing first.
  TBmpImage image;
  image.HasTransparentPixels = check.PixelsSet() < uint64_t(Header.Width) * uint64_t(Header.Height);
  image.Pixels = image.HasTransparentPixels ? TSurface::Zeroed(Header.Width, Header.Height)
                                            : TSurface::Uninitialized(Header.Width, Header.Height);
  TRlePen pen(Header, Palette, &image.Pixels);
  FollowRuns(Data, fourBit, pen);
  return image;
}
