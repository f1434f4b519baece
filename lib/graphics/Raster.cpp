#include "graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/ColumnGather.h"
#include "graphics/RasterGeometry.h"
#include "graphics/PendingFill.h"
#include "graphics/RasterBlend.h"
#include "pixels/SpanFill.h"

namespace Raster {
namespace {

using namespace Geometry;

void FillClipped(TPixel* Row, const TBox& Area, int64_t Left, int64_t Right, TPixel Color) {
  Left = std::max(Left, Area.Left);
  Right = std::min(Right, Area.Right);
  if (Left < Right) FillSpan(Row + Left, size_t(Right - Left), Color);
}

// One row Y of a figure: Outer less Inner with the pen, Inner with the brush. Either may be
// absent (null); an empty Inner gives the whole row to the pen. No pixel is written twice.
// With a held fill (and a brush) the row uncovers it where the row writes and holds Inner.
void PaintRow(TPixel* Row, int64_t Y, const TBox& Area, const TSpan& Outer, const TSpan& Inner,
              const TPixel* Pen, const TPixel* Brush, TPendingFill* Held) {
  if (Held) {
    const TSpan& written = Pen ? Outer : Inner;
    const TSpan clipped = ClippedSpan(Area, written.Left, written.Right);
    Held->Uncover(Row, Y, clipped.Left, clipped.Right);
  }
  if (Inner.IsEmpty()) {
    if (Pen) FillClipped(Row, Area, Outer.Left, Outer.Right, *Pen);
    return;
  }
  if (Pen) {
    FillClipped(Row, Area, Outer.Left, Inner.Left, *Pen);
    FillClipped(Row, Area, Inner.Right, Outer.Right, *Pen);
  }
  if (Held) {
    const TSpan clipped = ClippedSpan(Area, Inner.Left, Inner.Right);
    Held->Hold(Y, clipped.Left, clipped.Right);
  } else if (Brush) {
    FillClipped(Row, Area, Inner.Left, Inner.Right, *Brush);
  }
}

// Frames and outlines are mostly spans of a pixel or two at the sides of each row, where a
// call per span would cost more than the stores.
inline __attribute__((always_inline)) void FillShort(TPixel* Row, const TSpan& Span, TPixel Color) {
  const int64_t count = Span.Right - Span.Left;
  if (count <= 0) return;
  if (count <= 2) {
    Row[Span.Left] = Color;
    Row[Span.Right - 1] = Color;
  } else {
    FillSpan(Row + Span.Left, size_t(count), Color);
  }
}

// What PaintRow does on each row of Outer, with the spans clipped once for all rows. Frames
// are drawn without a held fill, in a loop of their own that does not ask after one per row.
template <bool Holding>
void PaintBoxes(TSurface& Surface, const TBox& Area, const TBox& Outer, const TBox& Inner,
                const TPixel* Pen, const TPixel* Brush, TPendingFill* Held) {
  if (!Pen && !Brush) return;
  const int64_t top = std::max(Outer.Top, Area.Top);
  const int64_t bottom = std::min(Outer.Bottom, Area.Bottom);
  const bool innerColumns = Inner.Left < Inner.Right;
  const TSpan whole = ClippedSpan(Area, Outer.Left, Outer.Right);
  const TSpan left = ClippedSpan(Area, Outer.Left, Inner.Left);
  const TSpan right = ClippedSpan(Area, Inner.Right, Outer.Right);
  const TSpan middle = ClippedSpan(Area, Inner.Left, Inner.Right);
  if (top >= bottom) return;
  if constexpr (Holding) Held->BeginFigure(top, bottom, *Brush);
  TPixel* row = Surface.Row(int(top));
  for (int64_t y = top; y < bottom; ++y, row += Surface.Width()) {
    if (!innerColumns || y < Inner.Top || y >= Inner.Bottom) {
      if (Holding && Pen) Held->Uncover(row, y, whole.Left, whole.Right);
      if (Pen) FillShort(row, whole, *Pen);
      continue;
    }
    if constexpr (Holding)
      Held->Uncover(row, y, Pen ? whole.Left : middle.Left, Pen ? whole.Right : middle.Right);
    if (Pen) {
      FillShort(row, left, *Pen);
      FillShort(row, right, *Pen);
    }
    if constexpr (Holding)
      Held->Hold(y, middle.Left, middle.Right);
    else if (Brush)
      FillShort(row, middle, *Brush);
  }
  if constexpr (Holding) Held->EndFigure(Surface);
}

// How a destination row takes its source pixels: copied outright (CopyRow), or composed over
// what is there (TBlendRow), so that what lies beneath shows through transparent pixels.
enum class TCopyMode { Opaque, Blend };

// Next is a source row to fetch ahead while this one is copied, or null.
void CopyRow(TPixel* Dest, const TPixel* Source, const std::vector<int32_t>& Columns,
             bool AllColumnsInside, const TPixel* Next) {
  const size_t count = Columns.size();
  if (AllColumnsInside) {
    GatherColumns(Dest, Source, Columns.data(), count, Next);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    if (Columns[i] >= 0) Dest[i] = Source[Columns[i]];
  }
}

// The row a stretch may fetch ahead while it copies another: a surface's rows stay where they
// are, but a row source's row is valid only until the next call, so none is fetched ahead.
const TPixel* RowAhead(const TSurfaceRows& Source, int32_t Y) { return Source.Row(Y); }
const TPixel* RowAhead(TRowSource&, int32_t) { return nullptr; }

// Each source row is asked for once per run of destination rows that take it, in order.
template <TCopyMode Mode, typename TSource>
void StretchRows(TSurface& Surface, const TRect& Clip, const TRect& Dest, TSource& Source,
                 const TRect& SourceRect) {
  TStretchMap map;
  if (!StretchMap(DrawableArea(Surface, Clip), Dest, SourceRect, Source.Width(), Source.Height(),
                  map))
    return;
  const TBox& area = map.Area;
  const std::vector<int32_t>& columns = map.Columns;
  const std::vector<int32_t>& rows = map.Rows;
  const bool allColumnsInside = std::find(columns.begin(), columns.end(), -1) == columns.end();
  // An enlarged image repeats rows: an opaque copy takes the row just written instead of
  // mapping again. A composed row depends on what lay beneath it, so it is made anew.
  const bool reuseRows = Mode == TCopyMode::Opaque && allColumnsInside;
  const size_t rowBytes = columns.size() * sizeof(TPixel);
  const Detail::TBlendRow blendRow(Mode == TCopyMode::Blend ? std::span<const int32_t>(columns)
                                                            : std::span<const int32_t>());
  const TPixel* lastDest = nullptr;
  int32_t lastSourceRow = -1;
  // The first destination row after i that takes another source row; the rows go one way
  // only, so this moves forward only and the search costs one step per row in all.
  size_t nextOther = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] < 0) continue;
    TPixel* destRow = Surface.Row(int(area.Top + int64_t(i))) + area.Left;
    if (reuseRows && lastDest && rows[i] == lastSourceRow) {
      std::memcpy(destRow, lastDest, rowBytes);
    } else {
      nextOther = std::max(nextOther, i + 1);
      while (nextOther < rows.size() && rows[nextOther] == rows[i]) ++nextOther;
      const TPixel* ahead = nullptr;
      if (Mode == TCopyMode::Opaque && nextOther < rows.size() && rows[nextOther] >= 0)
        ahead = RowAhead(Source, rows[nextOther]);
      if constexpr (Mode == TCopyMode::Blend)
        blendRow.Blend(destRow, Source.Row(rows[i]));
      else
        CopyRow(destRow, Source.Row(rows[i]), columns, allColumnsInside, ahead);
    }
    lastDest = destRow;
    lastSourceRow = rows[i];
  }
}

template <TCopyMode Mode>
void Stretch(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source,
             const TRect& SourceRect) {
  if (&Source == &Surface) {
    const TSurface copy = Source.Clone();
    Stretch<Mode>(Surface, Clip, Dest, copy, SourceRect);
    return;
  }
  TSurfaceRows rows(Source);
  StretchRows<Mode>(Surface, Clip, Dest, rows, SourceRect);
}

}  // namespace

void FillRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color,
              TPendingFill* Held) {
  const TBox box = Intersection(ToBox(R), DrawableArea(Surface, Clip));
  if (box.IsEmpty()) return;
  if (Held) {
    Held->Fill(Surface, box.Left, box.Top, box.Right, box.Bottom, Color);
    return;
  }
  for (int64_t y = box.Top; y < box.Bottom; ++y) {
    FillSpan(Surface.Row(int(y)) + box.Left, size_t(box.Right - box.Left), Color);
  }
}

void FrameRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color) {
  const TBox box = ToBox(R);
  if (box.IsEmpty()) return;
  const TBox inner{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  PaintBoxes<false>(Surface, DrawableArea(Surface, Clip), box, inner, &Color, nullptr, nullptr);
}

void Rectangle(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style,
               TPendingFill* Held) {
  const TFigure figure = FigureBoxes(R, Style);
  if (figure.Outer.IsEmpty()) return;
  const TBox area = DrawableArea(Surface, Clip);
  const TPixel* pen = figure.HasPen ? &Style.Pen : nullptr;
  const TPixel* brush = Style.BrushVisible ? &Style.Brush : nullptr;
  if (Held && brush)
    PaintBoxes<true>(Surface, area, figure.Outer, figure.Inner, pen, brush, Held);
  else
    PaintBoxes<false>(Surface, area, figure.Outer, figure.Inner, pen, brush, nullptr);
}

void Ellipse(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style,
             TPendingFill* Held) {
  const TFigure figure = FigureBoxes(R, Style);
  const TPixel* pen = figure.HasPen ? &Style.Pen : nullptr;
  const TPixel* brush = Style.BrushVisible ? &Style.Brush : nullptr;
  if (figure.Outer.IsEmpty() || (!pen && !brush)) return;
  const TBox area = DrawableArea(Surface, Clip);
  const int64_t top = std::max(figure.Outer.Top, area.Top);
  const int64_t bottom = std::min(figure.Outer.Bottom, area.Bottom);
  if (top >= bottom) return;
  if (!brush) Held = nullptr;
  if (Held) Held->BeginFigure(top, bottom, *brush);
  EllipseRows(figure, top, bottom, [&](int64_t Y, const TSpan& Outer, const TSpan& Inner) {
    PaintRow(Surface.Row(int(Y)), Y, area, Outer, Inner, pen, brush, Held);
  });
  if (Held) Held->EndFigure(Surface);
}

void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source) {
  StretchCopy(Surface, Clip, Dest, Source, Source.BoundsRect());
}

void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source,
                 const TRect& SourceRect) {
  Stretch<TCopyMode::Opaque>(Surface, Clip, Dest, Source, SourceRect);
}

void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, TRowSource& Source) {
  StretchRows<TCopyMode::Opaque>(Surface, Clip, Dest, Source,
                                 TRect{0, 0, Source.Width(), Source.Height()});
}

void StretchBlend(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source) {
  Stretch<TCopyMode::Blend>(Surface, Clip, Dest, Source, Source.BoundsRect());
}

}  // namespace Raster
