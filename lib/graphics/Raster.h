#pragma once
// The pixel-exact rasteriser beneath the canvas. Every call draws in copy mode (a touched
// pixel becomes the pen or brush colour), takes surface coordinates, and never writes outside
// Clip intersected with the surface. Rectangles are half-open: Right and Bottom lie outside.
// Coordinates may be anything a TRect holds; the arithmetic is 64-bit, so edges at the ends
// of the 32-bit range neither overflow nor make a loop run longer than the visible area.
#include "graphics/RowSource.h"
#include "objects/Rect.h"
#include "pixels/Surface.h"

namespace Raster {

class TPendingFill;

// FillRect, Rectangle and Ellipse take an optional held fill (see PendingFill.h). With one, an
// opaque figure (one with a visible brush) writes the held fill only where the figure does not
// cover it and holds its own brush fill back in turn; the picture, once the held fill is
// flushed, is the same as without. A figure without a visible brush must not be given one.

// Fills [Left,Right) x [Top,Bottom). An empty or inverted R draws nothing.
void FillRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color,
              TPendingFill* Held = nullptr);

// The 1-pixel ring just inside R: columns Left and Right-1, rows Top and Bottom-1; the
// interior is left alone. Zero or negative width or height draws nothing.
void FrameRect(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color);

// How Rectangle and Ellipse outline and fill their box.
//
// A pen of width w > 1 is centred on the box's edge: it covers columns [Left - w/2, Left -
// w/2 + w) on the left and [Right-1 - w/2, Right-1 - w/2 + w) on the right (rows alike), so
// with an even width the extra pixel falls left and up. With InsideFrame the whole stroke
// stays inside the box instead. Without a pen the figure is one pixel narrower and shorter
// (its right column and bottom row are dropped) and is all interior.
struct TShapeStyle {
  int PenWidth = 1;          // 0 or less counts as 1
  bool PenVisible = true;    // false: no outline at all
  bool InsideFrame = false;  // the stroke shrinks into the box (matters only when PenWidth > 1)
  TPixel Pen = 0xFF000000;
  bool BrushVisible = true;  // false: a hollow figure, the interior is left alone
  TPixel Brush = 0xFFFFFFFF;
};

// Outline with the pen, interior with the brush. Swapped corners are put in order first; a
// zero width or height draws nothing. With a 1-pixel pen the outline is the FrameRect ring
// and the brush fills [Left+1, Right-1) x [Top+1, Bottom-1).
void Rectangle(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style,
               TPendingFill* Held = nullptr);

// The ellipse inscribed in R, with the same pen geometry as Rectangle: the outline is the
// filled ellipse of the stroke's outer box less that of its inner box, row by row, and the
// interior is the inner one. Pixel (i, j) lies in the filled ellipse of box [x0,x1) x [y0,y1)
// when X*X*H*H + Y*Y*W*W <= W*W*H*H, with X = 2i+1-(x0+x1), Y = 2j+1-(y0+y1), W = x1-x0 and
// H = y1-y0, so the figure is symmetric about the box's centre. Where that rule would leave
// the outline broken (the flat top of a wide, low ellipse, the ends of a tall, narrow one),
// the interior gives way: an interior pixel must have all four side neighbours inside the
// outer ellipse, which keeps a 1-pixel outline 8-connected and the interior sealed. Swapped
// corners are put in order; a zero width or height draws nothing.
void Ellipse(TSurface& Surface, const TRect& Clip, TRect R, const TShapeStyle& Style,
             TPendingFill* Held = nullptr);

// Copies Source scaled to fill Dest exactly, nearest neighbour: destination offset dx from
// the left of Dest takes source column floor(dx * srcW / dstW), rows alike; proportions are
// not kept. A negative width of Dest or of SourceRect (Right < Left) mirrors the image left
// to right, a negative height top to bottom; both negative cancel out. Dest then covers the
// same pixels as with its corners in order. Destination pixels whose source pixel lies
// outside Source are left alone. Source may be Surface itself.
void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source);
void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, const TSurface& Source,
                 const TRect& SourceRect);

// StretchCopy of the whole of a picture read row by row; each row it samples is asked for once
// per run of destination rows that take it, and rows it does not sample are not asked for.
void StretchCopy(TSurface& Surface, const TRect& Clip, const TRect& Dest, TRowSource& Source);

}  // namespace Raster
