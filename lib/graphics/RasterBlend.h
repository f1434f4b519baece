#pragma once
// Stretched drawing of pictures that carry their own transparency, such as icons: each source
// pixel is composed over the pixel already there instead of replacing it.
#include <cstdint>

#include "pixels/Surface.h"
#include "objects/Rect.h"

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
