#pragma once
// A drawing surface with a pen, a brush and a font. Coordinates are the canvas's own (a
// form's client area has its origin at the client's top-left); everything is clipped to the
// canvas's clip rectangle and the surface once, at the span.
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "graphics/PaintList.h"
#include "graphics/RowSource.h"
#include "pixels/Surface.h"

class TGraphic;

class TCanvas : public TObject {
  TESSERA_CLASS(TCanvas, TObject)
 public:
  TCanvas();
  ~TCanvas() override;

  // Draws into Surface with the canvas origin at Origin (surface coordinates) and every
  // pixel kept inside Clip (surface coordinates). A null surface makes drawing do nothing, and
  // so does a surface whose pixels changed since (other memory, another size).
  void SetTarget(TSurface* Surface, TPoint Origin, TRect Clip);
  // The surface with everything drawn so far on it, the figures held too: whoever asks may
  // draw on it directly.
  TSurface* Target();
  TPoint Origin() const { return FOrigin; }
  TRect ClipRect() const { return FClip; }

  TPen* Pen() const { return FPen; }
  TBrush* Brush() const { return FBrush; }
  TFont* Font() const { return FFont; }

  void FillRect(const TRect& R);   // with the brush; the pen is not used
  void FillClip(TPixel Color);     // the whole clip rectangle, pen and brush left alone
  void FrameRect(const TRect& R);  // a 1-pixel ring inside R in the brush colour
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void StretchDraw(const TRect& R, const TGraphic* Graphic);
  void StretchSurface(const TRect& R, const TSurface& Source);
  // As StretchSurface, for a picture read row by row.
  void StretchRows(const TRect& R, TRowSource& Source);
  // As StretchSurface, each straight-alpha source pixel composed over what is already there.
  void StretchBlendSurface(const TRect& R, const TSurface& Source);
  void TextOut(int X, int Y, const AnsiString& Text);
  int TextWidth(const AnsiString& Text);
  int TextHeight(const AnsiString& Text);

 private:
  friend class TCanvasFills;
  TRect ToSurface(const TRect& R) const;
  // False once the target's pixels are not those it had when set.
  bool Live();
  // The list opaque figures go into, or null when they are drawn at once.
  Raster::TPaintList* Held() { return FHolding ? &FList : nullptr; }
  // Writes the figures held before a drawing that does not go into the list.
  void Flush();

  TSurface* FSurface = nullptr;
  TSurfaceIdentity FTargetIdentity;
  TPoint FOrigin;
  TRect FClip;
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TFont* FFont = nullptr;
  bool FHolding = false;
  Raster::TPaintList FList;
};

// While one lives, the canvas keeps its opaque figures (fills, frames, rectangles, ellipses,
// stretched pictures) in a paint list and writes them row by row, each pixel once, when the
// next drawing needs what they leave: before text or a composed stretch, when the canvas
// changes target or clip, when Target() is asked for, and when this ends, also by an
// exception. The picture is the same as that of drawing each call at once.
class TCanvasFills {
 public:
  explicit TCanvasFills(TCanvas& Canvas) : FCanvas(Canvas), FWasHolding(Canvas.FHolding) {
    Canvas.FHolding = true;
  }
  ~TCanvasFills() {
    FCanvas.Flush();
    FCanvas.FHolding = FWasHolding;
  }
  TCanvasFills(const TCanvasFills&) = delete;
  TCanvasFills& operator=(const TCanvasFills&) = delete;

 private:
  TCanvas& FCanvas;
  bool FWasHolding;
};
