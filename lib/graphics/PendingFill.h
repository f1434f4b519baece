#pragma once
// An opaque solid fill that the rasteriser holds back instead of writing at once: per row, the
// one span still to be filled with one colour. When the next figure is opaque and its pixels
// are known row by row, only the part of the held fill that the figure does not cover is
// written, and what the figure fills with its brush is held in turn. Nested figures that each
// fill their interior then write most pixels once instead of once per figure, and the picture
// is that of drawing every figure at once, in order.
//
// A figure is drawn between BeginFigure and EndFigure: every row it writes is first passed to
// Uncover with the columns it writes there, and the fill it holds back goes to Hold. The spans
// given are already clipped to what the figure may touch.
#include <cstdint>
#include <vector>

#include "pixels/Surface.h"

namespace Raster {

class TPendingFill {
 public:
  bool IsEmpty() const { return FHeld.Spans.empty(); }

  // Writes the whole held fill and forgets it.
  void Flush(TSurface& Surface);
  // Forgets the held fill without writing it (its surface is gone).
  void Discard() {
    FHeld.Spans.clear();
    FNext.Spans.clear();
  }

  // A figure over rows [Top, Bottom) of the surface, whose held fill will be of Color.
  void BeginFigure(int64_t Top, int64_t Bottom, TPixel Color);
  // The figure writes columns [Left, Right) of row Y (at Row): the held fill is written on the
  // rest of its span in that row, now, and no longer held there.
  void Uncover(TPixel* Row, int64_t Y, int64_t Left, int64_t Right);
  // The figure's fill of columns [Left, Right) of row Y, held instead of written.
  void Hold(int64_t Y, int64_t Left, int64_t Right);
  // Writes what the figure left of the earlier held fill; the figure's own is held from here on.
  void EndFigure(TSurface& Surface);

  // The figure of a solid box within the surface: its whole area is held.
  void Fill(TSurface& Surface, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom,
            TPixel Color);
  // BeginFigure, Uncover of [Left, Right) on rows [Top, Bottom) and EndFigure, holding nothing:
  // for an opaque figure without a fill of its own, such as a stretched picture.
  void Cover(TSurface& Surface, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);

 private:
  struct TSpan {
    int32_t Left = 0;
    int32_t Right = 0;
  };
  // Spans[i] is row Top + i; an empty span (Right <= Left) holds nothing.
  struct TRows {
    int64_t Top = 0;
    TPixel Color = 0;
    std::vector<TSpan> Spans;
  };
  static void WriteAll(TSurface& Surface, TRows& Rows);

  TRows FHeld;
  TRows FNext;
};

}  // namespace Raster
