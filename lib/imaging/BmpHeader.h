#pragma once
// What stands in front of a DIB's pixels: an info header of one of its versions, the colour
// masks and the colour table. The header step validates everything the pixel steps rely on,
// so they can index rows and the palette without further checks.
#include <array>
#include <cstdint>
#include <span>

#include "pixels/Surface.h"

enum class TBmpCompression : uint32_t {
  Rgb = 0,
  Rle8 = 1,
  Rle4 = 2,
  BitFields = 3,
};

struct TColorMasks {
  uint32_t Red = 0;
  uint32_t Green = 0;
  uint32_t Blue = 0;
  uint32_t Alpha = 0;
};

// The largest picture a reader accepts, in pixels.
inline constexpr uint64_t MaxBitmapPixels = uint64_t(1) << 28;

struct TDibHeader {
  uint32_t HeaderSize = 0;
  int32_t Width = 0;
  int32_t Height = 0;  // rows, never negative; TopDown tells the order
  bool TopDown = false;
  uint16_t BitCount = 0;
  TBmpCompression Compression = TBmpCompression::Rgb;
  // 16 and 32 bpp: the masks in effect, the defaults filled in for uncompressed data.
  TColorMasks Masks;
  uint32_t PaletteOffset = 0;     // from the start of the info header, past any masks
  uint32_t PaletteEntrySize = 4;  // 3 for the 12-byte header
  uint64_t PaletteStored = 0;     // entries the header says are stored
  uint32_t PaletteUsed = 0;       // entries pixel indices can reach; 0 above 8 bpp
  uint32_t ImageSize = 0;         // bytes of pixel data the header promises; 0 when not given

  uint64_t PaletteEnd() const { return PaletteOffset + PaletteStored * PaletteEntrySize; }
  uint64_t Stride() const { return (uint64_t(Width) * BitCount + 31) / 32 * 4; }
  // The bytes uncompressed rows need: each row padded to 32 bits except the last, whose
  // padding holds no pixels and which some writers leave off at the end of the file.
  uint64_t RowsSize() const {
    if (IsEmpty()) return 0;
    return Stride() * uint64_t(Height - 1) + (uint64_t(Width) * BitCount + 7) / 8;
  }
  bool IsEmpty() const { return Width == 0 || Height == 0; }
};

// Opaque colours for every index an 8-bit pixel can hold; indices the file's table does not
// cover are black, so a pixel step may use any index it reads.
using TBmpPalette = std::array<TPixel, 256>;

// A picture whose headers or data are wrong: the stock message, nothing more specific. A
// file that ends before the bytes its headers promise is a stream read error instead.
[[noreturn]] void ThrowInvalidBitmap();

// Reads and validates the info header (and the masks that follow a 40-byte one) at the start
// of Dib. Throws EReadError when Dib ends inside them, EInvalidGraphic when they are wrong.
TDibHeader ReadDibHeader(std::span<const uint8_t> Dib);

// Reads the colour table. Entries at or beyond PixelOffset are pixels, not colours, and are
// left black. Throws EReadError when the table runs past the end of Dib.
TBmpPalette ReadBmpPalette(std::span<const uint8_t> Dib, const TDibHeader& Header,
                           uint64_t PixelOffset);
