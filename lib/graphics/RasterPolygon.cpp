#include "graphics/RasterPolygon.h"

#include <algorithm>
#include <cmath>

#include "pixels/SpanFill.h"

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

namespace {

// A crossing as one sortable number: its pixel column, doubled, plus 1 when the outline runs
// down through it.
int64_t CrossingKey(int64_t X, int Direction) { return X * 2 + (Direction > 0); }

void SortCrossings(std::span<int64_t> Keys) {
  if (Keys.size() == 2) {
    if (Keys[0] > Keys[1]) std::swap(Keys[0], Keys[1]);
    return;
  }
  if (Keys.size() > 16) return std::sort(Keys.begin(), Keys.end());
  for (size_t i = 1; i < Keys.size(); ++i) {
    const int64_t key = Keys[i];
    size_t j = i;
    for (; j > 0 && Keys[j - 1] > key; --j) Keys[j] = Keys[j - 1];
    Keys[j] = key;
  }
}

}  // namespace

void TPolygonFill::PaintRow(TSurface& Surface, std::span<const TRect> Clip, int Y,
                            std::span<int64_t> Keys, TFillRule Rule, const TPaint& Paint) {
  if (Keys.size() < 2) return;
  SortCrossings(Keys);
  const bool oneRect = Clip.size() == 1 && !Paint.Tile;
  // One rectangle, whose rows the caller keeps to: only the columns need clipping.
  auto paint = [&](int64_t Left, int64_t Right) {
    if (!oneRect) return PaintSpan(Surface, Clip, Y, Left, Right, Paint);
    Left = std::max<int64_t>(Left, Clip[0].Left);
    Right = std::min<int64_t>(Right, Clip[0].Right);
    if (Left < Right) FillSpan(Surface.Row(Y) + Left, size_t(Right - Left), Paint.Color);
  };
  // The directions of a row's crossings add up to zero, so a row crossed twice is one span
  // under either rule.
  if (Rule == TFillRule::Alternate || Keys.size() == 2) {
    // Inside between the first and second crossing, the third and fourth, and so on.
    for (size_t i = 0; i + 1 < Keys.size(); i += 2) paint(Keys[i] >> 1, Keys[i + 1] >> 1);
    return;
  }
  int winding = 0;
  int64_t spanStart = 0;
  for (int64_t key : Keys) {
    const bool wasInside = winding != 0;
    winding += (key & 1) ? 1 : -1;
    if (!wasInside) spanStart = key >> 1;
    if (wasInside && winding == 0) paint(spanStart, key >> 1);
  }
}

// Every edge writes its crossings straight into its rows' slots of one array, laid out by a
// count per row first; then each row is sorted and painted.
void TPolygonFill::FillByRows(TSurface& Surface, std::span<const TRect> Clip, int64_t Top,
                              int64_t Bottom, size_t Crossings, TFillRule Rule,
                              const TPaint& Paint) {
  const size_t rows = size_t(Bottom - Top);
  FRowStart.assign(rows + 1, 0);
  for (const TEdge& edge : FEdges) {
    const int64_t first = std::max(edge.FirstRow, Top), end = std::min(edge.EndRow, Bottom);
    if (first >= end) continue;
    ++FRowStart[size_t(first - Top)];
    --FRowStart[size_t(end - Top)];
  }
  // Counts per row from the differences, then each row's first slot.
  int32_t count = 0, slot = 0;
  for (size_t r = 0; r < rows; ++r) {
    count += FRowStart[r];
    FRowStart[r] = slot;
    slot += count;
  }
  FRowStart[rows] = slot;
  FCursor.assign(FRowStart.begin(), FRowStart.end() - 1);
  FKeys.resize(Crossings);
  for (TEdge& edge : FEdges) {
    const int64_t first = std::max(edge.FirstRow, Top), end = std::min(edge.EndRow, Bottom);
    if (first >= end) continue;
    edge.Start(first);
    for (int64_t y = first;;) {
      FKeys[size_t(FCursor[size_t(y - Top)]++)] = CrossingKey(edge.X, edge.Direction);
      if (++y == end) break;
      edge.Advance();
    }
  }
  for (size_t r = 0; r < rows; ++r) {
    std::span<int64_t> keys(FKeys.data() + FRowStart[r], size_t(FRowStart[r + 1] - FRowStart[r]));
    PaintRow(Surface, Clip, int(Top + int64_t(r)), keys, Rule, Paint);
  }
}

// Row by row with a list of the edges that cross it.
void TPolygonFill::FillByActiveEdges(TSurface& Surface, std::span<const TRect> Clip, int64_t Top,
                                     int64_t Bottom, TFillRule Rule, const TPaint& Paint) {
  FOrder.resize(FEdges.size());
  for (uint32_t i = 0; i < FOrder.size(); ++i) FOrder[i] = i;
  std::sort(FOrder.begin(), FOrder.end(),
            [&](uint32_t A, uint32_t B) { return FEdges[A].FirstRow < FEdges[B].FirstRow; });
  FActive.clear();
  size_t next = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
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
    FKeys.clear();
    for (const TEdge* edge : FActive) FKeys.push_back(CrossingKey(edge->X, edge->Direction));
    PaintRow(Surface, Clip, int(y), FKeys, Rule, Paint);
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

void TPolygonFill::Fill(TSurface& Surface, std::span<const TRect> Clip,
                        std::span<const TPointF> Points, std::span<const uint32_t> Counts,
                        TFillRule Rule, const TPaint& Paint) {
  if (Clip.empty()) return;
  AddEdges(Points, Counts);
  if (FEdges.empty()) return;
  int64_t top = Clip[0].Top, bottom = Clip[0].Bottom;
  for (const TRect& clip : Clip) {
    top = std::min<int64_t>(top, clip.Top);
    bottom = std::max<int64_t>(bottom, clip.Bottom);
  }
  int64_t first = INT64_MAX, end = INT64_MIN;
  for (const TEdge& edge : FEdges)
    first = std::min(first, edge.FirstRow), end = std::max(end, edge.EndRow);
  top = std::max(top, first);
  bottom = std::min(bottom, end);
  if (top >= bottom) return;
  uint64_t crossings = 0;
  for (const TEdge& edge : FEdges)
    crossings += uint64_t(
        std::max<int64_t>(0, std::min(edge.EndRow, bottom) - std::max(edge.FirstRow, top)));
  if (crossings <= FMostHeldCrossings)
    FillByRows(Surface, Clip, top, bottom, size_t(crossings), Rule, Paint);
  else
    FillByActiveEdges(Surface, Clip, top, bottom, Rule, Paint);
}

}  // namespace Raster
