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

int64_t ToFixed(double V) {
  if (std::isnan(V)) return 0;
  return std::llround(std::clamp(V, -FarthestPixel, FarthestPixel) * Steps);
}

int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
int64_t CeilDiv(int64_t A, int64_t B) { return -FloorDiv(-A, B); }

void FloorDivMod(__int128 N, int64_t D, int64_t& Q, int64_t& R) {
  __int128 q = N / D, r = N % D;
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
  const __int128 n = __int128(X0) * (Y1 - Y0) + __int128(Steps * Row - Y0) * (X1 - X0);
  FloorDivMod(n, D, Q, R);
  FloorDivMod(__int128(Steps) * (X1 - X0), D, StepQ, StepR);
}

void TPolygonFill::TEdge::Advance() {
  Q += StepQ;
  R += StepR;
  if (R >= D) R -= D, ++Q;
}

void TPolygonFill::AddEdges(std::span<const TPointF> Points, std::span<const uint32_t> Counts) {
  FEdges.clear();
  size_t start = 0;
  for (uint32_t count : Counts) {
    if (count > Points.size() - start) count = uint32_t(Points.size() - start);
    for (uint32_t i = 0; i < count; ++i) {
      const TPointF& a = Points[start + i];
      const TPointF& b = Points[start + (i + 1 == count ? 0 : i + 1)];
      TEdge edge{ToFixed(a.X), ToFixed(a.Y), ToFixed(b.X), ToFixed(b.Y), 0, 0, 1, 0, 0, 0, 0, 0};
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
    const int64_t x = edge->Crossing();
    size_t j = i;
    for (; j > 0 && FActive[j - 1]->Crossing() > x; --j) FActive[j] = FActive[j - 1];
    FActive[j] = edge;
  }
  int winding = 0;
  int64_t spanStart = 0;
  for (TEdge* edge : FActive) {
    const bool wasInside = Rule == TFillRule::Winding ? winding != 0 : (winding & 1) != 0;
    winding += edge->Direction;
    const bool inside = Rule == TFillRule::Winding ? winding != 0 : (winding & 1) != 0;
    if (!wasInside && inside) spanStart = edge->Crossing();
    if (wasInside && !inside) PaintSpan(Surface, Clip, Y, spanStart, edge->Crossing(), Paint);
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
  std::sort(FEdges.begin(), FEdges.end(),
            [](const TEdge& A, const TEdge& B) { return A.FirstRow < B.FirstRow; });
  int64_t endRow = FEdges.front().EndRow;
  for (const TEdge& edge : FEdges) endRow = std::max(endRow, edge.EndRow);
  const int64_t top = std::max(FEdges.front().FirstRow, clipTop);
  const int64_t bottom = std::min(endRow, clipBottom);
  FActive.clear();
  size_t next = 0;
  for (int64_t y = top; y < bottom; ++y) {
    for (; next < FEdges.size() && FEdges[next].FirstRow <= y; ++next) {
      if (FEdges[next].EndRow <= y) continue;
      FEdges[next].Start(y);
      FActive.push_back(&FEdges[next]);
    }
    std::erase_if(FActive, [y](const TEdge* Edge) { return Edge->EndRow <= y; });
    if (FActive.empty()) {
      // Skip straight to the next edge's first row.
      if (next == FEdges.size()) break;
      y = std::max(y, FEdges[next].FirstRow - 1);
      continue;
    }
    PaintRow(Surface, Clip, int(y), Rule, Paint);
    for (TEdge* edge : FActive) edge->Advance();
  }
}

}  // namespace Raster
