#include "imaging/BmpRle.h"

#include <immintrin.h>

#include <algorithm>

#include "imaging/BmpRowKernels.h"
#include "imaging/ByteReader.h"
#include "pixels/SpanFill.h"

namespace {

// Nearly all runs of a natural picture are this short or shorter.
constexpr uint32_t ShortRun = 16;

void FillShortRun(TPixel* Target, TPixel Color) {
  const __m128i four = _mm_set1_epi32(int(Color));
  for (uint32_t i = 0; i < ShortRun; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + i), four);
}

// The pen the runs move: a position in file row order (row 0 is the bottom row). A run is cut
// at the row end and leaves the pen there, so the pen never passes the right edge. Without a
// target it only follows the codes, which is how a stream is checked before its picture
// exists. The pen only moves forward, so no pixel is set twice. With ZeroSkipped, every pixel
// it passes over without setting (by a delta, an end of line, or Finish) is set to 0 then,
// so that a picture allocated uninitialised is written exactly once.
class TRlePen {
 public:
  TRlePen(const TDibHeader& Header, const TBmpPalette& Palette, TSurface* Target, bool ZeroSkipped)
      : FWidth(uint64_t(Header.Width)),
        FHeight(uint64_t(Header.Height)),
        FPalette(&Palette),
        FTarget(Target),
        FZeroSkipped(Target && ZeroSkipped) {
    FindRow();
  }

  bool Finished() const { return FY >= FHeight; }
  uint64_t PixelsSet() const { return FPixelsSet; }

  void EndLine() { SkipTo(0, FY + 1); }
  // A delta names a pixel to go on from; one outside the picture means the stream is broken.
  void Move(uint8_t Right, uint8_t Up) {
    if (FX + Right > FWidth || FY + Up >= FHeight) ThrowInvalidBitmap();
    SkipTo(FX + Right, FY + Up);
  }
  // The bitmap or its data has ended: the rest of the picture is passed over.
  void Finish() {
    if (!Finished()) SkipTo(0, FHeight);
  }

  // Sets Count pixels, the i-th to palette index IndexAt(i), as far as the row reaches.
  template <typename TIndexAt>
  void Put(uint32_t Count, TIndexAt IndexAt) {
    const uint32_t visible = Visible(Count);
    if (FRow)
      for (uint32_t i = 0; i < visible; ++i) FRow[FX + i] = (*FPalette)[IndexAt(i)];
    Advance(visible);
  }
  // The 8-bit cases of Put, a run of one index and a run of literal indices, written as
  // spans rather than pixel by pixel.
  // Most runs are short: with ZeroSkipped every pixel after the pen is written later anyway,
  // so a short run inside the row is written as thirty-two pixels, without branching on
  // its length.
  void PutRepeated(uint32_t Count, uint8_t Index) {
    const uint32_t visible = Visible(Count);
    if (FZeroSkipped && Count <= ShortRun && FX + ShortRun <= FWidth)
      FillShortRun(FRow + FX, (*FPalette)[Index]);
    else if (FRow)
      Raster::FillSpan(FRow + FX, visible, (*FPalette)[Index]);
    Advance(visible);
  }
  // Follows 8-bit encoded and absolute runs from the start of Data, while the pen writes with
  // ZeroSkipped, up to the first other code or a code the data cuts off; returns the bytes
  // taken. The position lives in locals: the pixel stores may alias the pen's members.
  // A run of up to 48 pixels that starts 48 pixels or more before the row's end is three
  // 32-byte stores of 24 pixels, and three more when it is longer (the pixels after a shorter
  // one are written by later codes), instead of a loop whose length is the run's. Nearly all
  // runs of a natural picture take the first three alone: the stores, not the rare
  // mispredicted branch to the next three, are what a run costs.
  __attribute__((target("avx2"))) size_t PutRuns8(std::span<const uint8_t> Data) {
    const uint8_t* p = Data.data();
    const uint8_t* const end = p + Data.size();
    TPixel* const row = FRow;
    const TPixel* const palette = FPalette->data();
    const uint64_t width = FWidth;
    const uint64_t start = FX;
    uint64_t x = start;
    while (end - p >= 2) {
      const uint32_t count = p[0];
      if (count == 0) {
        const uint32_t length = p[1];
        if (length < 3 || uint64_t(end - p) < 2 + uint64_t(length)) break;
        // Whole groups of eight where the data and the row have room for them: the pixels
        // past the run are written again later, and no tail loop runs.
        const uint64_t whole = (length + 7) & ~uint64_t(7);
        const bool roomy = x + whole <= width && uint64_t(end - p) >= 2 + whole;
        const uint64_t visible = std::min<uint64_t>(length, width - x);
        BmpRows::IndicesAvx2(p + 2, size_t(roomy ? whole : visible), palette, row + x);
        x += visible;
        p = std::min(p + 2 + length + (length & 1), end);
        continue;
      }
      const TPixel color = palette[p[1]];
      p += 2;
      if (count <= 48 && x + 48 <= width) {
        // The pixels past a shorter run are written again by the codes after it, so the
        // same stores serve every length up to 24: no branch on it to mispredict.
        const __m256i eight = _mm256_set1_epi32(int(color));
        TPixel* at = row + x;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 8), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 16), eight);
        if (count > 24) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 24), eight);
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32), eight);
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 40), eight);
        }
        x += count;
      } else {
        const uint64_t visible = std::min<uint64_t>(count, width - x);
        Raster::FillSpan(row + x, size_t(visible), color);
        x += visible;
      }
    }
    FX = x;
    FPixelsSet += x - start;
    return size_t(p - Data.data());
  }
  bool WritesRuns8() const { return FZeroSkipped && FRow && BmpRows::HasAvx2(); }

  void PutIndices(std::span<const uint8_t> Indices) {
    const uint32_t visible = Visible(uint32_t(Indices.size()));
    if (FRow) BmpRows::IndicesSse2(Indices.data(), visible, FPalette->data(), FRow + FX);
    Advance(visible);
  }

 private:
  uint32_t Visible(uint32_t Count) const {
    return uint32_t(std::min<uint64_t>(Count, FWidth - FX));
  }
  void Advance(uint32_t Visible) {
    FX += Visible;
    FPixelsSet += Visible;
  }
  void FindRow() { FRow = FTarget && !Finished() ? FTarget->Row(int(FHeight - 1 - FY)) : nullptr; }
  // Moves the pen forward to (X, Y), which is no farther than the start of row FHeight.
  void SkipTo(uint64_t X, uint64_t Y) {
    if (FZeroSkipped) {
      while (FY < Y) {
        std::fill(FRow + FX, FRow + FWidth, TPixel(0));
        FX = 0;
        ++FY;
        FindRow();
      }
      if (FRow) std::fill(FRow + FX, FRow + X, TPixel(0));
    }
    const bool newRow = Y != FY;
    FX = X;
    FY = Y;
    if (newRow) FindRow();
  }

  uint64_t FX = 0;
  uint64_t FY = 0;
  uint64_t FWidth;
  uint64_t FHeight;
  uint64_t FPixelsSet = 0;
  const TBmpPalette* FPalette;
  TSurface* FTarget;
  TPixel* FRow = nullptr;  // file row FY of the target, when there is both
  bool FZeroSkipped;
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

// Every code takes two bytes or more and sets at most 255 pixels.
uint64_t MostPixelsSet(size_t DataBytes) { return uint64_t(DataBytes / 2) * 255; }

enum TRleEscape : uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

// Follows the codes to the end of the bitmap, the end of the last row or the end of the data,
// whichever comes first; the data may end between two codes, not inside one. Every code
// consumes at least two bytes, so hostile data cannot loop for long.
void FollowRunsWith(std::span<const uint8_t> Data, TByteReader& Reader, bool FourBit,
                    TRlePen& Pen) {
  while (!Pen.Finished() && !Reader.AtEnd()) {
    if (!FourBit && Pen.WritesRuns8()) {
      Reader.Skip(Pen.PutRuns8(Data.subspan(Reader.Position())));
      if (Reader.AtEnd()) return;
    }
    uint8_t count = Reader.ReadU8();
    uint8_t value = Reader.ReadU8();
    if (count > 0) {
      PutEncoded(Pen, count, value, FourBit);
    } else if (value == EndOfLine) {
      Pen.EndLine();
    } else if (value == EndOfBitmap) {
      return;
    } else if (value == Delta) {
      uint8_t right = Reader.ReadU8();
      uint8_t up = Reader.ReadU8();
      Pen.Move(right, up);
    } else {
      PutAbsolute(Reader, Pen, value, FourBit);
    }
  }
}

// The pen and the reader are followed as local copies, which the pixel stores (vector stores
// may alias any memory the caller's pen lives in) cannot touch, so that their positions stay
// in registers.
void FollowRuns(std::span<const uint8_t> Data, bool FourBit, TRlePen& Pen) {
  TRlePen pen = Pen;
  TByteReader reader(Data, ThrowInvalidBitmap);
  FollowRunsWith(Data, reader, FourBit, pen);
  Pen = pen;
}

}  // namespace

TBmpImage DecodeBmpRle(std::span<const uint8_t> Data, const TDibHeader& Header,
                       const TBmpPalette& Palette) {
  if (Header.ImageSize > 0) {
    if (Data.size() < Header.ImageSize) TByteReader::ThrowStreamRead();
    Data = Data.first(Header.ImageSize);
  }
  const bool fourBit = Header.Compression == TBmpCompression::Rle4;
  const uint64_t pixels = uint64_t(Header.Width) * uint64_t(Header.Height);
  TBmpImage image;
  if (pixels <= MostPixelsSet(Data.size())) {
    image.Pixels = TSurface::Uninitialized(Header.Width, Header.Height);
    TRlePen pen(Header, Palette, &image.Pixels, true);
    FollowRuns(Data, fourBit, pen);
    pen.Finish();
    image.HasTransparentPixels = pen.PixelsSet() < pixels;
    return image;
  }
  // Too little data for the picture: the stream is checked before the picture exists, and the
  // zeroed pages no run touches cost nothing.
  TRlePen check(Header, Palette, nullptr, false);
  FollowRuns(Data, fourBit, check);
  image.HasTransparentPixels = true;
  image.Pixels = TSurface::Zeroed(Header.Width, Header.Height);
  TRlePen pen(Header, Palette, &image.Pixels, false);
  FollowRuns(Data, fourBit, pen);
  return image;
}
