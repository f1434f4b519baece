#pragma once
// Stretched drawing of pictures that carry their own transparency, such as icons: each source
// pixel is composed over the pixel already there instead of replacing it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "objects/Rect.h"
#include "pixels/Surface.h"

namespace Raster {
namespace Detail {

// Red and blue together, one in each 16-bit half: S * A + D * (255 - A) + 128 stays below
// 2^16 in each half, so neither carries into the other, and (x + (x >> 8)) >> 8 of it is the
// channel divided by 255 and rounded to nearest, exactly. Green goes the same way alone.
inline TPixel Compose(TPixel Dest, TPixel Source, uint32_t Alpha) {
  constexpr uint32_t RedBlue = 0x00FF00FF, Green = 0x0000FF00, Half = 0x00800080;
  const uint32_t keep = 255 - Alpha;
  uint32_t redBlue = (Source & RedBlue) * Alpha + (Dest & RedBlue) * keep + Half;
  redBlue = ((redBlue + ((redBlue >> 8) & RedBlue)) >> 8) & RedBlue;
  uint32_t green = ((Source & Green) >> 8) * Alpha + ((Dest & Green) >> 8) * keep + 0x80;
  green = (green + (green >> 8)) & Green;
  return 0xFF000000u | redBlue | green;
}

inline TPixel Over(TPixel Dest, TPixel Source) {
  const uint32_t alpha = Source >> 24;
  if (alpha == 0xFF) return Source;
  if (alpha == 0) return Dest | 0xFF000000u;
  return Compose(Dest, Source, alpha);
}

// Dest[i] = Over(Dest[i], Source[Columns[i]]) for each i < Count; every column must lie in
// Source. Four pixels at a time: those all opaque are stored without reading Dest, those all
// transparent leave an opaque Dest unwritten, the rest are composed in 16-bit lanes by the
// same formula as Compose.
void BlendColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count);

// Composes source rows over destination rows, destination pixel i taking source pixel
// Columns[i] (none for -1). An enlarged picture's columns come in runs of one source pixel,
// found once for all rows: each run is then a fill, a pass that leaves an opaque surface
// as it is, or a composition with one source pixel. Short runs go four pixels at a time.
class TBlendRow {
 public:
  explicit TBlendRow(std::span<const int32_t> Columns);
  void Blend(TPixel* Dest, const TPixel* Source) const;

 private:
  struct TRun {
    uint32_t Start;
    uint32_t Length;
    int32_t Column;
  };
  std::span<const int32_t> FColumns;
  bool FAllInside = true;
  std::vector<TRun> FRuns;  // empty when the runs are too short to pay
};

}  // namespace Detail

// One straight-alpha 0xAARRGGBB pixel over an opaque one: each channel becomes
// round((S * A + D * (255 - A)) / 255), and the result is opaque. Alpha 0 keeps Dest, alpha
// 255 gives Source.
inline TPixel BlendOver(TPixel Dest, TPixel Source) { return Detail::Over(Dest, Source); }

// Draws Source scaled to fill Dest exactly, each pixel composed over the surface with
// BlendOver: a bitmap's undefined pixels (alpha 0) and an icon's transparent ones show what
// lies beneath. Each destination pixel takes the same source pixel as StretchCopy with the
// same Dest: nearest neighbour, proportions not kept, mirrored by a negative width or height.
// The surface is taken to be opaque, as everything the library draws is. Source may be
// Surface itself.
void StretchBlend(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source);

}  // namespace Raster
