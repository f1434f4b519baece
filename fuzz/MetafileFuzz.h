#pragma once
// What the metafile fuzz targets share: decode arbitrary bytes with one of the readers and
// play what it accepts onto a small surface, or onto one of the screen's size. Every input
// must decode and draw or fail with one of the library's exceptions, never crash, hang or
// touch memory outside its buffers; on the screen's surface it must also finish within the
// time and memory that scripts/run-fuzzers.sh gives it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/Canvas.h"
#include "graphics/Metafile.h"
#include "objects/Exception.h"

using TMetafileDecoder = TMetafileRecords (*)(std::span<const uint8_t>, const TMetafileLimits&);

inline int DecodeAndPlay(TMetafileDecoder Decode, const uint8_t* Data, size_t Size) {
  // Embedded bitmaps are kept small: their size limit is checked before anything is
  // allocated (the unit tests hold the reader to it), and filling huge bitmaps only slows the
  // search down.
  TMetafileLimits limits;
  limits.MaxBitmapPixels = uint64_t(1) << 22;
  TMetafile picture;
  try {
    picture.SetRecords(Decode(std::span<const uint8_t>(Data, Size), limits));
  } catch (const Exception&) {
    return 0;
  }
  TSurface surface(48, 32);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  picture.Draw(canvas, Rect(2, 1, 46, 31));
  picture.Draw(canvas, Rect(40, 30, -500, -200));  // mirrored, mostly outside
  return 0;
}

// The whole picture at the screen's size with the library's own limits, as the program shows
// a file: what playing it costs shows here, where the small surface above clips most of it
// away and its smaller bitmap limit keeps the search quick.
inline int DecodeAndPlayOnScreen(TMetafileDecoder Decode, const uint8_t* Data, size_t Size) {
  TMetafile picture;
  try {
    picture.SetRecords(Decode(std::span<const uint8_t>(Data, Size), TMetafileLimits{}));
  } catch (const Exception&) {
    return 0;
  }
  TSurface surface(1024, 768);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  picture.Draw(canvas, surface.BoundsRect());
  return 0;
}
