#pragma once
// A drawing surface with a pen, a brush and a font. Coordinates are the canvas's own (a
// form's client area has its origin at the client's top-left); everything is clipped to the
// canvas's clip rectangle and the surface once, at the span.
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "graphics/RowSource.h"
#include "pixels/Surface.h"

class TGraphic;

class TCanvas : public TObject {
  TESSERA_CLASS(TCanvas, TObject)
 public:
  TCanvas();
  ~TCanvas() override;

  // Draws into Surface with the canvas origin at Origin (surface coordinates) and every
  // pixel kept inside Clip (surface coordinates). A null surface makes drawing do nothing.
  void SetTarget(TSurface* Surface, TPoint Origin, TRect Clip);
  TSurface* Target() const { return FSurface; }
  TPoint Origin() const { return FOrigin; }
  TRect ClipRect() const { return FClip; }

  TPen* Pen() const { return FPen; }
  TBrush* Brush() const { return FBrush; }
  TFont* Font() const { return FFont; }

  void FillRect(const TRect& R);   // with the brush; the pen is not used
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
  TRect ToSurface(const TRect& R) const;

  TSurface* FSurface = nullptr;
  TPoint FOrigin;
  TRect FClip;
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TFont* FFont = nullptr;
};
