// The polygon fill row by row, for figures with more crossings than it holds at once.
#include <algorithm>

#include "graphics/RasterPolygon.h"
#include "graphics/RasterSpans.h"

namespace Raster {

using namespace Spans;

// Counted per row first, then placed.
void TPolygonFill::OrderByFirstRow(int64_t Top, int64_t Bottom) {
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
}

// Row by row with a list of the edges that cross the row, kept in the order of their
// crossings: from one row to the next that order rarely changes, so restoring it costs about
// one comparison per edge, and the crossings need no sorting. A tangled outline reorders its
// edges on every row; there the list is sorted, or when it holds many crossings for the row's
// width, left in any order and its crossings counted per column.
template <typename TPainter>
void TPolygonFill::FillByActiveEdges(TPainter& Painter, int64_t Top, int64_t Bottom,
                                     TFillRule Rule) {
  OrderByFirstRow(Top, Bottom);
  FActive.clear();
  bool inOrder = true;
  uint32_t next = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
    for (const uint32_t starting = FRowEnd[size_t(y - Top)]; next < starting; ++next) {
      const TEdge& edge = FEdges[FOrder[next]];
      TActiveEdge entry{{}, int32_t(edge.EndRow), int32_t(edge.Down)};
      entry.Crossing.Start(edge, y, edge.EndRow - y > 1);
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
                [](const TActiveEdge& A, const TActiveEdge& B) { return A.Key() < B.Key(); });
      inOrder = true;
    }
    Painter.Row(y);
    if (inOrder) {
      FKeys.resize(FActive.size());
      for (size_t i = 0; i < FActive.size(); ++i) FKeys[i] = FActive[i].Key();
      PaintSorted(Painter, FKeys.data(), FKeys.size(), Rule);
      AdvanceInOrder(y);
    } else {
      // Counted while the entries are passed over anyway: one pass over them per row.
      const int64_t width = FEndColumn - FLeftColumn;
      FColumnWindings.assign(size_t(width) + 1, 0);
      AdvanceInAnyOrder(y, [&](const TActiveEdge& Entry) {
        // Column 0 takes the crossings left of the painted columns too, the last one those
        // right of them, which change nothing painted.
        const int64_t column = std::clamp<int64_t>(Entry.Crossing.X - FLeftColumn, 0, width);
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
    ++i;
  }
}

// Insertion, which costs one comparison per entry and one move per place an entry moves by;
// past a few moves per entry it stops, leaving the entries in no particular order.
bool TPolygonFill::RestoreOrder() {
  const size_t mostMoves = 2 * FActive.size() + 16;
  size_t moves = 0;
  for (size_t i = 1; i < FActive.size(); ++i) {
    if (FActive[i - 1].Key() <= FActive[i].Key()) continue;
    const TActiveEdge entry = FActive[i];
    size_t at = i;
    for (; at > 0 && FActive[at - 1].Key() > entry.Key(); --at) FActive[at] = FActive[at - 1];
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

// The painters that Fill paints with.
template void TPolygonFill::FillByActiveEdges(TSolidInRect&, int64_t, int64_t, TFillRule);
template void TPolygonFill::FillByActiveEdges(TAnyPaint&, int64_t, int64_t, TFillRule);

}  // namespace Raster
