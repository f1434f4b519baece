#pragma once
// Bitmap files, and the device-independent bitmaps stored inside other formats, decoded into
// surfaces of 32-bit pixels with the top row first.
#include <cstdint>
#include <span>

#include "pixels/Surface.h"
#include "imaging/BmpHeader.h"

struct TDibOptions {
  // The stored height counts two stacked images, as in icons: the colour rows, then a 1-bit
  // mask. Only the colour rows are decoded; the mask is left to the caller.
  bool HeightIncludesMask = false;
  // 32-bit data and alpha masks set the pixel alpha; otherwise every pixel is opaque.
  bool KeepAlpha = false;
};

// A decoded bitmap. Run-length data may leave pixels undefined; they are 0x00000000, and a
// picture that has any says so, so that drawing it leaves what lies beneath them showing.
struct TBmpImage {
  TSurface Pixels;
  bool HasTransparentPixels = false;
};

// What a bitmap's pixel step reads, checked: the header, the colour table, and the pixel data,
// which for uncompressed rows is known to hold all of them. An empty picture has an empty
// header and nothing else.
struct TDibParts {
  TDibHeader Header;
  TBmpPalette Palette{};
  std::span<const uint8_t> Pixels;  // from the first stored pixel to the end of the bytes

  bool IsRunLength() const {
    return Header.Compression == TBmpCompression::Rle8 ||
           Header.Compression == TBmpCompression::Rle4;
  }
};

// The first half of DecodeBmp: everything up to the pixel step, with the same errors. A
// run-length stream is not followed here; DecodeBmp checks it before allocating.
TDibParts ReadBmpParts(std::span<const uint8_t> Bytes);

// Decodes a whole bitmap file, starting with its 14-byte "BM" file header; every pixel is
// opaque except those run-length data leaves undefined. No bytes give an empty picture.
// Throws EReadError when the file ends before the bytes its headers promise: inside the file
// header, the info header, the masks, the colour table, the rows (only the padding of the
// last row may be missing) or the run-length data of the header's image size. Throws
// EInvalidGraphic for anything else that is not a bitmap this reader can show, a broken
// run-length stream among them.
TBmpImage DecodeBmp(std::span<const uint8_t> Bytes);

// Decodes a bitmap without file header: info header, colour table, pixels, in that order and
// without gaps. Pixels that run-length data leaves undefined are 0x00000000 whatever the
// options say. The same errors as DecodeBmp.
TSurface DecodeDib(std::span<const uint8_t> Bytes, const TDibOptions& Options = {});
