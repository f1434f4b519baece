#include "graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/ColumnGather.h"
#include "graphics/EllipseHalfWidths.h"
#include "graphics/PendingFill.h"
#include "graphics/RasterBlend.h"
#include "pixels/SpanFill.h"

namespace Raster {
namespace {

// A rectangle in 64-bit coordinates: room for any TRect grown by any pen width.
struct TBox {
  int64_t Left = 0;
  int64_t Top = 0;
  int64_t Right = 0;
  int64_t Bottom = 0;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// The columns [Left, Right) of one row; empty when Right <= Left.
struct TSpan {
  int64_t Left = 0;
  int64_t Right = 0;
  bool IsEmpty() const { return Right <= Left; }
};

TBox ToBox(const TRect& R) { return TBox{R.Left, R.Top, R.Right, R.Bottom}; }

TBox Normalized(const TRect& R) {
  return TBox{std::min<int64_t>(R.Left, R.Right), std::min<int64_t>(R.Top, R.Bottom),
              std::max<int64_t>(R.Left, R.Right), std::max<int64_t>(R.Top, R.Bottom)};
}

TBox Intersection(const TBox& A, const TBox& B) {
  return TBox{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
              std::min(A.Bottom, B.Bottom)};
}

// The only pixels a call may touch: the caller's clip within the surface.
TBox DrawableArea(const TSurface& Surface, const TRect& Clip) {
  return Intersection(ToBox(Clip), TBox{0, 0, Surface.Width(), Surface.Height()});
}

void FillClipped(TPixel* Row, const TBox& Area, int64_t Left, int64_t Right, TPixel Color) {
  Left = std::max(Left, Area.Left);
  Right = std::min(Right, Area.Right);
  if (Left < Right) FillSpan(Row + Left, size_t(Right - Left), Color);
}

// A span of one row clipped to Area's columns; may come out empty.
TSpan ClippedSpan(const TBox& Area, int64_t Left, int64_t Right) {
  return TSpan{std::max(Left, Area.Left), std::min(Right, Area.Right)};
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

// Where a figure's paint goes: the pen covers Outer less Inner, the brush covers Inner.
// Without a pen both boxes are the same and the whole figure is interior.
struct TFigure {
  TBox Outer;
  TBox Inner;
  bool HasPen = false;
};

TFigure FigureBoxes(const TRect& R, const TShapeStyle& Style) {
  const TBox box = Normalized(R);
  TFigure figure;
  if (box.IsEmpty()) return figure;
  if (!Style.PenVisible) {
    figure.Outer = figure.Inner = TBox{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
    return figure;
  }
  figure.HasPen = true;
  const int64_t width = std::max(Style.PenWidth, 1);
  if (Style.InsideFrame && width > 1) {
    figure.Outer = box;
    figure.Inner = TBox{box.Left + width, box.Top + width, box.Right - width, box.Bottom - width};
    return figure;
  }
  // The stroke is centred on the outermost pixel row and column of the box.
  const int64_t before = width / 2;
  const int64_t after = width - before;
  figure.Outer =
      TBox{box.Left - before, box.Top - before, box.Right - 1 + after, box.Bottom - 1 + after};
  figure.Inner =
      TBox{box.Left + after, box.Top + after, box.Right - 1 - before, box.Bottom - 1 - before};
  return figure;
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

// The columns i of a row with |2i+1 - Sum| <= HalfWidth, Sum the sum of the box's left and
// right edges; empty for a negative half width. The shifts round towards minus infinity, so
// a larger half width never gives a narrower span, and the span of HalfWidth - 2 is that of
// HalfWidth less a column at either end.
TSpan CentredSpan(int64_t Sum, int64_t HalfWidth) {
  return TSpan{(Sum - HalfWidth) >> 1, ((Sum - 1 + HalfWidth) >> 1) + 1};
}

// The rows of the upper half of a figure (Top+Bottom = Sum) that must be worked out for the
// visible rows [Top, Bottom): the visible ones and the mirrors of those visible below the
// centre. Both lie next to each other, so they make one range [First, Last].
struct TUpperRows {
  int64_t First = 0;
  int64_t Last = -1;
};

TUpperRows UpperRows(int64_t Sum, int64_t Top, int64_t Bottom) {
  const int64_t middle = (Sum - 1) >> 1;  // the last row of the upper half
  TUpperRows rows{INT64_MAX, INT64_MIN};
  if (Top <= middle) rows = TUpperRows{Top, std::min(Bottom - 1, middle)};
  if (Bottom - 1 > middle) {
    rows.First = std::min(rows.First, Sum - Bottom);
    rows.Last = std::max(rows.Last, Sum - 1 - std::max(Top, middle + 1));
  }
  return rows;
}

// Source index for each destination position in [First, Last): position p lies at offset
// p - DestStart in a run of DestSize, mirrored if asked, and takes source offset
// floor(offset * SourceSize / DestSize). -1 marks an index outside [0, SourceLimit).
// The first quotient is divided out and the others stepped from it with the remainder, which
// gives the same floors without a division per position.
std::vector<int32_t> SourceIndices(int64_t First, int64_t Last, int64_t DestStart, int64_t DestSize,
                                   int64_t SourceStart, int64_t SourceSize, bool Mirror,
                                   int32_t SourceLimit) {
  std::vector<int32_t> indices(size_t(std::max<int64_t>(Last - First, 0)));
  if (indices.empty()) return indices;
  uint64_t offset = uint64_t(First - DestStart);
  if (Mirror) offset = uint64_t(DestSize) - 1 - offset;
  // Both factors are below 2^32, so the product fits.
  const uint64_t product = offset * uint64_t(SourceSize);
  int64_t quotient = int64_t(product / uint64_t(DestSize));
  int64_t remainder = int64_t(product % uint64_t(DestSize));
  const int64_t wholeStep = SourceSize / DestSize, partStep = SourceSize % DestSize;
  for (int32_t& index : indices) {
    const int64_t s = SourceStart + quotient;
    index = s >= 0 && s < SourceLimit ? int32_t(s) : -1;
    if (Mirror) {
      quotient -= wholeStep;
      remainder -= partStep;
      if (remainder < 0) {
        remainder += DestSize;
        --quotient;
      }
    } else {
      quotient += wholeStep;
      remainder += partStep;
      if (remainder >= DestSize) {
        remainder -= DestSize;
        ++quotient;
      }
    }
  }
  return indices;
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

// A surface read as rows, as StretchRows reads its source.
class TSurfaceRows {
 public:
  explicit TSurfaceRows(const TSurface& Surface) : FSurface(Surface) {}
  int Width() const { return FSurface.Width(); }
  int Height() const { return FSurface.Height(); }
  const TPixel* Row(int Y) const { return FSurface.Row(Y); }

 private:
  const TSurface& FSurface;
};

// The row a stretch may fetch ahead while it copies another: a surface's rows stay where they
// are, but a row source's row is valid only until the next call, so none is fetched ahead.
const TPixel* RowAhead(const TSurfaceRows& Source, int32_t Y) { return Source.Row(Y); }
const TPixel* RowAhead(TRowSource&, int32_t) { return nullptr; }

// Each source row is asked for once per run of destination rows that take it, in order.
template <TCopyMode Mode, typename TSource>
void StretchRows(TSurface& Surface, const TRect& Clip, const TRect& Dest, TSource& Source,
                 const TRect& SourceRect) {
  const TBox dest = Normalized(Dest);
  const TBox source = Normalized(SourceRect);
  if (dest.IsEmpty() || source.IsEmpty() || Source.Width() == 0 || Source.Height() == 0) return;
  const TBox area = Intersection(dest, DrawableArea(Surface, Clip));
  if (area.IsEmpty()) return;
  const bool mirrorX = (Dest.Right < Dest.Left) != (SourceRect.Right < SourceRect.Left);
  const bool mirrorY = (Dest.Bottom < Dest.Top) != (SourceRect.Bottom < SourceRect.Top);
  const std::vector<int32_t> columns =
      SourceIndices(area.Left, area.Right, dest.Left, dest.Right - dest.Left, source.Left,
                    source.Right - source.Left, mirrorX, Source.Width());
  const std::vector<int32_t> rows =
      SourceIndices(area.Top, area.Bottom, dest.Top, dest.Bottom - dest.Top, source.Top,
                    source.Bottom - source.Top, mirrorY, Source.Height());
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
  // The stroke's outer and inner boxes share their centre, so row y and row sum-1-y have
  // the same spans in both, and the interior rule below is symmetric too: each pair of rows
  // is worked out once, from the top down to the centre.
  const int64_t sum = figure.Outer.Top + figure.Outer.Bottom;
  const TUpperRows rows = UpperRows(sum, top, bottom);
  auto paint = [&](int64_t Y, const TSpan& Outer, const TSpan& Inner) {
    if (Y >= top && Y < bottom)
      PaintRow(Surface.Row(int(Y)), Y, area, Outer, Inner, pen, brush, Held);
    const int64_t mirrored = sum - 1 - Y;
    if (mirrored != Y && mirrored >= top && mirrored < bottom)
      PaintRow(Surface.Row(int(mirrored)), mirrored, area, Outer, Inner, pen, brush, Held);
  };
  // Both boxes share their horizontal centre too, so every span is a CentredSpan about the
  // same sum, and the intersection of such spans is the span of the smallest half width.
  const int64_t sumX = figure.Outer.Left + figure.Outer.Right;
  TEllipseHalfWidths outer(figure.Outer.Right - figure.Outer.Left,
                           figure.Outer.Bottom - figure.Outer.Top);
  if (!pen) {
    for (int64_t y = rows.First; y <= rows.Last; ++y) {
      const TSpan span = CentredSpan(sumX, outer.At(uint64_t(sum - 1 - 2 * y)));
      paint(y, span, span);
    }
    if (Held) Held->EndFigure(Surface);
    return;
  }
  TEllipseHalfWidths inner(figure.Inner.Right - figure.Inner.Left,
                           figure.Inner.Bottom - figure.Inner.Top);
  // Offsets of the upper rows shrink by two per row; the row nearer the centre than the
  // centre row itself is its mirror (offset 0 or 1 has 2 or 1 beside it).
  const uint64_t first = uint64_t(sum - 1 - 2 * rows.First);
  int64_t farther = outer.At(first + 2);
  int64_t here = outer.At(first);
  for (int64_t y = rows.First; y <= rows.Last; ++y) {
    const uint64_t offset = uint64_t(sum - 1 - 2 * y);
    const int64_t nearer = offset >= 2 ? outer.At(offset - 2) : offset == 1 ? here : farther;
    // An interior pixel lies in the inner ellipse, not at either end of its own row of the
    // outer one, and within the outer rows above and below.
    const int64_t interior = std::min({inner.At(offset), here - 2, farther, nearer});
    paint(y, CentredSpan(sumX, here), CentredSpan(sumX, interior));
    farther = here;
    here = nearer;
  }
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
