// Block transfers: embedded bitmaps stretched onto the surface, and fills by raster
// operation. A raster operation's index (the high word's low byte) is its truth table over the
// brush (P), the source (S) and the destination (D), which the general case applies bit by bit.
#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/Raster.h"

using namespace Meta;

namespace {

constexpr uint8_t SrcCopy = 0xCC, PatCopy = 0xF0, Blackness = 0x00, Whiteness = 0xFF,
                  DestinationOnly = 0xAA;

bool UsesSource(uint8_t Index) { return ((Index >> 2) & 0x33) != (Index & 0x33); }

TPixel Ternary(uint8_t Index, TPixel P, TPixel S, TPixel D) {
  TPixel result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!((Index >> bit) & 1)) continue;
    result |= ((bit & 4) ? P : ~P) & ((bit & 2) ? S : ~S) & ((bit & 1) ? D : ~D);
  }
  return result | 0xFF000000u;
}

int32_t Saturated(int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

TRect Ordered(const TRect& R) {
  return TRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
               std::max(R.Top, R.Bottom)};
}

// The source rectangle in the bitmap's rows, top first.
TRect SourceRectOf(const TBlit& R, const TSurface& Bitmap) {
  const int64_t top = R.SourceFromBottom ? int64_t(Bitmap.Height()) - R.Source.Top - R.Source.Bottom
                                         : int64_t(R.Source.Top);
  return TRect{R.Source.Left, Saturated(top), Saturated(int64_t(R.Source.Left) + R.Source.Right),
               Saturated(top + R.Source.Bottom)};
}

// The general case: the source (if the operation takes one) stretched onto a scratch surface
// of the visible Area of Dest, then combined pixel by pixel. Scratch pixels the source does
// not reach stay transparent and leave the destination alone.
void CombineStretched(TSurface& Surface, std::span<const TRect> Clip, const TRect& Dest,
                      const TRect& Area, const TSurface* Source, const TRect& SourceRect,
                      uint8_t Index, TPixel Pattern) {
  TSurface stretched;
  if (Source) {
    stretched.Resize(Area.Width(), Area.Height(), 0);
    TRect shifted = Dest;
    OffsetRect(&shifted, -Area.Left, -Area.Top);
    Raster::StretchCopy(stretched, stretched.BoundsRect(), shifted, *Source, SourceRect);
  }
  for (const TRect& clip : Clip) {
    const TRect part = Intersect(clip, Area);
    for (int y = part.Top; y < part.Bottom; ++y) {
      TPixel* row = Surface.Row(y);
      const TPixel* from = Source ? stretched.Row(y - Area.Top) - Area.Left : nullptr;
      for (int x = part.Left; x < part.Right; ++x) {
        const TPixel s = from ? from[x] : 0;
        if (from && !(s >> 24)) continue;
        row[x] = Ternary(Index, Pattern, s, row[x]);
      }
    }
  }
}

}  // namespace

void TMetafilePlayer::operator()(const TBlit& R) {
  const uint8_t index = uint8_t(R.Rop >> 16);
  if (index == DestinationOnly || FInPath) return;
  const TPointF a = ToDevice(TMetaPoint{R.Dest.Left, R.Dest.Top});
  const TPointF b =
      ToDevice(TPointF{double(R.Dest.Left) + R.Dest.Right, double(R.Dest.Top) + R.Dest.Bottom});
  // Corners as mapped: a destination turned round mirrors the picture.
  const TRect dest{RoundedWithin(a.X), RoundedWithin(a.Y), RoundedWithin(b.X), RoundedWithin(b.Y)};
  const TRect area = Intersect(Ordered(dest), FState->Clip->Bounds());
  if (area.IsEmpty()) return;
  const bool source = UsesSource(index);
  const TSurface* bitmap = R.Bitmap >= 0 ? &FRecords.Bitmaps[size_t(R.Bitmap)] : nullptr;
  if (source && (!bitmap || bitmap->IsEmpty())) return;

  const TRect sourceRect = bitmap ? SourceRectOf(R, *bitmap) : TRect{};
  if (index == SrcCopy) {
    for (const TRect& clip : ClipMeeting(area))
      Raster::StretchCopy(*FTarget.Surface, clip, dest, *bitmap, sourceRect);
    return;
  }
  Raster::TPaint paint;
  const bool brush = BrushPaint(paint);
  if (index == Blackness || index == Whiteness) {
    FillBackground(Ordered(dest), index == Blackness ? PixelRGB(0, 0, 0) : PixelRGB(255, 255, 255));
    return;
  }
  if (index == PatCopy) {
    if (!brush) return;
    // Row by row against the pieces of that row's band only.
    for (int y = area.Top; y < area.Bottom; ++y)
      Raster::PaintSpan(*FTarget.Surface, ClipMeeting(TRect{area.Left, y, area.Right, y + 1}), y,
                        area.Left, area.Right, paint);
    return;
  }
  CombineStretched(*FTarget.Surface, ClipMeeting(area), dest, area, source ? bitmap : nullptr,
                   sourceRect, index, brush ? paint.Color : PixelRGB(0, 0, 0));
}
