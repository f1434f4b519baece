#pragma once
// A drawing surface with a pen, a brush and a font. Coordinates are the canvas's own (a
// form's client area has its origin at the client's top-left); everything is clipped to the
// canvas's clip rectangle and the surface once, at the span.
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "graphics/PendingFill.h"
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
  // The surface with everything drawn so far on it, a held fill too: whoever asks may draw
  // on it directly.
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
  // The held fill for an opaque figure to take over, or null when fills are written at once.
  Raster::TPendingFill* Held() { return FHolding ? &FPending : nullptr; }
  // Writes the held fill before a drawing that is not an opaque figure.
  void Flush();
  // Writes the held fill except where the opaque rectangle R (surface coordinates) lies.
  void Cover(const TRect& R);

  TSurface* FSurface = nullptr;
  TSurfaceIdentity FTargetIdentity;
  TPoint FOrigin;
  TRect FClip;
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TFont* FFont = nullptr;
  bool FHolding = false;
  Raster::TPendingFill FPending;
};

// While one lives, the canvas holds back its last opaque solid fill (a FillRect, FillClip, or
// the interior of a Rectangle or Ellipse with a solid brush) until the next drawing shows what
// of it stays visible: the next opaque figure writes it only where that figure does not cover
// it. The picture is the same as that of drawing each call at once. The held fill is written
// when the canvas changes target or clip, before any other drawing, when Target() is asked
// for, and when this ends, also by an exception.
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
