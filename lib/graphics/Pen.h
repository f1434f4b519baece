#pragma once
// The canvas's pen and brush. Their colours may be system colours; the pixel value is
// looked up when the pen or brush is made, that is when a shape first uses it after a change.
#include "graphics/Color.h"
#include "objects/Object.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TPen : public TObject {
  TESSERA_CLASS(TPen, TObject)
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value, FMade = false; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value, FMade = false; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value, FMade = false; }
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value) { FMode = Value, FMade = false; }

  // The pen's pixel, looked up now if the pen changed since it was last made.
  TPixel Pixel();

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  bool FMade = false;
  TPixel FPixel = 0;
};

class TBrush : public TObject {
  TESSERA_CLASS(TBrush, TObject)
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value, FMade = false; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value, FMade = false; }

  TPixel Pixel();

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  bool FMade = false;
  TPixel FPixel = 0;
};
