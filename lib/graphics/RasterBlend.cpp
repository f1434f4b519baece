#include "graphics/RasterBlend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Raster {
namespace {

// The source offset for each destination position in [First, Last) of a run of DestSize
// pixels from DestStart: floor(offset * SourceSize / DestSize), the offset counted from the
// far end when mirrored. The same choice as StretchCopy's, so that a picture looks the same
// whether it is copied or composed.
std::vector<int32_t> SourceOffsets(int64_t First, int64_t Last, int64_t DestStart, int64_t DestSize,
                                   int64_t SourceSize, bool Mirror) {
  std::vector<int32_t> offsets;
  offsets.reserve(size_t(Last - First));
  for (int64_t p = First; p < Last; ++p) {
    uint64_t offset = uint64_t(p - DestStart);
    if (Mirror) offset = uint64_t(DestSize) - 1 - offset;
    // Both factors are below 2^32, so the product fits.
    offsets.push_back(int32_t(offset * uint64_t(SourceSize) / uint64_t(DestSize)));
  }
  return offsets;
}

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

void BlendRow(TPixel* Dest, const TPixel* Source, const std::vector<int32_t>& Columns) {
  for (size_t i = 0; i < Columns.size(); ++i) Dest[i] = Over(Dest[i], Source[Columns[i]]);
}

}  // namespace

TPixel BlendOver(TPixel Dest, TPixel Source) { return Over(Dest, Source); }

void StretchBlend(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source) {
  if (&Source == &Surface) {
    const TSurface copy = Source.Clone();
    StretchBlend(Surface, Clip, Dest, copy);
    return;
  }
  if (Source.IsEmpty()) return;
  const int64_t left = std::min<int64_t>(Dest.Left, Dest.Right);
  const int64_t right = std::max<int64_t>(Dest.Left, Dest.Right);
  const int64_t top = std::min<int64_t>(Dest.Top, Dest.Bottom);
  const int64_t bottom = std::max<int64_t>(Dest.Top, Dest.Bottom);
  const int64_t areaLeft = std::max({left, int64_t(Clip.Left), int64_t(0)});
  const int64_t areaRight = std::min({right, int64_t(Clip.Right), int64_t(Surface.Width())});
  const int64_t areaTop = std::max({top, int64_t(Clip.Top), int64_t(0)});
  const int64_t areaBottom = std::min({bottom, int64_t(Clip.Bottom), int64_t(Surface.Height())});
  if (areaRight <= areaLeft || areaBottom <= areaTop) return;
  const std::vector<int32_t> columns = SourceOffsets(areaLeft, areaRight, left, right - left,
                                                     Source.Width(), Dest.Right < Dest.Left);
  const std::vector<int32_t> rows = SourceOffsets(areaTop, areaBottom, top, bottom - top,
                                                  Source.Height(), Dest.Bottom < Dest.Top);
  for (size_t i = 0; i < rows.size(); ++i)
    BlendRow(Surface.Row(int(areaTop + int64_t(i))) + areaLeft, Source.Row(rows[i]), columns);
}

}  // namespace Raster
