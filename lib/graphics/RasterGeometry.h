#pragma once
// Where the rasteriser's figures lie, apart from how their pixels are written: the boxes of a
// rectangle or ellipse for its pen and brush, the spans of each row of an ellipse, and the
// source rows and columns of a stretch. Raster.cpp draws from these at once; the paint list
// (PaintList.h) keeps them and writes every row later, once. Both take the same geometry from
// here, so both give the same pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/EllipseHalfWidths.h"
#include "graphics/Raster.h"

namespace Raster::Geometry {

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

inline TBox ToBox(const TRect& R) { return TBox{R.Left, R.Top, R.Right, R.Bottom}; }

inline TBox Normalized(const TRect& R) {
  return TBox{std::min<int64_t>(R.Left, R.Right), std::min<int64_t>(R.Top, R.Bottom),
              std::max<int64_t>(R.Left, R.Right), std::max<int64_t>(R.Top, R.Bottom)};
}

inline TBox Intersection(const TBox& A, const TBox& B) {
  return TBox{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
              std::min(A.Bottom, B.Bottom)};
}

// The only pixels a call may touch: the caller's clip within the surface.
inline TBox DrawableArea(int64_t Width, int64_t Height, const TRect& Clip) {
  return Intersection(ToBox(Clip), TBox{0, 0, Width, Height});
}
inline TBox DrawableArea(const TSurface& Surface, const TRect& Clip) {
  return DrawableArea(Surface.Width(), Surface.Height(), Clip);
}

// A span of one row clipped to Area's columns; may come out empty.
inline TSpan ClippedSpan(const TBox& Area, int64_t Left, int64_t Right) {
  return TSpan{std::max(Left, Area.Left), std::min(Right, Area.Right)};
}

// Where a figure's paint goes: the pen covers Outer less Inner, the brush covers Inner.
// Without a pen both boxes are the same and the whole figure is interior.
struct TFigure {
  TBox Outer;
  TBox Inner;
  bool HasPen = false;
};

inline TFigure FigureBoxes(const TRect& R, const TShapeStyle& Style) {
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

// The columns i of a row with |2i+1 - Sum| <= HalfWidth, Sum the sum of the box's left and
// right edges; empty for a negative half width. The shifts round towards minus infinity, so
// a larger half width never gives a narrower span, and the span of HalfWidth - 2 is that of
// HalfWidth less a column at either end.
inline TSpan CentredSpan(int64_t Sum, int64_t HalfWidth) {
  return TSpan{(Sum - HalfWidth) >> 1, ((Sum - 1 + HalfWidth) >> 1) + 1};
}

// The rows of the upper half of a figure (Top+Bottom = Sum) that must be worked out for the
// visible rows [Top, Bottom): the visible ones and the mirrors of those visible below the
// centre. Both lie next to each other, so they make one range [First, Last].
struct TUpperRows {
  int64_t First = 0;
  int64_t Last = -1;
};

inline TUpperRows UpperRows(int64_t Sum, int64_t Top, int64_t Bottom) {
  const int64_t middle = (Sum - 1) >> 1;  // the last row of the upper half
  TUpperRows rows{INT64_MAX, INT64_MIN};
  if (Top <= middle) rows = TUpperRows{Top, std::min(Bottom - 1, middle)};
  if (Bottom - 1 > middle) {
    rows.First = std::min(rows.First, Sum - Bottom);
    rows.Last = std::max(rows.Last, Sum - 1 - std::max(Top, middle + 1));
  }
  return rows;
}

// The half widths of the upper rows [Rows.First, Rows.Last] of the ellipse figure, a block at
// a time: Block(Y, Count, Outer, Interior), Outer[j] the half width of row Y + j in the
// outline's outer ellipse and Interior[j] that of its interior (CentredSpan about the sum of
// Figure.Outer's left and right edges gives their spans; without a pen both are the same
// array). Rows lie in the upper half (UpperRows), from the top down; the lower half mirrors them.
//
// The stroke's outer and inner boxes share their centre, so row y and row sum-1-y have the
// same spans in both, and the interior rule below is symmetric too: each pair of rows is
// worked out once, from the top down to the centre.
constexpr int64_t EllipseBlockRows = 64;
template <typename TBlock>
void EllipseHalfWidthBlocks(const TFigure& Figure, const TUpperRows& Rows, TBlock&& Block) {
  const int64_t sum = Figure.Outer.Top + Figure.Outer.Bottom;
  TEllipseHalfWidths outer(Figure.Outer.Right - Figure.Outer.Left,
                           Figure.Outer.Bottom - Figure.Outer.Top);
  // The half widths are worked out a block of rows at a time (TEllipseHalfWidths::Descending).
  // Offsets of the upper rows shrink by two per row.
  int64_t outerWidths[EllipseBlockRows + 2];
  if (!Figure.HasPen) {
    for (int64_t y = Rows.First; y <= Rows.Last; y += EllipseBlockRows) {
      const int64_t count = std::min(EllipseBlockRows, Rows.Last - y + 1);
      outer.Descending(uint64_t(sum - 1 - 2 * y), size_t(count), outerWidths);
      Block(y, count, static_cast<const int64_t*>(outerWidths),
            static_cast<const int64_t*>(outerWidths));
    }
    return;
  }
  TEllipseHalfWidths inner(Figure.Inner.Right - Figure.Inner.Left,
                           Figure.Inner.Bottom - Figure.Inner.Top);
  int64_t interior[EllipseBlockRows];
  for (int64_t y = Rows.First; y <= Rows.Last; y += EllipseBlockRows) {
    const int64_t count = std::min(EllipseBlockRows, Rows.Last - y + 1);
    const int64_t start = sum - 1 - 2 * y;  // row y's offset, at least 0
    inner.Descending(uint64_t(start), size_t(count), interior);
    // outerWidths[k] is the outer row at offset |start + 2 - 2k|: for row j, the row farther
    // from the centre at k = j, the row itself at j + 1 and the row nearer at j + 2. Past
    // the centre the nearer rows are the mirrors of rows already there (offset 0 or 1 has
    // 2 or 1 beside it).
    const int64_t total = count + 2;
    const int64_t ahead = std::min(total, (start + 2) / 2 + 1);  // offsets of 0 or more
    outer.Descending(uint64_t(start + 2), size_t(ahead), outerWidths);
    for (int64_t k = ahead; k < total; ++k) outerWidths[k] = outerWidths[start + 2 - k];
    // An interior pixel lies in the inner ellipse, not at either end of its own row of the
    // outer one, and within the outer rows above and below.
    for (int64_t j = 0; j < count; ++j)
      interior[j] = std::min({interior[j], outerWidths[j + 1] - 2, outerWidths[j],
                              outerWidths[j + 2]});
    Block(y, count, static_cast<const int64_t*>(outerWidths + 1),
          static_cast<const int64_t*>(interior));
  }
}

// Calls Row(Y, Outer, Inner) for the rows Y in [Top, Bottom) of the ellipse figure, Outer
// the row of the outline's outer ellipse and Inner that of the interior (empty where the
// whole row is outline; the same span as Outer without a pen). [Top, Bottom) must lie within
// the rows of Figure.Outer. Rows come in pairs mirrored about the centre, not in order.
template <typename TRow>
void EllipseRows(const TFigure& Figure, int64_t Top, int64_t Bottom, TRow&& Row) {
  const int64_t sum = Figure.Outer.Top + Figure.Outer.Bottom;
  // Both boxes share their horizontal centre too, so every span is a CentredSpan about the
  // same sum, and the intersection of such spans is the span of the smallest half width.
  const int64_t sumX = Figure.Outer.Left + Figure.Outer.Right;
  EllipseHalfWidthBlocks(
      Figure, UpperRows(sum, Top, Bottom),
      [&](int64_t Y, int64_t Count, const int64_t* Outer, const int64_t* Interior) {
        for (int64_t j = 0; j < Count; ++j) {
          const TSpan outer = CentredSpan(sumX, Outer[j]);
          const TSpan inner = CentredSpan(sumX, Interior[j]);
          const int64_t y = Y + j, mirrored = sum - 1 - y;
          if (y >= Top && y < Bottom) Row(y, outer, inner);
          if (mirrored != y && mirrored >= Top && mirrored < Bottom) Row(mirrored, outer, inner);
        }
      });
}

// Source index for each destination position in [First, Last): position p lies at offset
// p - DestStart in a run of DestSize, mirrored if asked, and takes source offset
// floor(offset * SourceSize / DestSize). -1 marks an index outside [0, SourceLimit).
// The first quotient is divided out and the others stepped from it with the remainder, which
// gives the same floors without a division per position. The indices only grow, or with
// Mirror only shrink, so those inside the limit make one run.
inline std::vector<int32_t> SourceIndices(int64_t First, int64_t Last, int64_t DestStart,
                                          int64_t DestSize, int64_t SourceStart,
                                          int64_t SourceSize, bool Mirror, int32_t SourceLimit) {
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

// The destination rectangle of a stretch within the area it may write, with the source row
// and column of each of its rows and columns (-1 outside the source).
struct TStretchMap {
  TBox Area;
  bool MirrorX = false;
  bool MirrorY = false;
  std::vector<int32_t> Columns;
  std::vector<int32_t> Rows;
};

// False when the stretch writes nothing.
inline bool StretchMap(const TBox& Drawable, const TRect& Dest, const TRect& SourceRect,
                       int32_t SourceWidth, int32_t SourceHeight, TStretchMap& Map) {
  const TBox dest = Normalized(Dest);
  const TBox source = Normalized(SourceRect);
  if (dest.IsEmpty() || source.IsEmpty() || SourceWidth == 0 || SourceHeight == 0) return false;
  Map.Area = Intersection(dest, Drawable);
  if (Map.Area.IsEmpty()) return false;
  Map.MirrorX = (Dest.Right < Dest.Left) != (SourceRect.Right < SourceRect.Left);
  Map.MirrorY = (Dest.Bottom < Dest.Top) != (SourceRect.Bottom < SourceRect.Top);
  Map.Columns = SourceIndices(Map.Area.Left, Map.Area.Right, dest.Left, dest.Right - dest.Left,
                              source.Left, source.Right - source.Left, Map.MirrorX, SourceWidth);
  Map.Rows = SourceIndices(Map.Area.Top, Map.Area.Bottom, dest.Top, dest.Bottom - dest.Top,
                           source.Top, source.Bottom - source.Top, Map.MirrorY, SourceHeight);
  return true;
}

// A surface read as rows, as a stretch reads its source.
class TSurfaceRows {
 public:
  explicit TSurfaceRows(const TSurface& Surface) : FSurface(Surface) {}
  int Width() const { return FSurface.Width(); }
  int Height() const { return FSurface.Height(); }
  const TPixel* Row(int Y) const { return FSurface.Row(Y); }
  const TSurface& Surface() const { return FSurface; }

 private:
  const TSurface& FSurface;
};

}  // namespace Raster::Geometry
