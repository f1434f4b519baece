// The player's held fill: the last opaque solid fill, kept back until the next record shows
// what of it stays visible (see PendingFill.h). A full-picture rectangle after another then
// writes each pixel once instead of twice. Records that draw anything else write the held fill
// first (Play), so the picture is that of drawing every record at once. A change of clip needs
// no flush: what is held was clipped when it was held.
#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/Raster.h"

namespace {

// Holding a fill costs some bookkeeping per row, which a row this wide repays; a narrower
// figure is drawn at once.
constexpr int MinHeldWidth = 128;

}  // namespace

// The rasteriser's figures take one clip rectangle each, and a held fill must be taken over by
// one figure: so only a figure meeting one piece of the clip draws with it.
Raster::TPendingFill* TMetafilePlayer::HeldFor(std::span<const TRect> Clip, const TRect& Box) {
  if (FTarget.HoldFills && Clip.size() == 1 && Intersect(Clip[0], Box).Width() >= MinHeldWidth)
    return &FPending;
  if (!Clip.empty()) Flush();
  return nullptr;
}

// R filled with Color under the clip, held back where it can be.
void TMetafilePlayer::FillOpaque(const TRect& R, TPixel Color) {
  const std::span<const TRect> clip = ClipMeeting(R);
  Raster::TPendingFill* held = HeldFor(clip, R);
  for (const TRect& piece : clip) Raster::FillRect(*FTarget.Surface, piece, R, Color, held);
}
