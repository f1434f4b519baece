#pragma once
// Wide pens: the outline of a stroke as polygons, to be filled together with the winding rule.
// Every piece (one quadrilateral per segment, and the joins and caps) runs the same way round,
// so overlapping pieces add up and never cancel.
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Geometry.h"

namespace Raster {

enum class TLineCap { Round, Square, Flat };
enum class TLineJoin { Round, Bevel, Miter };

struct TStrokeStyle {
  double Width = 1;
  TLineCap Cap = TLineCap::Round;
  TLineJoin Join = TLineJoin::Round;
  double MiterLimit = 10;  // the longest miter, in pen widths; longer ones are bevelled
};

// Appends the pieces of the stroke along Line (closed back to its first point when Closed)
// to Points, each piece's point count to Counts. A line of one point gets its caps only.
void OutlineStroke(std::span<const TPointF> Line, bool Closed, const TStrokeStyle& Style,
                   std::vector<TPointF>& Points, std::vector<uint32_t>& Counts);

}  // namespace Raster
