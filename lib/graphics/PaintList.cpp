// What a figure writes, row by row, as the paint list keeps it (see PaintList.h).
#include "graphics/PaintList.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "graphics/ColumnGather.h"
#include "graphics/EllipseTableRows.h"

namespace Raster {

using namespace Geometry;

namespace {

// Past these the list writes what it holds and starts again: a paint of many figures keeps
// a bounded amount of them, and the rows still hold each pixel's last word once.
constexpr size_t MaxItems = 1 << 14;
constexpr size_t MaxBytes = size_t(48) << 20;

// A picture no larger than this (in destination bytes) is stretched at once.
constexpr size_t AtOnceBytes = size_t(512) << 10;

// The two kinds of source a stretch takes, read as rows, and stretched at once.
class TSurfaceStretch : public TSurfaceRows {
 public:
  using TSurfaceRows::TSurfaceRows;
  void CopyRow(int Y, TPixel* Target) const {
    std::memcpy(Target, Row(Y), size_t(Width()) * sizeof(TPixel));
  }
  void GatherRow(int Y, const int32_t* Columns, size_t Count, TPixel* Target) const {
    GatherColumns(Target, Row(Y), Columns, Count, nullptr);
  }
  void StretchAtOnce(TSurface& Target, const TRect& Clip, const TRect& Dest,
                     const TStretchMap&) const {
    Raster::StretchCopy(Target, Clip, Dest, Surface());
  }
};

class TSourceRows {
 public:
  explicit TSourceRows(TRowSource& Source) : FSource(Source) {}
  int Width() const { return FSource.Width(); }
  int Height() const { return FSource.Height(); }
  const TPixel* Row(int Y) const { return FSource.Row(Y); }
  void CopyRow(int Y, TPixel* Target) const { FSource.CopyRow(Y, Target); }
  void GatherRow(int Y, const int32_t* Columns, size_t Count, TPixel* Target) const {
    FSource.GatherRow(Y, Columns, Count, Target);
  }
  // What Raster::StretchCopy does with a row source, but each destination row is asked of
  // the source through its sampled columns, which a file's rows give without decoding the
  // others; a row that repeats the one above is copied from it.
  void StretchAtOnce(TSurface& Surface, const TRect& Clip, const TRect& Dest,
                     const TStretchMap& Map) const {
    if (std::find(Map.Columns.begin(), Map.Columns.end(), -1) != Map.Columns.end()) {
      Raster::StretchCopy(Surface, Clip, Dest, FSource);
      return;
    }
    const size_t count = Map.Columns.size();
    const TPixel* last = nullptr;
    int32_t lastRow = -1;
    for (size_t i = 0; i < Map.Rows.size(); ++i) {
      if (Map.Rows[i] < 0) continue;
      TPixel* row = Surface.Row(int(Map.Area.Top + int64_t(i))) + Map.Area.Left;
      if (last && Map.Rows[i] == lastRow)
        std::memcpy(row, last, count * sizeof(TPixel));
      else
        FSource.GatherRow(Map.Rows[i], Map.Columns.data(), count, row);
      last = row;
      lastRow = Map.Rows[i];
    }
  }

 private:
  TRowSource& FSource;
};

}  // namespace

bool TPaintList::Prepare(TSurface& Surface, const TRect& Clip) {
  const TBox area = DrawableArea(Surface, Clip);
  const bool same = area.Left == FArea.Left && area.Top == FArea.Top &&
                    area.Right == FArea.Right && area.Bottom == FArea.Bottom &&
                    Surface.Width() == FSurfaceWidth && Surface.Height() == FSurfaceHeight;
  if (!same) {
    Write(Surface);
    FArea = area;
    FSurfaceWidth = Surface.Width();
    FSurfaceHeight = Surface.Height();
    FChanges.assign(area.IsEmpty() ? 0 : size_t(area.Bottom - area.Top), TChange{});
  }
  return !area.IsEmpty();
}

void TPaintList::MarkRow(int64_t Y, uint32_t Item) {
  if (uint64_t(Y - FArea.Top) >= uint64_t(FArea.Bottom - FArea.Top)) return;
  uint32_t& lowest = FChanges[size_t(Y - FArea.Top)].Lowest;
  lowest = std::min(lowest, Item);
}

// True when every row of the area is the item's, whole: nothing held before it shows.
bool TPaintList::CoversArea(const TItem& Item) const {
  if (Item.Top > FArea.Top || Item.Bottom < FArea.Bottom) return false;
  auto whole = [&](int64_t Left, int64_t Right) {
    return Left <= FArea.Left && Right >= FArea.Right;
  };
  switch (Item.Kind) {
    case TKind::Picture:
      return whole(Item.Sides.P1, Item.Sides.P2);
    case TKind::Table:
      return false;
    case TKind::Box:
      break;
  }
  const bool ringRows = Item.InnerTop > Item.Top || Item.InnerBottom < Item.Bottom;
  const bool sideRows = Item.InnerTop < Item.InnerBottom;
  const bool ringWhole = Item.Pen && whole(Item.Ring.P0, Item.Ring.P1);
  const bool sidesWhole =
      Item.Middle && (Item.Pen ? whole(Item.Sides.P0, Item.Sides.P3)
                               : whole(Item.Sides.P1, Item.Sides.P2));
  return (!ringRows || ringWhole) && (!sideRows || sidesWhole);
}

void TPaintList::Forget() {
  // Nothing is held once the items are gone: every table row, picture and marked row belongs
  // to an item (a paint's first figure, which covers the window, often gets here).
  if (FItems.empty()) return;
  FItems.clear();
  FTableSize = 0;
  FPictures.clear();
  std::fill(FChanges.begin(), FChanges.end(), TChange{});
  FBytes = 0;
}

TPaintList::TParts* TPaintList::GrowTable(size_t Rows) {
  if (FTableSize + Rows > FTableCapacity) {
    const size_t capacity = std::max(FTableSize + Rows, 2 * FTableCapacity);
    std::unique_ptr<TParts[]> table(new TParts[capacity]);
    std::copy_n(FTable.get(), FTableSize, table.get());
    FTable = std::move(table);
    FTableCapacity = capacity;
  }
  TParts* rows = FTable.get() + FTableSize;
  FTableSize += Rows;
  return rows;
}

void TPaintList::Discard() {
  Forget();
  FArea = TBox{};
  FSurfaceWidth = FSurfaceHeight = 0;
  FChanges.clear();
}

// Before an item's data goes in: an item that hides everything held lets it go, and a list
// grown past its bounds is written first.
void TPaintList::Admit(TSurface& Surface, const TItem& Item, size_t Bytes) {
  if (CoversArea(Item))
    Forget();
  else if (FItems.size() >= MaxItems || (!FItems.empty() && FBytes + Bytes > MaxBytes))
    Write(Surface);
  FBytes += Bytes;
}

// The item's rows, parts and data (its table rows or picture) are in place.
void TPaintList::Add(const TItem& Item) {
  const uint32_t index = uint32_t(FItems.size());
  MarkRow(Item.Top, index);
  MarkRow(Item.Bottom, index);
  if (Item.Kind == TKind::Box) {
    MarkRow(Item.InnerTop, index);
    MarkRow(Item.InnerBottom, index);
  }
  FItems.push_back(Item);
}

void TPaintList::FillRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color) {
  if (!Prepare(Surface, Clip)) return;
  const TBox box = Intersection(ToBox(R), FArea);
  if (box.IsEmpty()) return;
  TItem item;
  item.Top = item.InnerTop = int32_t(box.Top);
  item.Bottom = item.InnerBottom = int32_t(box.Bottom);
  item.Middle = true;
  item.BrushColor = Color;
  const int32_t left = int32_t(box.Left), right = int32_t(box.Right);
  item.Sides = item.Ring = TParts{left, left, right, right};
  Admit(Surface, item, 0);
  Add(item);
}

// A box figure: the pen covers Outer less Inner on the rows of Inner, and all of Outer on the
// others; the brush covers Inner. Columns are clamped to the area, which keeps them in order.
void TPaintList::Box(TSurface& Surface, const TFigure& Figure, const TPixel* Pen,
                     const TPixel* Brush) {
  const int64_t top = std::max(Figure.Outer.Top, FArea.Top);
  const int64_t bottom = std::min(Figure.Outer.Bottom, FArea.Bottom);
  if (top >= bottom) return;
  auto x = [&](int64_t X) { return int32_t(std::clamp(X, FArea.Left, FArea.Right)); };
  auto y = [&](int64_t Y) { return int32_t(std::clamp(Y, top, bottom)); };
  TItem item;
  item.Top = int32_t(top);
  item.Bottom = int32_t(bottom);
  item.Pen = Pen != nullptr;
  item.PenColor = Pen ? *Pen : 0;
  item.Middle = Brush != nullptr;
  item.BrushColor = Brush ? *Brush : 0;
  const bool innerColumns = Figure.Inner.Left < Figure.Inner.Right;
  item.InnerTop = innerColumns ? y(Figure.Inner.Top) : item.Top;
  item.InnerBottom = innerColumns ? std::max(item.InnerTop, y(Figure.Inner.Bottom)) : item.Top;
  const int32_t whole0 = x(Figure.Outer.Left), whole1 = x(Figure.Outer.Right);
  item.Ring = TParts{whole0, whole1, whole1, whole1};
  item.Sides = TParts{whole0, x(Figure.Inner.Left), x(Figure.Inner.Right), whole1};
  Admit(Surface, item, 0);
  Add(item);
}

void TPaintList::FrameRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color) {
  TFigure figure;
  figure.Outer = ToBox(R);
  if (figure.Outer.IsEmpty() || !Prepare(Surface, Clip)) return;
  const TBox& box = figure.Outer;
  figure.Inner = TBox{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  figure.HasPen = true;
  Box(Surface, figure, &Color, nullptr);
}

void TPaintList::Rectangle(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style) {
  const TFigure figure = FigureBoxes(R, Style);
  if (figure.Outer.IsEmpty() || (!figure.HasPen && !Style.BrushVisible)) return;
  if (!Prepare(Surface, Clip)) return;
  Box(Surface, figure, figure.HasPen ? &Style.Pen : nullptr,
      Style.BrushVisible ? &Style.Brush : nullptr);
}

void TPaintList::Ellipse(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style) {
  const TFigure figure = FigureBoxes(R, Style);
  const bool pen = figure.HasPen, brush = Style.BrushVisible;
  if (figure.Outer.IsEmpty() || (!pen && !brush)) return;
  if (!Prepare(Surface, Clip)) return;
  const int64_t top = std::max(figure.Outer.Top, FArea.Top);
  const int64_t bottom = std::min(figure.Outer.Bottom, FArea.Bottom);
  if (top >= bottom) return;
  TItem item;
  item.Kind = TKind::Table;
  item.Top = int32_t(top);
  item.Bottom = int32_t(bottom);
  item.Pen = pen;
  item.PenColor = Style.Pen;
  item.Middle = brush;
  item.BrushColor = Style.Brush;
  // Rows mirrored about the centre share their parts, so only the upper ones are kept.
  item.Mirror = figure.Outer.Top + figure.Outer.Bottom - 1;
  const TUpperRows upper = UpperRows(item.Mirror + 1, top, bottom);
  item.First = upper.First;
  const size_t rows = size_t(upper.Last - upper.First + 1);
  Admit(Surface, item, rows * sizeof(TParts));
  item.Index = uint32_t(FTableSize);
  TParts* table = GrowTable(rows);
  TEllipseTableStyle style;
  style.SumX = figure.Outer.Left + figure.Outer.Right;
  style.Pen = pen;
  // Every span of a row lies within the columns of the outer box: where those are within the
  // area, as for all but the outermost of nested figures, the columns need no clamping.
  style.Clamp = figure.Outer.Left < FArea.Left || figure.Outer.Right > FArea.Right;
  style.AreaLeft = FArea.Left;
  style.AreaRight = FArea.Right;
  const bool small = figure.Outer.Right - figure.Outer.Left <= 0xFFFF &&
                     figure.Outer.Bottom - figure.Outer.Top <= 0xFFFF;
  EllipseHalfWidthBlocks(
      figure, upper, [&](int64_t Y, int64_t Count, const int64_t* Outer, const int64_t* Interior) {
        EllipseTableRows(style, small, Outer, Interior, size_t(Count), table + (Y - item.First));
      });
  // Row u of the upper half differs from the row above it exactly where row Mirror+1-u of
  // the lower half differs from the row above that (across the centre too: the row below
  // the centre row is its mirror, or the mirror of the row above it). Marking a row that is
  // not visible costs a plan at most. Every row is marked, with NoChange (which leaves the
  // mark as it is) where it is as the row above: no branch to foresee on which rows change.
  const uint32_t index = uint32_t(FItems.size());
  for (size_t j = 1; j < rows; ++j) {
    const uint32_t mark =
        std::memcmp(&table[j], &table[j - 1], sizeof(TParts)) == 0 ? NoChange : index;
    const int64_t u = item.First + int64_t(j);
    MarkRow(u, mark);
    MarkRow(item.Mirror + 1 - u, mark);
  }
  Add(item);
}

template <typename TSource>
void TPaintList::Stretch(TSurface& Surface, const TRect& Clip, const TRect& Dest, TSource& Source) {
  if (Source.Width() == 0 || Source.Height() == 0) return;
  if (!Prepare(Surface, Clip)) return;
  TStretchMap map;
  if (!StretchMap(FArea, Dest, TRect{0, 0, Source.Width(), Source.Height()}, Source.Width(),
                  Source.Height(), map))
    return;
  // The source indices only grow or only shrink, so those inside the source make one run.
  auto inside = [](const std::vector<int32_t>& Indices, size_t& First, size_t& Last) {
    First = size_t(std::find_if(Indices.begin(), Indices.end(), [](int32_t I) { return I >= 0; }) -
                   Indices.begin());
    Last = First;
    while (Last < Indices.size() && Indices[Last] >= 0) ++Last;
    return First < Last;
  };
  size_t firstColumn, lastColumn, firstRow, lastRow;
  if (!inside(map.Columns, firstColumn, lastColumn) || !inside(map.Rows, firstRow, lastRow)) return;
  TItem item;
  item.Kind = TKind::Picture;
  item.Top = int32_t(map.Area.Top + int64_t(firstRow));
  item.Bottom = int32_t(map.Area.Top + int64_t(lastRow));
  item.Middle = true;
  const int32_t left = int32_t(map.Area.Left + int64_t(firstColumn));
  const int32_t right = int32_t(map.Area.Left + int64_t(lastColumn));
  item.Sides = item.Ring = TParts{left, left, right, right};
  if (size_t(right - left) * size_t(item.Bottom - item.Top) * sizeof(TPixel) <= AtOnceBytes) {
    // Small enough to stay in the cache until the figures above it are written: drawn at
    // once, over what the list holds, instead of copied into it.
    if (CoversArea(item))
      Forget();
    else
      Write(Surface);
    Source.StretchAtOnce(Surface, Clip, Dest, map);
    return;
  }

  // The distinct source columns in the order the destination shows them, each once.
  TPicture picture;
  std::vector<int32_t> sampled;
  picture.Columns.reserve(lastColumn - firstColumn);
  for (size_t i = firstColumn; i < lastColumn; ++i) {
    if (i == firstColumn || map.Columns[i] != map.Columns[i - 1]) sampled.push_back(map.Columns[i]);
    picture.Columns.push_back(int32_t(sampled.size() - 1));
  }
  if (sampled.size() == picture.Columns.size()) {
    picture.Columns.clear();
  } else {
    if (SpanFillDetail::HasAvx2())
      picture.Whole = FindWholeEnlargement(picture.Columns.data(), picture.Columns.size());
    // Whole groups of eight for the expanding loop, the last column repeated.
    while (picture.Columns.size() % 8) picture.Columns.push_back(picture.Columns.back());
    picture.Expanded.resize(picture.Columns.size());
    if (SpanFillDetail::HasAvx2() && !picture.Whole.Factor)
      picture.Plan = PlanExpand(picture.Columns.data(), picture.Columns.size());
  }
  size_t rowCount = 1;
  for (size_t i = firstRow + 1; i < lastRow; ++i) rowCount += map.Rows[i] != map.Rows[i - 1];
  picture.Stride = sampled.size() + 8;
  const size_t bytes = rowCount * picture.Stride * sizeof(TPixel) +
                       picture.Expanded.size() * sizeof(TPixel) + (lastRow - firstRow) * 4 +
                       picture.Plan.Index.size() * 4 + picture.Plan.Loads.size() * 8 +
                       picture.Plan.LoadOf.size() * 4;
  Admit(Surface, item, bytes);

  // Not cleared first: every sampled row is written whole below.
  picture.Pixels.reset(new TPixel[rowCount * picture.Stride]);
  const bool consecutive = sampled.back() - sampled.front() == int32_t(sampled.size()) - 1;
  const bool wholeRows = consecutive && sampled.front() == 0 &&
                         sampled.size() == size_t(Source.Width());
  picture.Rows.reserve(lastRow - firstRow);
  int32_t row = -1;
  for (size_t i = firstRow; i < lastRow; ++i) {
    if (i == firstRow || map.Rows[i] != map.Rows[i - 1]) {
      TPixel* into = picture.Pixels.get() + size_t(++row) * picture.Stride;
      if (wholeRows) {
        Source.CopyRow(map.Rows[i], into);
      } else if (consecutive) {
        std::memcpy(into, Source.Row(map.Rows[i]) + sampled.front(),
                    sampled.size() * sizeof(TPixel));
      } else {
        Source.GatherRow(map.Rows[i], sampled.data(), sampled.size(), into);
      }
      if (i > firstRow) FChanges[size_t(map.Area.Top + int64_t(i) - FArea.Top)].Pixels = true;
    }
    picture.Rows.push_back(row);
  }
  item.Index = uint32_t(FPictures.size());
  FPictures.push_back(std::move(picture));
  Add(item);
}

void TPaintList::StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest,
                             const TSurface& Source) {
  TSurfaceStretch rows(Source);
  Stretch(Surface, Clip, Dest, rows);
}

void TPaintList::StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest,
                             TRowSource& Source) {
  TSourceRows rows(Source);
  Stretch(Surface, Clip, Dest, rows);
}

}  // namespace Raster
