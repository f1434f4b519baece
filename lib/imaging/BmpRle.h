#pragma once
// The pixel step for run-length encoded DIB data (8 and 4 bits per pixel, stored bottom-up).
#include <cstdint>
#include <span>

#include "imaging/BmpHeader.h"
#include "imaging/BmpReader.h"

// Decodes the runs in Data, which starts at the first code and runs to the end of the file,
// into a picture of Header.Width by Header.Height. The data is Header.ImageSize bytes when the
// header gives that size; the runs may end without an end-of-bitmap code where the data ends.
// A stream too short to set every pixel is followed once before the picture is allocated, so a
// broken one costs no memory, and the picture's untouched zero pages cost nothing; any other
// is decoded in one pass, which costs at most the picture's memory, 128 pixels per byte of
// data, when the stream turns out broken. Pixels no run sets (skipped by a delta, an early end of line or of the bitmap, or
// left when the data ends) are 0x00000000, and the result says whether there are any. Runs
// reaching past the end of a row are cut off there. Throws EReadError when Data is shorter
// than Header.ImageSize, EInvalidGraphic when a code is cut off by the end of the data or a
// delta moves past the right edge or past the last row.
TBmpImage DecodeBmpRle(std::span<const uint8_t> Data, const TDibHeader& Header,
                       const TBmpPalette& Palette);
