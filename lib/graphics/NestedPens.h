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

constexpr int32_t MinInnerSpan = 8;
constexpr int32_t MaxVectorPen = 8;  // the pixels of one vector write

// Exact runs, in any order: the twin the vector writer is checked against.
void WriteNestedPensExact(TPixel* Row, const TNestedPen* Pens, size_t Count);
// Pens outermost first, over a row whose spans already hold the brush.
void WriteNestedPens(TPixel* Row, const TNestedPen* Pens, size_t Count, TPixel Brush);

}  // namespace Raster
