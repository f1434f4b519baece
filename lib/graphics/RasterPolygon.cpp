#include "graphics/RasterPolygon.h"

#include <algorithm>
#include <cmath>

#include "graphics/SpanFill.h"

namespace Raster {
namespace {

constexpr int64_t Steps = 16;  // subpixel positions per pixel
// Vertices further out than this many pixels are pulled in; it keeps every product of the
// edge arithmetic inside 64 bits (and 128 bits where noted).
constexpr double FarthestPixel = double(int64_t(1) << 26);

// Rounded to the nearest sixteenth, halves upwards.
int64_t ToFixed(double V) {
  if (std::isnan(V)) return 0;
  const double scaled = std::clamp(V, -FarthestPixel, FarthestPixel) * Steps + 0.5;
  const int64_t whole = int64_t(scaled);
  return whole - (double(whole) > scaled);
}

int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
int64_t CeilDiv(int64_t A, int64_t B) { return -FloorDiv(-A, B); }

template <typename TWide>
void FloorDivMod(TWide N, int64_t D, int64_t& Q, int64_t& R) {
  TWide q = N / D, r = N % D;
  if (r < 0) r += D, q -= 1;
  Q = int64_t(q);
  R = int64_t(r);
}

void PaintTile(TPixel* Row, int Y, int64_t Left, int64_t Right, const TPaint& Paint) {
  const TSurface& tile = *Paint.Tile;
  const int64_t width = tile.Width(), height = tile.Height();
  int64_t tileRow = (int64_t(Y) - Paint.OriginY) % height;
  if (tileRow < 0) tileRow += height;
  int64_t column = (Left - Paint.OriginX) % width;
  if (column < 0) column += width;
  const TPixel* source = tile.Row(int(tileRow));
  for (int64_t x = Left; x < Right; ++x) {
    const TPixel pixel = source[column];
    if (pixel >> 24) Row[x] = pixel;
    if (++column == width) column = 0;
  }
}

}  // namespace

void PaintSpan(TSurface& Surface, std::span<const TRect> Clip, int Y, int64_t Left, int64_t Right,
               const TPaint& Paint) {
  if (Paint.Tile && Paint.Tile->IsEmpty()) return;
  TPixel* row = nullptr;
  for (const TRect& clip : Clip) {
    if (Y < clip.Top || Y >= clip.Bottom) continue;
    const int64_t left = std::max<int64_t>(Left, clip.Left);
    const int64_t right = std::min<int64_t>(Right, clip.Right);
    if (left >= right) continue;
    if (!row) row = Surface.Row(Y);
    if (Paint.Tile)
      PaintTile(row, Y, left, right, Paint);
    else
      FillSpan(row + left, size_t(right - left), Paint.Color);
  }
}

void TPolygonFill::TEdge::Start(int64_t Row) {
  D = Steps * (Y1 - Y0);
  // Within a million pixels or so every product fits 64 bits; beyond, 128-bit arithmetic.
  constexpr int64_t Small = int64_t(1) << 24;
  const bool small = std::max({std::abs(X0), std::abs(X1), std::abs(Y0), std::abs(Y1),
                               std::abs(Steps * Row)}) < Small;
  // An edge of a single row, as most pieces of a flattened curve are, never steps.
  const bool steps = EndRow - Row > 1;
  StepQ = StepR = 0;
  if (small) {
    FloorDivMod<int64_t>(X0 * (Y1 - Y0) + (Steps * Row - Y0) * (X1 - X0), D, Q, R);
    if (steps) FloorDivMod<int64_t>(Steps * (X1 - X0), D, StepQ, StepR);
  } else {
    FloorDivMod<__int128>(__int128(X0) * (Y1 - Y0) + __int128(Steps * Row - Y0) * (X1 - X0), D, Q,
                          R);
    FloorDivMod<__int128>(__int128(Steps) * (X1 - X0), D, StepQ, StepR);
  }
  X = Q + (R > 0);
}

void TPolygonFill::AddEdges(std::span<const TPointF> Points, std::span<const uint32_t> Counts) {
  FEdges.clear();
  size_t start = 0;
  for (uint32_t count : Counts) {
    if (count > Points.size() - start) count = uint32_t(Points.size() - start);
    for (uint32_t i = 0; i < count; ++i) {
      const TPointF& a = Points[start + i];
      const TPointF& b = Points[start + (i + 1 == count ? 0 : i + 1)];
      TEdge edge{};
      edge.X0 = ToFixed(a.X), edge.Y0 = ToFixed(a.Y), edge.X1 = ToFixed(b.X),
      edge.Y1 = ToFixed(b.Y);
      edge.Direction = 1;
      if (edge.Y0 == edge.Y1) continue;
      if (edge.Y0 > edge.Y1) {
        std::swap(edge.X0, edge.X1);
        std::swap(edge.Y0, edge.Y1);
        edge.Direction = -1;
      }
      // Rows whose centre y satisfies Y0 <= y < Y1.
      edge.FirstRow = CeilDiv(edge.Y0, Steps);
      edge.EndRow = CeilDiv(edge.Y1, Steps);
      if (edge.FirstRow < edge.EndRow) FEdges.push_back(edge);
    }
    start += count;
  }
}

void TPolygonFill::PaintRow(TSurface& Surface, std::span<const TRect> Clip, int Y, TFillRule Rule,
                            const TPaint& Paint) {
  // The crossings move little from row to row, so the list is nearly sorted already.
  for (size_t i = 1; i < FActive.size(); ++i) {
    TEdge* edge = FActive[i];
    const int64_t x = edge->X;
    size_t j = i;
    for (; j > 0 && FActive[j - 1]->X > x; --j) FActive[j] = FActive[j - 1];
    FActive[j] = edge;
  }
  const bool oneRect = Clip.size() == 1 && !Paint.Tile;
  if (Rule == TFillRule::Alternate && oneRect) {
    // Inside between the first and second crossing, the third and fourth, and so on.
    TPixel* row = Surface.Row(Y);
    for (size_t i = 0; i + 1 < FActive.size(); i += 2) {
      const int64_t left = std::max<int64_t>(FActive[i]->X, Clip[0].Left);
      const int64_t right = std::min<int64_t>(FActive[i + 1]->X, Clip[0].Right);
      if (left < right) FillSpan(row + left, size_t(right - left), Paint.Color);
    }
    return;
  }
  int winding = 0;
  int64_t spanStart = 0;
  const int mask = Rule == TFillRule::Winding ? -1 : 1;
  for (const TEdge* edge : FActive) {
    const bool wasInside = (winding & mask) != 0;
    winding += edge->Direction;
    const bool inside = (winding & mask) != 0;
    if (!wasInside && inside) spanStart = edge->X;
    if (wasInside && !inside && spanStart < edge->X) {
      if (oneRect) {
        // One rectangle, whose rows Fill keeps to: only the columns need clipping.
        const int64_t left = std::max<int64_t>(spanStart, Clip[0].Left);
        const int64_t right = std::min<int64_t>(edge->X, Clip[0].Right);
        if (left < right) FillSpan(Surface.Row(Y) + left, size_t(right - left), Paint.Color);
      } else {
        PaintSpan(Surface, Clip, Y, spanStart, edge->X, Paint);
      }
    }
  }
}

void TPolygonFill::Fill(TSurface& Surface, std::span<const TRect> Clip,
                        std::span<const TPointF> Points, std::span<const uint32_t> Counts,
                        TFillRule Rule, const TPaint& Paint) {
  if (Clip.empty()) return;
  AddEdges(Points, Counts);
  if (FEdges.empty()) return;
  int64_t clipTop = Clip[0].Top, clipBottom = Clip[0].Bottom;
  for (const TRect& clip : Clip) {
    clipTop = std::min<int64_t>(clipTop, clip.Top);
    clipBottom = std::max<int64_t>(clipBottom, clip.Bottom);
  }
  FOrder.resize(FEdges.size());
  for (uint32_t i = 0; i < FOrder.size(); ++i) FOrder[i] = i;
  std::sort(FOrder.begin(), FOrder.end(),
            [&](uint32_t A, uint32_t B) { return FEdges[A].FirstRow < FEdges[B].FirstRow; });
  int64_t endRow = INT64_MIN;
  for (const TEdge& edge : FEdges) endRow = std::max(endRow, edge.EndRow);
  const int64_t top = std::max(FEdges[FOrder.front()].FirstRow, clipTop);
  const int64_t bottom = std::min(endRow, clipBottom);
  FActive.clear();
  size_t next = 0;
  for (int64_t y = top; y < bottom; ++y) {
    for (; next < FOrder.size() && FEdges[FOrder[next]].FirstRow <= y; ++next) {
      TEdge& edge = FEdges[FOrder[next]];
      if (edge.EndRow <= y) continue;
      edge.Start(y);
      FActive.push_back(&edge);
    }
    if (FActive.empty()) {
      // Straight on to the next edge's first row.
      if (next == FOrder.size()) break;
      y = std::max(y, FEdges[FOrder[next]].FirstRow - 1);
      continue;
    }
    PaintRow(Surface, Clip, int(y), Rule, Paint);
    // On to the next row, dropping the edges that end here.
    size_t kept = 0;
    for (TEdge* edge : FActive) {
      if (edge->EndRow <= y + 1) continue;
      edge->Advance();
      FActive[kept++] = edge;
    }
    FActive.resize(kept);
  }
}

}  // namespace Raster
