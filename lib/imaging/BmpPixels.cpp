#include "imaging/BmpPixels.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// Turns one masked field into 8 bits: a field wider than 8 bits keeps its top 8, a narrower
// one is stretched so that its largest value becomes 255 (5 bits: 31 -> 255, 16 -> 132).
class TChannelScale {
 public:
  explicit TChannelScale(uint32_t Mask) : FMask(Mask) {
    FLevels.fill(0);
    if (Mask == 0) return;
    int width = std::popcount(Mask);
    FShift = std::countr_zero(Mask) + std::max(width - 8, 0);
    uint32_t top = (uint32_t(1) << std::min(width, 8)) - 1;
    for (uint32_t value = 0; value <= top; ++value)
      FLevels[value] = uint8_t((value * 255 + top / 2) / top);
  }
  uint32_t Level(uint32_t Value) const { return FLevels[(Value & FMask) >> FShift]; }

 private:
  uint32_t FMask;
  int FShift = 0;
  std::array<uint8_t, 256> FLevels;
};

class TMaskedFormat {
 public:
  TMaskedFormat(const TColorMasks& Masks, bool KeepAlpha)
      : FRed(Masks.Red),
        FGreen(Masks.Green),
        FBlue(Masks.Blue),
        FAlpha(KeepAlpha ? Masks.Alpha : 0),
        FFixedAlpha(KeepAlpha && Masks.Alpha ? 0 : 0xFF000000u) {}

  TPixel Pixel(uint32_t Value) const {
    return FFixedAlpha | (FAlpha.Level(Value) << 24) | (FRed.Level(Value) << 16) |
           (FGreen.Level(Value) << 8) | FBlue.Level(Value);
  }

 private:
  TChannelScale FRed, FGreen, FBlue, FAlpha;
  uint32_t FFixedAlpha;
};

// The leftmost pixel of a byte is in its high bits.
template <int Bits>
void DecodeIndexRow(const uint8_t* Source, int Width, const TBmpPalette& Palette, TPixel* Target) {
  constexpr int PerByte = 8 / Bits;
  constexpr unsigned IndexMask = (1u << Bits) - 1;
  for (int x = 0; x < Width; ++x) {
    unsigned shift = 8 - Bits * (x % PerByte + 1);
    Target[x] = Palette[(Source[x / PerByte] >> shift) & IndexMask];
  }
}

void DecodeTripleRow(const uint8_t* Source, int Width, TPixel* Target) {
  for (int x = 0; x < Width; ++x, Source += 3)
    Target[x] = PixelRGB(Source[2], Source[1], Source[0]);
}

void DecodeMasked16Row(const uint8_t* Source, int Width, const TMaskedFormat& Format,
                       TPixel* Target) {
  for (int x = 0; x < Width; ++x, Source += 2)
    Target[x] = Format.Pixel(Source[0] | (Source[1] << 8));
}

void DecodeMasked32Row(const uint8_t* Source, int Width, const TMaskedFormat& Format,
                       TPixel* Target) {
  for (int x = 0; x < Width; ++x, Source += 4)
    Target[x] = Format.Pixel(uint32_t(Source[0]) | (uint32_t(Source[1]) << 8) |
                             (uint32_t(Source[2]) << 16) | (uint32_t(Source[3]) << 24));
}

// Calls DecodeRow(source row, target row) for every stored row, in file order.
template <typename TRowDecoder>
void ForEachRow(std::span<const uint8_t> Pixels, const TDibHeader& Header, TSurface& Target,
                TRowDecoder DecodeRow) {
  size_t stride = size_t(Header.Stride());
  for (int row = 0; row < Header.Height; ++row) {
    int y = Header.TopDown ? row : Header.Height - 1 - row;
    DecodeRow(Pixels.data() + size_t(row) * stride, Target.Row(y));
  }
}

}  // namespace

void DecodeBmpRows(std::span<const uint8_t> Pixels, const TDibHeader& Header,
                   const TBmpPalette& Palette, bool KeepAlpha, TSurface& Target) {
  const int width = Header.Width;
  switch (Header.BitCount) {
    case 1:
      ForEachRow(Pixels, Header, Target, [&](const uint8_t* Source, TPixel* Row) {
        DecodeIndexRow<1>(Source, width, Palette, Row);
      });
      break;
    case 2:
      ForEachRow(Pixels, Header, Target, [&](const uint8_t* Source, TPixel* Row) {
        DecodeIndexRow<2>(Source, width, Palette, Row);
      });
      break;
    case 4:
      ForEachRow(Pixels, Header, Target, [&](const uint8_t* Source, TPixel* Row) {
        DecodeIndexRow<4>(Source, width, Palette, Row);
      });
      break;
    case 8:
      ForEachRow(Pixels, Header, Target, [&](const uint8_t* Source, TPixel* Row) {
        DecodeIndexRow<8>(Source, width, Palette, Row);
      });
      break;
    case 24:
      ForEachRow(Pixels, Header, Target,
                 [&](const uint8_t* Source, TPixel* Row) { DecodeTripleRow(Source, width, Row); });
      break;
    case 16:
    case 32: {
      const TMaskedFormat format(Header.Masks, KeepAlpha);
      const bool wide = Header.BitCount == 32;
      ForEachRow(Pixels, Header, Target, [&](const uint8_t* Source, TPixel* Row) {
        if (wide)
          DecodeMasked32Row(Source, width, format, Row);
        else
          DecodeMasked16Row(Source, width, format, Row);
      });
      break;
    }
  }
}
