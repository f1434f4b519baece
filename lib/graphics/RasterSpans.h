#pragma once
// What the polygon fill's two ways of finding a row's crossings share (RasterPolygon.cpp holds
// them all at once, RasterActiveEdges.cpp row by row): the painters of a row's spans and the
// painting of a row from its crossings in order, and the start of an edge's crossings.
#include <algorithm>
#include <cstdint>
#include <span>

#include "graphics/RasterPolygon.h"
#include "pixels/SpanFill.h"

namespace Raster::Spans {

// Painters of a fill's spans, row by row: Row(Y), then Span(Left, Right) for each of its spans.

// One colour inside one rectangle, whose rows the fill keeps to: only the columns need clipping.
class TSolidInRect {
 public:
  TSolidInRect(TSurface& Surface, const TRect& Clip, TPixel Color)
      : FData(Surface.Data()),
        FStride(Surface.Width()),
        FLeft(Clip.Left),
        FRight(Clip.Right),
        FColor(Color) {}
  void Row(int64_t Y) { FRow = FData + Y * FStride; }
  [[gnu::always_inline]] void Span(int64_t Left, int64_t Right) const {
    Left = std::max(Left, FLeft);
    Right = std::min(Right, FRight);
    if (Left < Right) FillSpan(FRow + Left, size_t(Right - Left), FColor);
  }

 private:
  TPixel* FData;
  TPixel* FRow = nullptr;
  int64_t FStride, FLeft, FRight;
  TPixel FColor;
};

// Any paint inside any clip.
class TAnyPaint {
 public:
  TAnyPaint(TSurface& Surface, std::span<const TRect> Clip, const TPaint& Paint)
      : FSurface(Surface), FClip(Clip), FPaint(Paint) {}
  void Row(int64_t Y) { FY = int(Y); }
  void Span(int64_t Left, int64_t Right) const {
    PaintSpan(FSurface, FClip, FY, Left, Right, FPaint);
  }

 private:
  TSurface& FSurface;
  std::span<const TRect> FClip;
  const TPaint& FPaint;
  int FY = 0;
};

// Q = floor(N / D) and R = N - Q D, in [0, D), for D > 0.
inline void FloorDivMod(int64_t N, int64_t D, int64_t& Q, int64_t& R) {
  Q = N / D;
  R = N % D;
  if (R < 0) R += D, Q -= 1;
}

}  // namespace Raster::Spans

// Here, in line, rather than out of line in one of the two: it starts every edge, and a call
// costs about as much as the rest of a short edge. 16: the sixteenths of a pixel.
inline void Raster::TPolygonFill::TCrossing::Start(const TEdge& Edge, int64_t Row, bool Steps) {
  const int64_t dy = Edge.Y1 - Edge.Y0, dx = Edge.X1 - Edge.X0;
  D = 16 * dy;
  int64_t q = 0, r = 0;
  Spans::FloorDivMod(Edge.X0 * dy + (16 * Row - Edge.Y0) * dx, D, q, r);
  X = q + (r > 0);
  Short = r > 0 ? D - r : 0;
  // An edge of a single row, as most pieces of a flattened curve are, never steps.
  StepQ = StepR = 0;
  if (Steps) Spans::FloorDivMod(16 * dx, D, StepQ, StepR);
}

namespace Raster::Spans {

// A crossing as one sortable number: its pixel column, doubled, plus 1 when the outline runs
// down through it.
inline int64_t CrossingKey(int64_t X, int64_t Down) { return X * 2 + Down; }

// Paints one row from its crossings in order.
template <typename TPainter>
void PaintSorted(TPainter& Painter, const int64_t* Keys, size_t Count, TFillRule Rule) {
  // The directions of a row's crossings add up to zero, so a row crossed twice is one span
  // under either rule.
  if (Rule == TFillRule::Alternate || Count == 2) {
    // Inside between the first and second crossing, the third and fourth, and so on.
    for (size_t i = 0; i + 1 < Count; i += 2) Painter.Span(Keys[i] >> 1, Keys[i + 1] >> 1);
    return;
  }
  int winding = 0;
  int64_t spanStart = 0;
  for (size_t i = 0; i < Count; ++i) {
    const int64_t key = Keys[i];
    const bool wasInside = winding != 0;
    winding += (key & 1) ? 1 : -1;
    if (!wasInside) spanStart = key >> 1;
    if (wasInside && winding == 0) Painter.Span(spanStart, key >> 1);
  }
}

}  // namespace Raster::Spans
