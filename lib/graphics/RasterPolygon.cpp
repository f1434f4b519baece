#include "graphics/RasterPolygon.h"

#include <algorithm>
#include <cmath>

#include "pixels/SpanFill.h"

namespace Raster {
namespace {

constexpr int64_t Steps = 16;  // subpixel positions per pixel
// Vertices further out than this many pixels are pulled in, so every coordinate in sixteenths
// lies within 2^30 and every difference within 2^31. A crossing is only worked out at a row
// within its edge's rows, so both products of N = X0 (Y1 - Y0) + (16 row - Y0) (X1 - X0) stay
// below 2^62 and N fits 64 bits.
constexpr double FarthestPixel = double(int64_t(1) << 26);

// Rounded to the nearest sixteenth, halves upwards.
int64_t ToFixed(double V) {
  if (std::isnan(V)) return 0;
  const double scaled = std::clamp(V, -FarthestPixel, FarthestPixel) * Steps + 0.5;
  const int64_t whole = int64_t(scaled);
  return whole - (double(whole) > scaled);
}

// The first row whose centre lies at or below Y (sixteenths).
int64_t RowAtOrBelow(int64_t Y) { return (Y + Steps - 1) >> 4; }

void FloorDivMod(int64_t N, int64_t D, int64_t& Q, int64_t& R) {
  Q = N / D;
  R = N % D;
  if (R < 0) R += D, Q -= 1;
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
  void Span(int64_t Left, int64_t Right) const {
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

// A crossing as one sortable number: its pixel column, doubled, plus 1 when the outline runs
// down through it.
int64_t CrossingKey(int64_t X, int64_t Down) { return X * 2 + Down; }

void CompareSwap(int64_t& A, int64_t& B) {
  const int64_t low = std::min(A, B), high = std::max(A, B);
  A = low, B = high;
}

// A row holds a few crossings: four, the most common after two, by a network without
// branches; up to 16 by insertion; more by the library's sort.
void SortCrossings(int64_t* Keys, size_t Count) {
  if (Count == 4) {
    CompareSwap(Keys[0], Keys[1]);
    CompareSwap(Keys[2], Keys[3]);
    CompareSwap(Keys[0], Keys[2]);
    CompareSwap(Keys[1], Keys[3]);
    CompareSwap(Keys[1], Keys[2]);
    return;
  }
  if (Count > 16) return std::sort(Keys, Keys + Count);
  for (size_t i = 1; i < Count; ++i) {
    const int64_t key = Keys[i];
    size_t j = i;
    for (; j > 0 && Keys[j - 1] > key; --j) Keys[j] = Keys[j - 1];
    Keys[j] = key;
  }
}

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

// Paints one row from its crossings, which it sorts.
template <typename TPainter>
void PaintCrossings(TPainter& Painter, int64_t* Keys, size_t Count, TFillRule Rule) {
  if (Count == 2) {
    const int64_t a = Keys[0], b = Keys[1];
    return Painter.Span(std::min(a, b) >> 1, std::max(a, b) >> 1);
  }
  if (Count < 2) return;
  SortCrossings(Keys, Count);
  PaintSorted(Painter, Keys, Count, Rule);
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

void TPolygonFill::TCrossing::Start(const TEdge& Edge, int64_t Row, bool Steps) {
  const int64_t dy = Edge.Y1 - Edge.Y0, dx = Edge.X1 - Edge.X0;
  D = Raster::Steps * dy;
  int64_t q = 0, r = 0;
  FloorDivMod(Edge.X0 * dy + (Raster::Steps * Row - Edge.Y0) * dx, D, q, r);
  X = q + (r > 0);
  Short = r > 0 ? D - r : 0;
  // An edge of a single row, as most pieces of a flattened curve are, never steps.
  StepQ = StepR = 0;
  if (Steps) FloorDivMod(Raster::Steps * dx, D, StepQ, StepR);
}

void TPolygonFill::AddEdge(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, int64_t Top,
                           int64_t Bottom) {
  if (Y0 == Y1) return;
  const int64_t down = Y0 < Y1;
  if (!down) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
  }
  const int64_t first = RowAtOrBelow(Y0), end = RowAtOrBelow(Y1);
  if (first >= end) return;
  FEdges.push_back(TEdge{X0, Y0, X1, Y1, first, end, down});
  FFirstRow = std::min(FFirstRow, first);
  FEndRow = std::max(FEndRow, end);
  FCrossings += uint64_t(std::max<int64_t>(0, std::min(end, Bottom) - std::max(first, Top)));
}

void TPolygonFill::AddEdges(std::span<const TPointF> Points, std::span<const uint32_t> Counts,
                            int64_t Top, int64_t Bottom) {
  FEdges.clear();
  FFirstRow = INT64_MAX, FEndRow = INT64_MIN;
  FCrossings = 0;
  size_t start = 0;
  for (uint32_t count : Counts) {
    if (count > Points.size() - start) count = uint32_t(Points.size() - start);
    if (count == 0) continue;
    // Each vertex rounded once, as the end of one edge and the start of the next.
    const int64_t firstX = ToFixed(Points[start].X), firstY = ToFixed(Points[start].Y);
    int64_t x = firstX, y = firstY;
    for (uint32_t i = 1; i < count; ++i) {
      const int64_t nextX = ToFixed(Points[start + i].X), nextY = ToFixed(Points[start + i].Y);
      AddEdge(x, y, nextX, nextY, Top, Bottom);
      x = nextX, y = nextY;
    }
    AddEdge(x, y, firstX, firstY, Top, Bottom);
    start += count;
  }
}

// Every edge writes its crossings straight into its rows' slots of one array, laid out by a
// count per row first.
void TPolygonFill::CrossingsByRows(int64_t Top, int64_t Bottom) {
  const size_t rows = size_t(Bottom - Top);
  // Counts per row from differences; then each row's start, which moves on to the row's end
  // as its crossings are written.
  FRowEnd.assign(rows + 1, 0);
  for (const TEdge& edge : FEdges) {
    const int64_t first = std::max(edge.FirstRow, Top), end = std::min(edge.EndRow, Bottom);
    if (first >= end) continue;
    ++FRowEnd[size_t(first - Top)];
    --FRowEnd[size_t(end - Top)];
  }
  uint32_t count = 0, slot = 0;
  for (size_t r = 0; r < rows; ++r) {
    count += FRowEnd[r];
    FRowEnd[r] = slot;
    slot += count;
  }
  FKeys.resize(FCrossings);
  int64_t* const keys = FKeys.data();
  for (const TEdge& edge : FEdges) {
    const int64_t first = std::max(edge.FirstRow, Top), end = std::min(edge.EndRow, Bottom);
    if (first >= end) continue;
    TCrossing crossing;
    crossing.Start(edge, first, end - first > 1);
    const int64_t down = edge.Down;
    uint32_t* cursor = FRowEnd.data() + (first - Top);
    keys[(*cursor++)++] = CrossingKey(crossing.X, down);
    for (int64_t y = first + 1; y < end; ++y) {
      crossing.Advance();
      keys[(*cursor++)++] = CrossingKey(crossing.X, down);
    }
  }
}

template <typename TPainter>
void TPolygonFill::PaintByRows(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule) {
  CrossingsByRows(Top, Bottom);
  uint32_t begin = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
    const uint32_t end = FRowEnd[size_t(y - Top)];
    const int64_t* keys = FKeys.data() + begin;
    if (end - begin == 2) {
      // The common row, one span, painted here rather than through a call.
      Painter.Row(y);
      Painter.Span(std::min(keys[0], keys[1]) >> 1, std::max(keys[0], keys[1]) >> 1);
    } else if (end - begin > 2) {
      Painter.Row(y);
      PaintCrossings(Painter, FKeys.data() + begin, end - begin, Rule);
    }
    begin = end;
  }
}

// Row by row with a list of the edges that cross the row, kept in the order of their
// crossings: from one row to the next that order rarely changes, so restoring it costs about
// one comparison per edge, and the crossings need no sorting. A tangled outline reorders its
// edges on every row; there the list is sorted, or when it holds many crossings for the row's
// width, left in any order and its crossings counted per column.
template <typename TPainter>
void TPolygonFill::FillByActiveEdges(TPainter& Painter, int64_t Top, int64_t Bottom,
                                     TFillRule Rule) {
  // The edges by the row they start at, counted per row first; row r's are FOrder[FRowEnd[r
  // - 1]] up to FOrder[FRowEnd[r]].
  const size_t rows = size_t(Bottom - Top);
  FRowEnd.assign(rows + 1, 0);
  for (const TEdge& edge : FEdges) {
    const int64_t first = std::max(edge.FirstRow, Top);
    if (first < std::min(edge.EndRow, Bottom)) ++FRowEnd[size_t(first - Top) + 1];
  }
  for (size_t r = 1; r <= rows; ++r) FRowEnd[r] += FRowEnd[r - 1];
  FOrder.resize(FRowEnd[rows]);
  for (uint32_t i = 0; i < FEdges.size(); ++i) {
    const TEdge& edge = FEdges[i];
    const int64_t first = std::max(edge.FirstRow, Top);
    if (first < std::min(edge.EndRow, Bottom)) FOrder[FRowEnd[size_t(first - Top)]++] = i;
  }
  FActive.clear();
  bool inOrder = true;
  uint32_t next = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
    for (const uint32_t starting = FRowEnd[size_t(y - Top)]; next < starting; ++next) {
      const TEdge& edge = FEdges[FOrder[next]];
      TActiveEdge entry{{}, 0, edge.EndRow, edge.Down};
      entry.Crossing.Start(edge, y, edge.EndRow - y > 1);
      entry.Key = CrossingKey(entry.Crossing.X, edge.Down);
      FActive.push_back(entry);
    }
    if (FActive.empty()) {
      // Straight on to the row where the next edge starts.
      inOrder = true;
      if (next == FOrder.size()) break;
      y = std::max(FEdges[FOrder[next]].FirstRow, Top) - 1;
      continue;
    }
    inOrder = inOrder && RestoreOrder();
    if (!inOrder && FActive.size() * 4 < size_t(FEndColumn - FLeftColumn)) {
      std::sort(FActive.begin(), FActive.end(),
                [](const TActiveEdge& A, const TActiveEdge& B) { return A.Key < B.Key; });
      inOrder = true;
    }
    Painter.Row(y);
    if (inOrder) {
      FKeys.resize(FActive.size());
      for (size_t i = 0; i < FActive.size(); ++i) FKeys[i] = FActive[i].Key;
      PaintSorted(Painter, FKeys.data(), FKeys.size(), Rule);
      AdvanceInOrder(y);
    } else {
      // Counted while the entries are passed over anyway: one pass over them per row.
      const int64_t width = FEndColumn - FLeftColumn;
      FColumnWindings.assign(size_t(width) + 1, 0);
      AdvanceInAnyOrder(y, [&](const TActiveEdge& Entry) {
        // Column 0 takes the crossings left of the painted columns too, the last one those
        // right of them, which change nothing painted.
        const int64_t column = std::clamp<int64_t>((Entry.Key >> 1) - FLeftColumn, 0, width);
        FColumnWindings[size_t(column)] += Entry.Down ? 1 : -1;
      });
      PaintColumns(Painter, Rule);
    }
  }
}

void TPolygonFill::AdvanceInOrder(int64_t Y) {
  size_t kept = 0;
  for (size_t i = 0; i < FActive.size(); ++i) {
    TActiveEdge& entry = FActive[i];
    if (entry.EndRow <= Y + 1) continue;
    entry.Crossing.Advance();
    entry.Key = CrossingKey(entry.Crossing.X, entry.Down);
    if (kept != i) FActive[kept] = entry;
    ++kept;
  }
  FActive.resize(kept);
}

// An edge that ends takes the last entry's place, so the others stay where they are.
template <typename TVisit>
void TPolygonFill::AdvanceInAnyOrder(int64_t Y, TVisit Visit) {
  for (size_t i = 0; i < FActive.size();) {
    TActiveEdge& entry = FActive[i];
    Visit(entry);
    if (entry.EndRow <= Y + 1) {
      entry = FActive.back();
      FActive.pop_back();
      continue;
    }
    entry.Crossing.Advance();
    entry.Key = CrossingKey(entry.Crossing.X, entry.Down);
    ++i;
  }
}

// Insertion, which costs one comparison per entry and one move per place an entry moves by;
// past a few moves per entry it stops, leaving the entries in no particular order.
bool TPolygonFill::RestoreOrder() {
  const size_t mostMoves = 2 * FActive.size() + 16;
  size_t moves = 0;
  for (size_t i = 1; i < FActive.size(); ++i) {
    if (FActive[i - 1].Key <= FActive[i].Key) continue;
    const TActiveEdge entry = FActive[i];
    size_t at = i;
    for (; at > 0 && FActive[at - 1].Key > entry.Key; --at) FActive[at] = FActive[at - 1];
    FActive[at] = entry;
    moves += i - at;
    if (moves > mostMoves) return false;
  }
  return true;
}

// A pixel is inside by the directions of the crossings at or left of it (see CentreInside in
// the reference test), so adding up a row's directions per column and then along the row
// paints what its sorted crossings paint, in time for the crossings and the columns whatever
// their order.
template <typename TPainter>
void TPolygonFill::PaintColumns(TPainter& Painter, TFillRule Rule) const {
  const int64_t width = FEndColumn - FLeftColumn;
  int32_t winding = 0;
  bool inside = false;
  int64_t spanStart = 0;
  for (int64_t x = 0; x < width; ++x) {
    winding += FColumnWindings[size_t(x)];
    const bool now = Rule == TFillRule::Alternate ? (winding & 1) != 0 : winding != 0;
    if (now == inside) continue;
    inside = now;
    if (inside)
      spanStart = x;
    else
      Painter.Span(FLeftColumn + spanStart, FLeftColumn + x);
  }
  if (inside) Painter.Span(FLeftColumn + spanStart, FLeftColumn + width);
}

template <typename TPainter>
void TPolygonFill::FillWith(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule) {
  if (FCrossings <= FMostHeldCrossings)
    PaintByRows(Painter, Top, Bottom, Rule);
  else
    FillByActiveEdges(Painter, Top, Bottom, Rule);
}

void TPolygonFill::Fill(TSurface& Surface, std::span<const TRect> Clip,
                        std::span<const TPointF> Points, std::span<const uint32_t> Counts,
                        TFillRule Rule, const TPaint& Paint) {
  if (Clip.empty()) return;
  int64_t top = Clip[0].Top, bottom = Clip[0].Bottom;
  FLeftColumn = Clip[0].Left, FEndColumn = Clip[0].Right;
  for (const TRect& clip : Clip) {
    top = std::min<int64_t>(top, clip.Top);
    bottom = std::max<int64_t>(bottom, clip.Bottom);
    FLeftColumn = std::min<int64_t>(FLeftColumn, clip.Left);
    FEndColumn = std::max<int64_t>(FEndColumn, clip.Right);
  }
  AddEdges(Points, Counts, top, bottom);
  if (FEdges.empty()) return;
  top = std::max(top, FFirstRow);
  bottom = std::min(bottom, FEndRow);
  if (top >= bottom) return;
  if (Clip.size() == 1 && !Paint.Tile) {
    TSolidInRect painter(Surface, Clip[0], Paint.Color);
    FillWith(painter, top, bottom, Rule);
  } else {
    TAnyPaint painter(Surface, Clip, Paint);
    FillWith(painter, top, bottom, Rule);
  }
}

}  // namespace Raster
