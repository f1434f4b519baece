// The polygon fill row by row, for figures with more crossings than it holds at once.
#include <algorithm>

#include "graphics/RasterPolygon.h"
#include "graphics/RasterSpans.h"

namespace Raster {

using namespace Spans;

// An edge that runs the way the one before it ran, and whose rows go on where that one's end,
// goes on its chain; FEdges holds the edges in the order of their outlines, so going up, each
// edge lies above the one before, and such a chain is turned round.
void TPolygonFill::FindChains() {
  FChains.clear();
  for (uint32_t i = 0; i < FEdgeCount; ++i) {
    const TEdge& edge = FEdges[i];
    if (!FChains.empty()) {
      TChain& chain = FChains.back();
      if (chain.Down == edge.Down &&
          (edge.Down ? edge.FirstRow == chain.EndRow : edge.EndRow == chain.FirstRow)) {
        ++chain.End;
        if (edge.Down)
          chain.EndRow = edge.EndRow;
        else
          chain.FirstRow = edge.FirstRow;
        continue;
      }
    }
    FChains.push_back(TChain{i, i + 1, edge.FirstRow, edge.EndRow, edge.Down});
  }
  for (const TChain& chain : FChains)
    if (!chain.Down) std::reverse(FEdges.begin() + chain.First, FEdges.begin() + chain.End);
}

// The chains by where they start: a figure has few, so sorting them costs little.
void TPolygonFill::OrderByFirstRow(int64_t Top, int64_t Bottom) {
  FOrder.clear();
  for (uint32_t i = 0; i < FChains.size(); ++i) {
    const TChain& chain = FChains[i];
    if (std::max(chain.FirstRow, Top) < std::min(chain.EndRow, Bottom)) FOrder.push_back(i);
  }
  auto startOf = [&](uint32_t Chain) { return std::max(FChains[Chain].FirstRow, Top); };
  std::sort(FOrder.begin(), FOrder.end(),
            [&](uint32_t A, uint32_t B) { return startOf(A) < startOf(B); });
}

TPolygonFill::TActiveChain TPolygonFill::EnterChain(const TChain& Chain, int64_t Y) const {
  uint32_t edge = Chain.First;
  while (FEdges[edge].EndRow <= Y) ++edge;
  const TEdge& e = FEdges[edge];
  TActiveChain entry{{}, int32_t(e.EndRow), int32_t(Chain.Down), edge + 1, Chain.End};
  entry.Crossing.Start(e, Y, e.EndRow - Y > 1);
  return entry;
}

// One entry on to row Y + 1; false when its chain ends at row Y.
inline bool TPolygonFill::MoveOn(TActiveChain& Entry, int64_t Y) const {
  if (Entry.EdgeEndRow > Y + 1) {
    Entry.Crossing.Advance();
    return true;
  }
  if (Entry.NextEdge == Entry.EndEdge) return false;
  const TEdge& edge = FEdges[Entry.NextEdge++];
  Entry.EdgeEndRow = int32_t(edge.EndRow);
  Entry.Crossing.Start(edge, Y + 1, edge.EndRow - Y > 2);
  return true;
}

// Each entry that goes on is put back in order by insertion, which costs one comparison per
// entry and one move per place an entry moves by; past a few moves per entry it stops, leaving
// the entries in no particular order.
inline bool TPolygonFill::AdvanceInOrder(int64_t Y) {
  const size_t mostMoves = 2 * FActive.size() + 16;
  size_t moves = 0, kept = 0;
  TActiveChain* entries = FActive.data();
  for (size_t i = 0; i < FActive.size(); ++i) {
    // Moved on where it is, and only copied when it has to move: most stay put.
    if (!MoveOn(entries[i], Y)) continue;
    const int64_t key = entries[i].Key();
    size_t at = kept;
    if (moves <= mostMoves)
      while (at > 0 && entries[at - 1].Key() > key) --at;
    if (at != i) {
      const TActiveChain entry = entries[i];
      for (size_t j = kept; j > at; --j) entries[j] = entries[j - 1];
      entries[at] = entry;
      moves += kept - at;
    }
    ++kept;
  }
  FActive.resize(kept);
  return moves <= mostMoves;
}

// Row by row with a list of the chains that cross the row, kept in the order of their
// crossings: a chain enters the list where its crossing belongs, and from one row to the next
// that order rarely changes (only where the outline crosses itself), so restoring it costs
// about one comparison per chain, and the crossings need no sorting. A tangled outline
// reorders its chains on every row; there the list is sorted, or when it holds many crossings
// for the row's width, left in any order and its crossings counted per column.
template <typename TPainter>
void TPolygonFill::FillByActiveChains(TPainter& Painter, int64_t Top, int64_t Bottom,
                                      TFillRule Rule) {
  FindChains();
  OrderByFirstRow(Top, Bottom);
  FActive.clear();
  bool inOrder = true;
  size_t next = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
    // Entering chains go where their crossings belong, by insertion, as long as that takes
    // few moves: many entering on one row are sorted with the rest below.
    size_t moves = 0;
    for (; next < FOrder.size(); ++next) {
      const TChain& chain = FChains[FOrder[next]];
      if (std::max(chain.FirstRow, Top) > y) break;
      const TActiveChain entry = EnterChain(chain, y);
      size_t at = FActive.size();
      FActive.push_back(entry);
      if (!inOrder) continue;
      for (; at > 0 && FActive[at - 1].Key() > entry.Key(); --at) FActive[at] = FActive[at - 1];
      FActive[at] = entry;
      moves += FActive.size() - 1 - at;
      inOrder = moves <= 2 * FActive.size() + 16;
    }
    if (FActive.empty()) {
      // Straight on to the row where the next chain starts.
      inOrder = true;
      if (next == FOrder.size()) break;
      y = std::max(FChains[FOrder[next]].FirstRow, Top) - 1;
      continue;
    }
    if (!inOrder && FActive.size() * 4 < size_t(FEndColumn - FLeftColumn)) {
      std::sort(FActive.begin(), FActive.end(),
                [](const TActiveChain& A, const TActiveChain& B) { return A.Key() < B.Key(); });
      inOrder = true;
    }
    Painter.Row(y);
    if (inOrder) {
      PaintInOrder(Painter, Rule);
      inOrder = AdvanceInOrder(y);
    } else {
      // Counted while the entries are passed over anyway: one pass over them per row.
      const int64_t width = FEndColumn - FLeftColumn;
      FColumnWindings.assign(size_t(width) + 1, 0);
      AdvanceInAnyOrder(y, [&](const TActiveChain& Entry) {
        // Column 0 takes the crossings left of the painted columns too, the last one those
        // right of them, which change nothing painted.
        const int64_t column = std::clamp<int64_t>(Entry.Crossing.X - FLeftColumn, 0, width);
        FColumnWindings[size_t(column)] += Entry.Down ? 1 : -1;
      });
      PaintColumns(Painter, Rule);
    }
  }
}

// Paints one row from the entries in the order of their crossings.
template <typename TPainter>
void TPolygonFill::PaintInOrder(TPainter& Painter, TFillRule Rule) const {
  const TActiveChain* entries = FActive.data();
  const size_t count = FActive.size();
  // The directions of a row's crossings add up to zero, so a row crossed twice is one span
  // under either rule.
  if (Rule == TFillRule::Alternate || count == 2) {
    // Inside between the first and second crossing, the third and fourth, and so on.
    for (size_t i = 0; i + 1 < count; i += 2)
      Painter.Span(entries[i].Crossing.X, entries[i + 1].Crossing.X);
    return;
  }
  int winding = 0;
  int64_t spanStart = 0;
  for (size_t i = 0; i < count; ++i) {
    const bool wasInside = winding != 0;
    winding += entries[i].Down ? 1 : -1;
    if (!wasInside) spanStart = entries[i].Crossing.X;
    if (wasInside && winding == 0) Painter.Span(spanStart, entries[i].Crossing.X);
  }
}

// A chain that ends takes the last entry's place, so the others stay where they are.
template <typename TVisit>
void TPolygonFill::AdvanceInAnyOrder(int64_t Y, TVisit Visit) {
  for (size_t i = 0; i < FActive.size();) {
    TActiveChain& entry = FActive[i];
    Visit(entry);
    if (!MoveOn(entry, Y)) {
      entry = FActive.back();
      FActive.pop_back();
      continue;
    }
    ++i;
  }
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
template void TPolygonFill::FillByActiveChains(TSolidInRect&, int64_t, int64_t, TFillRule);
template void TPolygonFill::FillByActiveChains(TAnyPaint&, int64_t, int64_t, TFillRule);

}  // namespace Raster
