#pragma once
// A paint's opaque figures kept back and written row by row, each pixel once.
//
// Drawing nested figures one after the other writes most pixels once per figure; a paint
// that stretches a picture and then frames it walks the whole picture again for every frame.
// The list keeps each figure as what it writes in every row: up to three parts side by side,
// the pen's on the left and right and the brush's (or the picture's) between them. When it
// is written, every row is composed from the figures that cross it, topmost first: each
// figure writes only what the figures above it leave visible, and that is found with one
// interval of covered columns per row, so hidden figures cost a comparison. Rows whose
// figures are the same as the row above (between the edges of rectangles, or where a
// picture repeats a source row) are copied from it, and rows whose figures only take another
// source row replay the same plan of runs. The picture is exactly that of drawing the
// figures at once, in order.
//
// Every call takes the same arguments as the Raster call of the same name (Raster.h) and has
// the same meaning. The surface is written only by Write and when the list has grown past
// what it may hold; a figure whose clip or surface size differs from those of the figures
// held writes them first. A stretched picture is copied into the list (only the source rows
// and columns it samples), so the source may change or go away once the call returns; one
// small enough to stay in the cache while the figures above it are written is drawn at once
// instead, after the figures held.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/ColumnGather.h"
#include "graphics/NestedPens.h"
#include "graphics/Raster.h"
#include "graphics/RasterGeometry.h"

namespace Raster {

class TPaintList {
 public:
  bool IsEmpty() const { return FItems.empty(); }

  void FillRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color);
  void FrameRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color);
  void Rectangle(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style);
  void Ellipse(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style);
  // Source must not be Surface: what a stretch of the target copies depends on the figures
  // held, so the caller writes them first and stretches at once.
  void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source);
  void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, TRowSource& Source);

  // Writes every figure held, row by row, and forgets them.
  void Write(TSurface& Surface);
  // Forgets the figures without writing them (their surface is gone).
  void Discard();

 private:
  // The columns of a figure's row: the pen's [P0, P1) and [P2, P3), the middle [P1, P2),
  // all within the list's area and in order.
  using TParts = TNestedParts;
  enum class TKind : uint8_t {
    Box,      // rows [InnerTop, InnerBottom) are Sides, the others Ring
    Table,    // row y is FTable[Index + min(y, Mirror - y) - First]: mirrored halves
    Picture,  // every row is Sides; the middle comes from FPictures[Index]
  };
  struct TItem {
    int32_t Top = 0;
    int32_t Bottom = 0;
    TKind Kind = TKind::Box;
    bool Pen = false;     // the side parts are written in PenColor
    bool Middle = false;  // the middle is written, in BrushColor or from the picture
    TPixel PenColor = 0;
    TPixel BrushColor = 0;
    int32_t InnerTop = 0;
    int32_t InnerBottom = 0;
    TParts Ring;
    TParts Sides;
    uint32_t Index = 0;
    int64_t Mirror = 0;
    int64_t First = 0;
  };
  // The source pixels a stretch samples, row after row, and which of them each destination
  // row and column takes.
  struct TPicture {
    std::unique_ptr<TPixel[]> Pixels;  // the sampled rows, Stride apart, padded for wide loads
    size_t Stride = 0;
    std::vector<int32_t> Rows;     // per row of the figure, the sampled row it takes
    std::vector<int32_t> Columns;  // per column of the middle, the sampled column; empty: all
    TWholeEnlargement Whole;       // for Columns, where enlarged a whole number of times
    TExpandPlan Plan;              // for Columns, where enlarged two times or more otherwise
    std::vector<TPixel> Expanded;  // sampled row ExpandedRow laid out as the middle shows it
    int32_t ExpandedRow = -1;
  };
  // A run of one row of a plan: solid, or from the picture of item Item.
  struct TRun {
    int32_t Left;
    int32_t Right;
    TPixel Color;
    int32_t Item;  // -1 for a solid run
  };
  // A figure of the row being planned, with the columns the figures above it cover.
  struct TRowItem {
    TParts Parts;
    int32_t CoveredLeft;
    int32_t CoveredRight;
  };
  // A row of FChanges: the lowest figure (in drawing order) whose parts change there, or
  // that starts or ends there, and whether a picture takes another source row.
  static constexpr uint32_t NoChange = UINT32_MAX;
  struct TChange {
    uint32_t Lowest = NoChange;
    bool Pixels = false;
  };

  bool Prepare(TSurface& Surface, const TRect& Clip);
  void Box(TSurface& Surface, const Geometry::TFigure& Figure, const TPixel* Pen,
           const TPixel* Brush);
  void Admit(TSurface& Surface, const TItem& Item, size_t Bytes);
  void Add(const TItem& Item);
  bool CoversArea(const TItem& Item) const;
  void MarkRow(int64_t Y, uint32_t Item);
  template <typename TSource>
  void Stretch(TSurface& Surface, const TRect& Clip, const TRect& Dest, TSource& Source);
  void Forget();
  TParts* GrowTable(size_t Rows);

  const TParts& PartsAt(const TItem& Item, int32_t Y) const;
  struct TCovered {
    int32_t Left = 0;
    int32_t Right = 0;
    bool Exact = false;
  };
  TCovered PlanRange(int32_t Y, size_t From, size_t To);
  void Plan(int32_t Y, uint32_t Lowest);
  bool PlanNested(TPixel* Row, const TPixel* Above, int32_t Y, uint32_t Lowest);
  bool WriteSolidNested(TPixel* Row, int32_t Y);
  void Run(TPixel* Row, int32_t Y, const TPixel* Above);
  const TPixel* PictureRow(const TItem& Item, int32_t Y);
  static void ExpandPictureColumns(TPixel* Dest, const TPicture& Picture, const TPixel* Sampled,
                                   size_t From, size_t Count);
  void PictureInto(TPixel* Dest, const TItem& Item, int32_t Y, int32_t Left, int32_t Right);

  Geometry::TBox FArea;  // surface coordinates, the same for every figure held
  int FSurfaceWidth = 0;
  int FSurfaceHeight = 0;
  std::vector<TItem> FItems;
  // The rows of the ellipses, in storage that is not cleared before it is written.
  std::unique_ptr<TParts[]> FTable;
  size_t FTableSize = 0;
  size_t FTableCapacity = 0;
  std::vector<TPicture> FPictures;
  std::vector<TChange> FChanges;  // per row of FArea
  size_t FBytes = 0;              // held in FTable and FPictures

  // Scratch of Write, kept for the next paint.
  std::vector<uint32_t> FActive;  // the figures crossing the row, bottom first
  std::vector<TRowItem> FRowItems;
  std::vector<TNestedPen> FSolidPens;  // the figures WriteSolidNested writes
  // FItems as WriteSolidNested reads them, made when the writing starts.
  struct TSolidItem {
    bool Solid;  // the middle is written, in BrushColor
    bool Pen;
    bool Table;
    TPixel PenColor;
    TPixel BrushColor;
    int64_t Rows;  // a table's row y is FTable[Rows + min(y, Mirror - y)]
    int64_t Mirror;
    int32_t InnerTop;  // a box's rows [InnerTop, InnerBottom) are Sides, the others Ring
    int32_t InnerBottom;
    TParts Ring;
    TParts Sides;
  };
  std::vector<TSolidItem> FSolidItems;
  // The figures crossing the row, bottom first, as WriteSolidTables reads them: kept while
  // they are all solid of one brush (FAllTables), made again after FActive changes, when
  // they are next asked for.
  struct TSolidTable {
    int64_t Rows;  // row y is FTable[Rows + min(y, Mirror - y)]
    int64_t Mirror;
    TPixel PenColor;
    bool Pen;
    bool Table;     // else a box, FSolidItems[Item]
    uint32_t Item;
  };
  std::vector<TSolidTable> FSolidTables;
  // Per figure of FSolidTables, for NestPens: whether it has a pen, its colour, and its parts
  // in the row being written (padded as NestPens reads them).
  std::vector<int32_t> FSolidHasPen;
  std::vector<TPixel> FSolidPenColors;
  std::vector<TParts> FSolidParts;
  bool FAllTables = false;
  bool FSolidTablesStale = true;
  void GatherSolidTables();
  bool WriteSolidTables(TPixel* Row, int32_t Y);
  bool FinishSolidNested(TPixel* Row, size_t First, size_t Count, int32_t Left, int32_t Right,
                         TPixel Brush);
  std::vector<TRun> FRuns;  // the plan of the row last planned: its first FRunCount
  size_t FRunCount = 0;
  int32_t FCoveredLeft = 0;
  int32_t FCoveredRight = 0;
  bool FCopyable = false;  // the plan writes exactly [FCoveredLeft, FCoveredRight)
  bool FNested = false;    // the row was written by PlanNested, with no runs kept
  size_t FKeptFrom = 0;    // FRowItems from here up hold what the last nested plan saw
  // The runs of the figures below FBaseLimit, the first FBaseRunCount of FRuns, while valid.
  static constexpr size_t MaxUpper = 16;
  static constexpr uint32_t UpperMargin = 4;
  bool FBaseValid = false;
  uint32_t FBaseLimit = 0;
  size_t FBaseRunCount = 0;
  TCovered FBase;
  // The plan Run last wrote writes exactly columns [FRunsLeft, FRunsRight).
  bool FRunsExact = false;
  int32_t FRunsLeft = 0;
  int32_t FRunsRight = 0;
  // The columns a stretch of the plan's runs writes, and the widest picture among them.
  struct TExtent {
    int32_t Left = INT32_MAX;
    int32_t Right = INT32_MIN;
    int32_t Under = -1;  // an item, or -1
  };
  TExtent Measure(size_t From, size_t To, TExtent Extent) const;
  TExtent FBaseExtent;  // of the runs of the figures below FBaseLimit
  // FRunsExact and the rest for the plan last made, found when it is made rather than on
  // every row it writes.
  bool FPlanExact = false;
  int32_t FPlanLeft = 0;
  int32_t FPlanRight = 0;
};

}  // namespace Raster
