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
  FSurface = Surface;
  FOrigin = Origin;
  FClip = Surface ? Intersect(Clip, Surface->BoundsRect()) : TRect{};
}

TRect TCanvas::ToSurface(const TRect& R) const {
  // 64-bit sums, saturated: a shape far outside the surface must not wrap around into it.
  auto shift = [](int32_t V, int32_t By) {
    int64_t sum = int64_t(V) + By;
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  };
  return TRect{shift(R.Left, FOrigin.X), shift(R.Top, FOrigin.Y), shift(R.Right, FOrigin.X),
               shift(R.Bottom, FOrigin.Y)};
}

void TCanvas::FillRect(const TRect& R) {
  if (!FSurface || FBrush->Style() == bsClear) return;
  Raster::FillRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
}

void TCanvas::FrameRect(const TRect& R) {
  if (!FSurface || FBrush->Style() == bsClear) return;
  Raster::FrameRect(*FSurface, FClip, ToSurface(R), FBrush->Pixel());
}

namespace {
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
  if (!FSurface) return;
  Raster::Rectangle(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), ShapeStyle(*FPen, *FBrush));
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (!FSurface) return;
  Raster::Ellipse(*FSurface, FClip, ToSurface(TRect{X1, Y1, X2, Y2}), ShapeStyle(*FPen, *FBrush));
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, R);
}

void TCanvas::StretchSurface(const TRect& R, const TSurface& Source) {
  if (!FSurface || Source.IsEmpty()) return;
  Raster::StretchCopy(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::StretchRows(const TRect& R, TRowSource& Source) {
  if (!FSurface || Source.Width() == 0 || Source.Height() == 0) return;
  Raster::StretchCopy(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::StretchBlendSurface(const TRect& R, const TSurface& Source) {
  if (!FSurface || Source.IsEmpty()) return;
  Raster::StretchBlend(*FSurface, FClip, ToSurface(R), Source);
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  if (!FSurface) return;
  TRect at = ToSurface(TRect{X, Y, X, Y});
  FFont->Face().DrawText(*FSurface, FClip, at.Left, at.Top, Text.View(),
                         ColorToPixel(FFont->Color()));
}

int TCanvas::TextWidth(const AnsiString& Text) { return FFont->Face().TextWidth(Text.View()); }
int TCanvas::TextHeight(const AnsiString& Text) { return FFont->Face().TextHeight(); }
