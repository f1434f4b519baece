/*
 * Turns drawing calls in canvas coordinates into raster work on the target surface. A figure is
 * drawn only after Live() confirms that the target still has the pixels it was set with; ToSurface
 * then shifts it by the origin, and it is passed on with the clip. While Held() gives a list,
 * opaque figures go into FList and wait for Flush; otherwise they are rastered at once. Text and
 * blended stretches go straight to the surface, so they flush first to land on top of the figures
 * called before them.
 */
#include "graphics/Canvas.h"

#include <algorithm>

#include "graphics/FontEngine.h"
#include "graphics/Graphic.h"
#include "graphics/Raster.h"
#include "graphics/RasterBlend.h"

TESSERA_PLAIN_CLASS(TCanvas)

TCanvas::TCanvas() : FPen(new TPen), FBrush(new TBrush), FFont(new TFont) {}

TCanvas::~TCanvas() {
  delete FPen;
  delete FBrush;
  delete FFont;
}

void TCanvas::SetTarget(TSurface* Surface, TPoint Origin, TRect Clip) {
  // Has to come before the members change: the figures held were placed and clipped for the old
  // target and would otherwise be written into the new one.
  Flush();
  FSurface = Surface;
  FTargetIdentity = Surface ? Surface->Identity() : TSurfaceIdentity{};
  FOrigin = Origin;
  FClip = Surface ? Intersect(Clip, Surface->BoundsRect()) : TRect{};
}

// The clip and the figures held were made for the pixels the target had when it was set; pixels
// its owner lent anew since (a window sized while a paint let the loop run) are not written:
// the canvas draws nothing more until it is given a target again.
bool TCanvas::Live() {
  if (FSurface && FSurface->Identity() != FTargetIdentity) {
    FList.Discard();
    FSurface = nullptr;
    FClip = TRect{};
  }
  return FSurface != nullptr;
}

TSurface* TCanvas::Target() {
  Flush();
  return Live() ? FSurface : nullptr;
}

void TCanvas::Flush() {
  if (Live()) FList.Write(*FSurface);
}

TRect TCanvas::ToSurface(const TRect& R) const {
  // 64-bit sums, saturated: a shape far outside the surface must not wrap around into it.
  auto shift = [](int32_t V, int32_t By) {
    int64_t sum = int64_t(V) + By;
    // For example, 2147483642 shifted by 10 gives 2147483652, which is held at 2147483647; a
    // 32-bit sum could come out negative, at the far left or top.
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  };
  return TRect{shift(R.Left, FOrigin.X), shift(R.Top, FOrigin.Y), shift(R.Right, FOrigin.X),
               shift(R.Bottom, FOrigin.Y)};
}

void TCanvas::FillRect(const TRect& R) {
  if (!Live() || FBrush->Style() == bsClear) return;
  if (Raster::TPaintList* list = Held())
    list->FillRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
  else
    Raster::FillRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
}

void TCanvas::FillClip(TPixel Color) {
  // FClip is in surface coordinates already, so it serves as clip and shape alike; ToSurface would
  // add the origin a second time.
  if (!Live()) return;
  if (Raster::TPaintList* list = Held())
    list->FillRect(*FSurface, FClip, FClip, Color);
  else
    Raster::FillRect(*FSurface, FClip, FClip, Color);
}

void TCanvas::FrameRect(const TRect& R) {
  if (!Live() || FBrush->Style() == bsClear) return;
  if (Raster::TPaintList* list = Held())
    list->FrameRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
  else
    Raster::FrameRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
}

namespace {
// Reads the pen and brush as they are at the moment of the call. A width of 0 or less counts as 1.
// The colours are filled in even for a clear pen or brush, so the two Visible flags alone tell
// whether they count.
Raster::TShapeStyle ShapeStyle(TPen& Pen, TBrush& Brush) {
  Raster::TShapeStyle style;
  style.PenWidth = std::max(1, Pen.Width());
  style.PenVisible = Pen.Style() != psClear && Pen.Mode() != pmNop;
  style.InsideFrame = Pen.Style() == psInsideFrame;
  style.Pen = Pen.Pixel();
  style.BrushVisible = Brush.Style() != bsClear;
  style.Brush = Brush.Pixel();
  return style;
}
}  // namespace

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  // A clear brush is no reason to return here, unlike in FillRect: the pen may still draw the
  // outline.
  if (!Live()) return;
  const Raster::TShapeStyle style = ShapeStyle(*FPen, *FBrush);
  if (Raster::TPaintList* list = Held())
    list->Rectangle(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), style);
  else
    Raster::Rectangle(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), style);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (!Live()) return;
  const Raster::TShapeStyle style = ShapeStyle(*FPen, *FBrush);
  if (Raster::TPaintList* list = Held())
    list->Ellipse(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), style);
  else
    Raster::Ellipse(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), style);
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic* Graphic) {
  // The graphic picks the way back in: TBitmap, for one, calls StretchRows, StretchBlendSurface or
  // StretchSurface on this canvas.
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, R);
}

void TCanvas::StretchSurface(const TRect& R, const TSurface& Source) {
  if (!Live() || Source.IsEmpty()) return;
  // A stretch of the target itself copies what is drawn so far, the figures held too.
  Raster::TPaintList* list = Held();
  if (list && &Source != FSurface) {
    list->StretchCopy(*FSurface, FClip, ToSurface(R), Source);
    return;
  }
  Flush();
  Raster::StretchCopy(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::StretchRows(const TRect& R, TRowSource& Source) {
  if (!Live() || Source.Width() == 0 || Source.Height() == 0) return;
  if (Raster::TPaintList* list = Held())
    list->StretchCopy(*FSurface, FClip, ToSurface(R), Source);
  else
    Raster::StretchCopy(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::StretchBlendSurface(const TRect& R, const TSurface& Source) {
  if (!Live() || Source.IsEmpty()) return;
  // Composing reads the pixels beneath, so the figures held must be on the surface by now.
  Flush();
  Raster::StretchBlend(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  if (!Live()) return;
  Flush();
  // An empty rectangle carries the single point through ToSurface, so text gets the same saturated
  // shift as the shapes; only Left and Top are used.
  TRect at = ToSurface(TRect{X, Y, X, Y});
  FFont->Face().DrawText(*FSurface, FClip, at.Left, at.Top, Text.View(),
                         ColorToPixel(FFont->Color()));
}

// Measuring asks the font alone, so it works without a target and leaves held figures where they
// are.
int TCanvas::TextWidth(const AnsiString& Text) { return FFont->Face().TextWidth(Text.View()); }
int TCanvas::TextHeight(const AnsiString& Text) { return FFont->Face().TextHeight(); }
