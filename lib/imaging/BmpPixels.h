#pragma once
// The pixel step for uncompressed DIB data: rows of 1, 2, 4 or 8-bit palette indices, 16 or
// 32-bit masked values, or 24-bit B,G,R triples, each row padded to 32 bits.
#include <cstdint>
#include <span>

#include "graphics/Surface.h"
#include "imaging/BmpHeader.h"

// Decodes Header.Height rows from Pixels into Target, which is Header.Width by Header.Height.
// Pixels must hold Header.RowsSize() bytes: the last row may lack its padding, so a row
// decoder reads none. With KeepAlpha, 32-bit data and alpha masks give the pixel alpha;
// otherwise every pixel is opaque.
void DecodeBmpRows(std::span<const uint8_t> Pixels, const TDibHeader& Header,
                   const TBmpPalette& Palette, bool KeepAlpha, TSurface& Target);
