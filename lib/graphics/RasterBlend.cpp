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

uint32_t BlendChannel(TPixel Dest, TPixel Source, uint32_t Alpha, int Shift) {
  const uint32_t sum =
      ((Source >> Shift) & 0xFF) * Alpha + ((Dest >> Shift) & 0xFF) * (255 - Alpha) + 128;
  // sum / 255 rounded to nearest, exactly, for every sum up to 255 * 255 + 128.
  return ((sum + (sum >> 8)) >> 8) << Shift;
}

void BlendRow(TPixel* Dest, const TPixel* Source, const std::vector<int32_t>& Columns) {
  for (size_t i = 0; i < Columns.size(); ++i) Dest[i] = BlendOver(Dest[i], Source[Columns[i]]);
}

}  // namespace

TPixel BlendOver(TPixel Dest, TPixel Source) {
  const uint32_t alpha = Source >> 24;
  if (alpha == 0xFF) return Source;
  if (alpha == 0) return Dest | 0xFF000000u;
  return 0xFF000000u | BlendChannel(Dest, Source, alpha, 16) |
         BlendChannel(Dest, Source, alpha, 8) | BlendChannel(Dest, Source, alpha, 0);
}

void StretchBlend(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source) {
  if (&Source == &Surface) {
    const TSurface copy = Source;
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
