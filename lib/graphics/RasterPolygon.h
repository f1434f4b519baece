#pragma once
// Aliased fill of polygons by scanlines. A pixel is inside when its centre is: device point
// (x, y) is the centre of pixel (x, y), so the polygon (0,0) (4,0) (4,4) (0,4) covers pixels
// 0..3 in both directions. A centre exactly on an edge belongs to the figure on the edge's
// right or lower side (left and top edges are inside, right and bottom edges outside), so
// figures sharing an edge never paint a pixel twice or leave one out. Vertices are rounded to
// sixteenths of a pixel first and everything after that is exact integer arithmetic.
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Geometry.h"
#include "objects/Rect.h"
#include "pixels/Surface.h"

namespace Raster {

enum class TFillRule {
  Alternate,  // inside where a ray crosses the outline an odd number of times
  Winding,    // inside where the outline winds around the point a non-zero number of times
};

// What a fill paints: one colour, or a tile repeated across the surface.
struct TPaint {
  TPixel Color = 0xFF000000;
  const TSurface* Tile = nullptr;  // when set, its pixels with alpha 0 are left alone
  int OriginX = 0;                 // surface position of the tile's top-left pixel
  int OriginY = 0;
};

// Paints columns [Left, Right) of row Y with Paint, only inside the clip rectangles (which
// must lie within the surface).
void PaintSpan(TSurface& Surface, std::span<const TRect> Clip, int Y, int64_t Left, int64_t Right,
               const TPaint& Paint);

// Keeps its edge lists between calls, so filling many small figures allocates nothing.
class TPolygonFill {
 public:
  // A fill whose crossings (one per edge and row) are more than this many is done row by row
  // with memory in proportion to its edges; below it, all crossings are held at once (8 bytes
  // each), which is faster for the small figures drawings are made of.
  static constexpr size_t DefaultMostHeldCrossings = size_t(1) << 21;
  explicit TPolygonFill(size_t MostHeldCrossings = DefaultMostHeldCrossings)
      : FMostHeldCrossings(MostHeldCrossings) {}

  // Fills the figures together under Rule: figure i is the next Counts[i] points of Points,
  // closed back to its first point. Figures of fewer than 3 points add no area but their
  // edges still count. Clip holds disjoint rectangles within the surface.
  void Fill(TSurface& Surface, std::span<const TRect> Clip, std::span<const TPointF> Points,
            std::span<const uint32_t> Counts, TFillRule Rule, const TPaint& Paint);

 private:
  // An edge in sixteenths of a pixel, Y0 < Y1. It crosses the rows whose centre y satisfies
  // Y0 <= y < Y1, which are [FirstRow, EndRow).
  struct TEdge {
    int64_t X0, Y0, X1, Y1;
    int64_t FirstRow, EndRow;
    int64_t Down;  // 1 when the outline runs down this edge, 0 up
  };
  // Where an edge crosses one row after another: X = ceil(N / D), with N growing by a fixed
  // Step = StepQ * D + StepR (0 <= StepR < D) from one row to the next. Short is how far
  // X * D overshoots N, in [0, D): each row takes StepQ away and one more when it would go
  // below zero.
  struct TCrossing {
    int64_t X, Short, D, StepQ, StepR;
    // Steps: whether Advance will be called.
    void Start(const TEdge& Edge, int64_t Row, bool Steps);
    void Advance() {
      // Both outcomes from Short at once and one picked without a branch (whether it wraps is
      // as good as random), so a step waits on two operations rather than four.
      const int64_t stepped = Short - StepR, wrapped = Short + (D - StepR);
      const int64_t wraps = stepped < 0;
      Short = wraps ? wrapped : stepped;
      X += StepQ + wraps;
    }
  };
  // A run of edges one below the other, as an outline's edges between its turns up or down
  // are: edges [First, End) of FEdges, top to bottom, each starting at the row where the one
  // before ends, all running the same way. It crosses every row of [FirstRow, EndRow) once.
  struct TChain {
    uint32_t First, End;
    int64_t FirstRow, EndRow;
    int64_t Down;
  };
  // A chain crossing the row being filled, at its edge NextEdge - 1. Kept small: a tangled
  // figure passes over tens of thousands of these on every row. Rows fit 32 bits, vertices
  // being pulled in.
  struct TActiveChain {
    TCrossing Crossing;
    int32_t EdgeEndRow, Down;
    uint32_t NextEdge, EndEdge;
    int64_t Key() const { return Crossing.X * 2 + Down; }  // see CrossingKey
  };

  // Also finds the rows the edges cross and how many crossings fall in [Top, Bottom).
  void AddEdges(std::span<const TPointF> Points, std::span<const uint32_t> Counts, int64_t Top,
                int64_t Bottom);
  struct TEdgeTotals {
    int64_t FirstRow, EndRow;
    uint64_t Crossings;
  };
  static void AddEdge(TEdge* Edges, size_t& Count, TEdgeTotals& Totals, int64_t X0, int64_t Y0,
                      int64_t X1, int64_t Y1, int64_t Top, int64_t Bottom);
  std::span<TEdge> Edges() { return std::span(FEdges.data(), FEdgeCount); }
  // Every crossing of rows [Top, Bottom), grouped by row: row r's are FKeys[FRowEnd[r - 1]]
  // up to FKeys[FRowEnd[r]].
  void CrossingsByRows(int64_t Top, int64_t Bottom);
  template <typename TPainter>
  void PaintByRows(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule);
  // Puts FEdges in chains, each one's edges top to bottom.
  void FindChains();
  // The chains that cross rows [Top, Bottom) in FOrder, by the row they start at there.
  void OrderByFirstRow(int64_t Top, int64_t Bottom);
  // The chain's entry at row Y, one of its rows.
  TActiveChain EnterChain(const TChain& Chain, int64_t Y) const;
  template <typename TPainter>
  void FillByActiveChains(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule);
  // One entry on to row Y + 1, along its edge or on to the chain's next edge; false when the
  // chain ends at row Y.
  bool MoveOn(TActiveChain& Entry, int64_t Y) const;
  // On to row Y + 1: moves each entry on and drops those whose chains end at row Y. In order:
  // also puts the entries back in the order of their crossings when that takes few moves;
  // false, leaving them in some order, when the order changed too much. In any order: shows
  // Visit each entry at row Y first.
  bool AdvanceInOrder(int64_t Y);
  template <typename TVisit>
  void AdvanceInAnyOrder(int64_t Y, TVisit Visit);
  template <typename TPainter>
  void PaintInOrder(TPainter& Painter, TFillRule Rule) const;
  // Paints one row from FColumnWindings.
  template <typename TPainter>
  void PaintColumns(TPainter& Painter, TFillRule Rule) const;
  template <typename TPainter>
  void FillWith(TPainter& Painter, int64_t Top, int64_t Bottom, TFillRule Rule);

  size_t FMostHeldCrossings;
  // A vertex rounded to sixteenths of a pixel.
  struct TFixedPoint {
    int64_t X, Y;
  };
  std::vector<TFixedPoint> FFixed;  // the vertices being filled, rounded
  std::vector<TEdge> FEdges;  // the first FEdgeCount: in the order of their outlines, or by chains
  size_t FEdgeCount = 0;
  std::vector<TChain> FChains;
  int64_t FFirstRow = 0, FEndRow = 0;       // of all the edges
  int64_t FLeftColumn = 0, FEndColumn = 0;  // of the clip's rectangles together
  uint64_t FCrossings = 0;                  // of the rows being filled
  std::vector<uint32_t> FOrder;             // chains by the row they start at
  std::vector<TActiveChain> FActive;
  std::vector<int64_t> FKeys;            // crossings, each a column and a direction
  std::vector<uint32_t> FRowEnd;         // the end of each row's crossings in FKeys
  std::vector<int32_t> FColumnWindings;  // a row's directions of crossings, added per column
};

// How the fill rounds a vertex to sixteenths of a pixel (halves upwards, not-a-number to 0,
// within 2^26 pixels of the origin), open to tests: one coordinate at a time, and both at once
// as the fill does it, into Out[0] and Out[1].
namespace FixedRounding {
int64_t OneByOne(double V);
void BothAtOnce(TPointF P, int64_t* Out);
}  // namespace FixedRounding

}  // namespace Raster
