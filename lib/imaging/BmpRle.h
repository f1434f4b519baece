#pragma once
// The pixel step for run-length encoded DIB data (8 and 4 bits per pixel, stored bottom-up).
#include <cstdint>
#include <span>

#include "graphics/Surface.h"
#include "imaging/BmpHeader.h"

// Decodes the runs in Data into Target, which is Header.Width by Header.Height and already
// filled with palette index 0: pixels no run reaches keep that colour. Runs reaching past the
// end of a row are cut off there. Throws EInvalidGraphic when the data ends before the
// end-of-bitmap mark and before the last row is finished.
void DecodeBmpRle(std::span<const uint8_t> Data, const TDibHeader& Header,
                  const TBmpPalette& Palette, TSurface& Target);
