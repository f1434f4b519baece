#pragma once
// The pens of a row of nested solid figures, written over their shared brush: each figure's
// pen on the left runs from the left end of its span, and on the right ends at the right end,
// the figures outermost first, each span holding those after it; neither pen of a figure
// reaches across the span of the one after it.
//
// Most pens are a pixel or three and vary from row to row, so writing each as a run of its
// own length costs the processor a guess per run. The vector writer puts down eight pixels at
// every end instead, the pen's and then brush, outermost first: every brush pixel put past a
// pen lands where the brush shows, or within the span of the next figure in, whose own eight
// pixels then cover it; the innermost figure's pens go last and exactly. It needs the
// innermost span at least MinInnerSpan wide, so that the writes at the left ends stop short
// of every right pen and those at the right ends start past every left one; WriteNestedPens
// writes exact runs otherwise. A pen longer than eight pixels is written exactly either way.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "graphics/Raster.h"

namespace Raster {

struct TNestedPen {
  int32_t Left;  // the span [Left, Right) of the figure
  int32_t Right;
  int32_t LeftCount;  // pen pixels from Left, and up to Right
  int32_t RightCount;
  TPixel Color;
};

// One figure's row: its pen's columns [P0, P1) and [P2, P3), its brush's [P1, P2).
struct TNestedParts {
  int32_t P0 = 0;
  int32_t P1 = 0;
  int32_t P2 = 0;
  int32_t P3 = 0;
};

constexpr int32_t MinInnerSpan = 8;
constexpr int32_t MaxVectorPen = 8;  // the pixels of one vector write

// Exact runs, in any order: the twin the vector writer is checked against.
void WriteNestedPensExact(TPixel* Row, const TNestedPen* Pens, size_t Count);
// Pens outermost first, over a row whose spans already hold the brush.
void WriteNestedPens(TPixel* Row, const TNestedPen* Pens, size_t Count, TPixel Brush);

// The pens of a row of figures over one brush, from their parts: Parts[0, Count) outermost
// first, HasPen[k] all ones where figure k has a pen (else zero), Colors[k] its pen colour.
// A figure whose span is empty writes nothing and is left out; the figures below the
// topmost one whose span holds [AreaLeft, AreaRight) are hidden by it and left out too. The
// pens of the figures that write go to Pens[First, Count), outermost first, each less the
// span of the figure above it, and First is returned (Count when none writes); NotNested
// when a figure's span does not hold the span of the one above it, or its pen reaches
// across it.
constexpr size_t NotNested = SIZE_MAX;
// The vector version reads Parts, HasPen and Colors and writes Pens up to NestedPadding(Count)
// entries; Parts[Count, NestedPadding(Count)) must hold NestedSentinel.
constexpr size_t NestedPadding(size_t Count) { return (Count + 7) / 8 * 8 + 8; }
constexpr TNestedParts NestedSentinel{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
// One figure at a time, from the topmost down: the twin the vector version is checked against.
size_t NestPensExact(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                     size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens);
size_t NestPens(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens);
// Fewer figures than this are left to NestPensExact, which costs less for them.
constexpr size_t MinVectorFigures = 8;
// The vector part of NestPens alone: false, with First untouched, where it leaves the row to
// NestPensExact (a figure that shows writes nothing or is amiss, or no AVX2).
bool NestPensVector(const TNestedParts* Parts, const int32_t* HasPen, const TPixel* Colors,
                    size_t Count, int32_t AreaLeft, int32_t AreaRight, TNestedPen* Pens,
                    size_t& First);

// Adds a figure's pen under the pens [First, Count) of the figures above it, whose outermost
// span is [Left, Right), and widens that span to the figure's. False when the figure's span
// does not hold theirs, or its pen reaches across the span above it.
inline __attribute__((always_inline)) bool AddNestedPen(TNestedPen* Pens, size_t& First,
                                                        size_t Count, const TNestedParts& Parts,
                                                        bool HasPen, TPixel PenColor, int32_t& Left,
                                                        int32_t& Right) {
  const int32_t spanLeft = HasPen ? Parts.P0 : Parts.P1;
  const int32_t spanRight = HasPen ? Parts.P3 : Parts.P2;
  if (spanLeft >= spanRight) return true;  // writes nothing
  if (spanLeft > Left || spanRight < Right) return false;
  TNestedPen& pen = Pens[--First];
  pen.Left = spanLeft;
  pen.Right = spanRight;
  pen.Color = PenColor;
  if (!HasPen) {
    pen.LeftCount = pen.RightCount = 0;
  } else if (First + 1 == Count) {
    pen.LeftCount = Parts.P1 - Parts.P0;
    pen.RightCount = Parts.P3 - Parts.P2;
  } else {
    if (Parts.P1 > Right || Parts.P2 < Left) return false;
    pen.LeftCount = std::min(Parts.P1, Left) - Parts.P0;
    pen.RightCount = Parts.P3 - std::max(Parts.P2, Right);
  }
  Left = spanLeft;
  Right = spanRight;
  return true;
}

}  // namespace Raster
