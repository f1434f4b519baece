#pragma once
// Stretched drawing of pictures that carry their own transparency, such as icons: each source
// pixel is composed over the pixel already there instead of replacing it.
#include "graphics/Surface.h"
#include "objects/Rect.h"

namespace Raster {

// One straight-alpha 0xAARRGGBB pixel over an opaque one: each channel becomes
// round((S * A + D * (255 - A)) / 255), and the result is opaque. Alpha 0 keeps Dest, alpha
// 255 gives Source.
TPixel BlendOver(TPixel Dest, TPixel Source);

// Draws Source scaled to fill Dest exactly, each pixel composed over the surface with
// BlendOver. Each destination pixel takes the same source pixel as StretchCopy with the same
// Dest: nearest neighbour, proportions not kept, mirrored by a negative width or height. The
// surface is taken to be opaque, as everything the library draws is. Source may be Surface
// itself.
void StretchBlend(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source);

}  // namespace Raster
