#pragma once
// Pictures that a canvas can draw: the abstract TGraphic and the bitmap, which reads the
// BMP format and holds its pixels as a surface.
#include "graphics/Surface.h"
#include "objects/Object.h"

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

class TBitmap : public TGraphic {
  TESSERA_CLASS(TBitmap, TGraphic)
 public:
  TBitmap() = default;
  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  // Reads the whole file; on any failure the bitmap keeps its previous picture.
  void LoadFromFile(const AnsiString& FileName) override;
  void Draw(TCanvas& Canvas, const TRect& Dest) const override;

  const TSurface& Pixels() const { return FPixels; }
  // Pixels set from outside are drawn as they are, alpha and all.
  void SetPixels(TSurface Pixels) {
    FPixels = std::move(Pixels);
    FHasTransparentPixels = false;
  }

 private:
  TSurface FPixels;
  // Run-length files may leave pixels undefined; drawing leaves what lies beneath them.
  bool FHasTransparentPixels = false;
};
