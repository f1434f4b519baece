#pragma once
// A picture that a canvas can draw: bitmaps (Bitmap.h), icons (Icon.h) and metafiles
// (Metafile.h) are its kinds.
#include <memory>

#include "objects/Object.h"
#include "pixels/Surface.h"

class TCanvas;

class TGraphic : public TObject {
  TESSERA_CLASS(TGraphic, TObject)
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // True when some pixels may let what lies beneath show through.
  virtual bool Transparent() const { return false; }
  virtual void LoadFromFile(const AnsiString& FileName) = 0;
  // Draws the picture scaled to fill Dest exactly.
  virtual void Draw(TCanvas& Canvas, const TRect& Dest) const = 0;
};
