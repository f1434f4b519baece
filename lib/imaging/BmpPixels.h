#pragma once
// The pixel step for uncompressed DIB data: rows of 1, 2, 4 or 8-bit palette indices, 16 or
// 32-bit masked values, or 24-bit B,G,R triples, each row padded to 32 bits.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/BmpFieldRows.h"
#include "imaging/BmpHeader.h"
#include "imaging/BmpIndexPairs.h"
#include "imaging/BmpRowKernels.h"
#include "pixels/Surface.h"

// Turns one masked field into 8 bits: a field wider than 8 bits keeps its top 8, a narrower
// one is stretched so that its largest value becomes 255 (5 bits: 31 -> 255, 16 -> 132).
class TChannelScale {
 public:
  explicit TChannelScale(uint32_t Mask = 0);
  uint32_t Level(uint32_t Value) const { return FLevels[(Value & FMask) >> FShift]; }

 private:
  uint32_t FMask = 0;
  int FShift = 0;
  std::array<uint8_t, 256> FLevels{};
};

// Decodes one stored row at a time, into Header.Width pixels. The way to decode is chosen
// once, from the header; a row costs no per-pixel calls. With KeepAlpha, 32-bit data and
// alpha masks give the pixel alpha; otherwise every pixel is opaque.
class TBmpRowDecoder {
 public:
  TBmpRowDecoder(const TDibHeader& Header, const TBmpPalette& Palette, bool KeepAlpha);
  // Source is the first byte of the stored row; only the bytes of its pixels are read, not
  // the padding after them.
  void Decode(const uint8_t* Source, TPixel* Target) const;

 private:
  enum class TKind {
    Index1,
    Index2,
    Index4,
    Index8,
    IndexPairs,
    Triples,
    Quads,
    Shuffled,
    Masked16,
    Fields16,
    Masked32
  };
  // The fields of 16-bit masks for the vector loops; false when one has none.
  bool MakeFields(const TColorMasks& Masks, uint32_t AlphaMask);
  template <bool WithAlpha, int Bytes>
  void DecodeMasked(const uint8_t* Source, size_t Count, TPixel* Target) const;

  TKind FKind;
  size_t FWidth;
  TBmpPalette FPalette;
  TPixel FAlpha = 0xFF000000u;  // OR'd into every pixel; 0 where the data gives the alpha
  BmpRows::TIndexRow FIndices = nullptr;
  BmpRows::TTripleRow FTriples = nullptr;
  BmpRows::TShuffledRow FShuffled = nullptr;
  BmpRows::TByteOrder FOrder{};
  TChannelScale FRed, FGreen, FBlue, FAlphaScale;
  std::shared_ptr<const BmpRows::TIndexPairs> FPairs;  // for large 8-bit pictures
  BmpRows::TPairsRow FPairsRow = nullptr;
  BmpRows::TFieldRow FFieldRow = nullptr;
  BmpRows::TFields FFields;
};

// Decodes Header.Height rows from Pixels into Target, which is Header.Width by Header.Height.
// Pixels must hold Header.RowsSize() bytes: the last row may lack its padding, so a row
// decoder reads none.
void DecodeBmpRows(std::span<const uint8_t> Pixels, const TDibHeader& Header,
                   const TBmpPalette& Palette, bool KeepAlpha, TSurface& Target);
