#include "graphics/RasterPolygon.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

#include "graphics/RasterSpans.h"
#include "pixels/SpanFill.h"

namespace Raster {
using namespace Spans;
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

// ToFixed of both coordinates of P at once, into Out[0] and Out[1], with the same operations
// two lanes wide: the clamped values, in sixteenths, fit 32 bits, so SSE2's conversions serve.
inline void ToFixedPair(TPointF P, int64_t* Out) {
  __m128d v = _mm_set_pd(P.Y, P.X);
  v = _mm_and_pd(v, _mm_cmpord_pd(v, v));  // NaN to 0
  v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-FarthestPixel)), _mm_set1_pd(FarthestPixel));
  v = _mm_add_pd(_mm_mul_pd(v, _mm_set1_pd(double(Steps))), _mm_set1_pd(0.5));
  __m128i whole = _mm_cvttpd_epi32(v);
  const __m128i above = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(whole), v));
  whole = _mm_add_epi32(whole, _mm_shuffle_epi32(above, _MM_SHUFFLE(3, 3, 2, 0)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Out),
                   _mm_unpacklo_epi32(whole, _mm_srai_epi32(whole, 31)));
}

// The first row whose centre lies at or below Y (sixteenths).
int64_t RowAtOrBelow(int64_t Y) { return (Y + Steps - 1) >> 4; }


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

void CompareSwap(int64_t& A, int64_t& B) {
  const int64_t low = std::min(A, B), high = std::max(A, B);
  A = low, B = high;
}

// A row holds a few crossings: four, the most common after two, by a network without
// branches; up to 16 by insertion; more by the library's sort.
inline void SortFourCrossings(int64_t* Keys) {
  CompareSwap(Keys[0], Keys[1]);
  CompareSwap(Keys[2], Keys[3]);
  CompareSwap(Keys[0], Keys[2]);
  CompareSwap(Keys[1], Keys[3]);
  CompareSwap(Keys[1], Keys[2]);
}

void SortCrossings(int64_t* Keys, size_t Count) {
  if (Count == 4) return SortFourCrossings(Keys);
  if (Count > 16) return std::sort(Keys, Keys + Count);
  for (size_t i = 1; i < Count; ++i) {
    const int64_t key = Keys[i];
    size_t j = i;
    for (; j > 0 && Keys[j - 1] > key; --j) Keys[j] = Keys[j - 1];
    Keys[j] = key;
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


// The edge from (X0, Y0) to (X1, Y1) written at Edges[Count] when it crosses a row's centre,
// its rows taken into First and End, and its crossings in [Top, Bottom) into Crossings. In
// line, with everything it changes in locals: a member written after an edge would have to be
// written again for every edge, as the edge's store might reach it.
[[gnu::always_inline]] inline void TPolygonFill::AddEdge(TEdge* Edges, size_t& Count,
                                                         TEdgeTotals& Totals, int64_t X0,
                                                         int64_t Y0, int64_t X1, int64_t Y1,
                                                         int64_t Top, int64_t Bottom) {
  if (Y0 == Y1) return;
  const int64_t down = Y0 < Y1;
  if (!down) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
  }
  const int64_t first = RowAtOrBelow(Y0), end = RowAtOrBelow(Y1);
  if (first >= end) return;
  Edges[Count++] = TEdge{X0, Y0, X1, Y1, first, end, down};
  Totals.FirstRow = std::min(Totals.FirstRow, first);
  Totals.EndRow = std::max(Totals.EndRow, end);
  Totals.Crossings += uint64_t(std::max<int64_t>(0, std::min(end, Bottom) - std::max(first, Top)));
}

void TPolygonFill::AddEdges(std::span<const TPointF> Points, std::span<const uint32_t> Counts,
                            int64_t Top, int64_t Bottom) {
  // At most one edge per point; the lists are only grown, so a small figure after a larger
  // one writes into room already there, with nothing zeroed.
  if (FEdges.size() < Points.size()) FEdges.resize(Points.size());
  if (FFixed.size() < Points.size()) FFixed.resize(Points.size());
  // Each vertex rounded once, as the end of one edge and the start of the next, all of them
  // first in a loop of their own, which overlaps their conversions.
  TFixedPoint* const fixed = FFixed.data();
  for (size_t i = 0; i < Points.size(); ++i) ToFixedPair(Points[i], &fixed[i].X);
  TEdge* const edges = FEdges.data();
  size_t count = 0;
  TEdgeTotals totals{INT64_MAX, INT64_MIN, 0};
  size_t start = 0;
  for (uint32_t figure : Counts) {
    if (figure > Points.size() - start) figure = uint32_t(Points.size() - start);
    if (figure == 0) continue;
    const TFixedPoint* p = fixed + start;
    for (uint32_t i = 1; i < figure; ++i)
      AddEdge(edges, count, totals, p[i - 1].X, p[i - 1].Y, p[i].X, p[i].Y, Top, Bottom);
    AddEdge(edges, count, totals, p[figure - 1].X, p[figure - 1].Y, p[0].X, p[0].Y, Top, Bottom);
    start += figure;
  }
  FEdgeCount = count;
  FFirstRow = totals.FirstRow, FEndRow = totals.EndRow;
  FCrossings = totals.Crossings;
}

// Every edge writes its crossings straight into its rows' slots of one array, laid out by a
// count per row first.
void TPolygonFill::CrossingsByRows(int64_t Top, int64_t Bottom) {
  const size_t rows = size_t(Bottom - Top);
  // Counts per row from differences; then each row's start, which moves on to the row's end
  // as its crossings are written.
  FRowEnd.assign(rows + 1, 0);
  for (const TEdge& edge : Edges()) {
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
  for (const TEdge& edge : Edges()) {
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
  // The painter and the lists' addresses in locals, which the pixel stores cannot reach: a
  // vector store may write any memory, so what lives behind a reference or a member would be
  // read again after every span.
  TPainter painter = Painter;
  const uint32_t* const rowEnd = FRowEnd.data();
  int64_t* const allKeys = FKeys.data();
  uint32_t begin = 0;
  for (int64_t y = Top; y < Bottom; ++y) {
    const uint32_t end = rowEnd[size_t(y - Top)];
    int64_t* const keys = allKeys + begin;
    if (end - begin == 2) {
      // The common row, one span, painted here rather than through a call.
      painter.Row(y);
      painter.Span(std::min(keys[0], keys[1]) >> 1, std::max(keys[0], keys[1]) >> 1);
    } else if (end - begin == 4 && Rule == TFillRule::Alternate) {
      // The next most common, two spans, likewise.
      painter.Row(y);
      SortFourCrossings(keys);
      painter.Span(keys[0] >> 1, keys[1] >> 1);
      painter.Span(keys[2] >> 1, keys[3] >> 1);
    } else if (end - begin > 2) {
      painter.Row(y);
      PaintCrossings(painter, keys, end - begin, Rule);
    }
    begin = end;
  }
}

template <typename TPainter>
void TPolygonFill::FillWith(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule) {
  if (FCrossings <= FMostHeldCrossings)
    PaintByRows(Painter, Top, Bottom, Rule);
  else
    FillByActiveChains(Painter, Top, Bottom, Rule);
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
  if (FEdgeCount == 0) return;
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

namespace FixedRounding {
int64_t OneByOne(double V) { return ToFixed(V); }
void BothAtOnce(TPointF P, int64_t* Out) { ToFixedPair(P, Out); }
}  // namespace FixedRounding

}  // namespace Raster
