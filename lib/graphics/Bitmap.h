#pragma once
// The bitmap: reads the BMP format and holds its pixels as a surface, or as the file until
// they are needed.
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/Graphic.h"

class TBmpFile;

class TBitmap : public TGraphic {
  TESSERA_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;
  int Width() const override;
  int Height() const override;
  // True for a run-length picture that leaves some pixels undefined.
  bool Transparent() const override { return FHasTransparentPixels; }
  // Reads the whole file and checks it as the decoder does, reporting the same errors; on any
  // failure the bitmap keeps its previous picture. Uncompressed rows are decoded later: the
  // first drawing decodes only the rows it samples, and a second drawing, or Pixels(), decodes
  // the whole picture once and keeps it, so that a picture shown again and again is not
  // decoded at every paint.
  void LoadFromFile(const AnsiString& FileName) override;
  void Draw(TCanvas& Canvas, const TRect& Dest) const override;

  // The whole picture, decoded the first time it is asked for.
  const TSurface& Pixels() const;
  // Pixels set from outside are drawn as they are, alpha and all.
  void SetPixels(TSurface Pixels);

  // The stored rows of a 24-bit file, within the file's bytes: a stretch takes the columns it
  // samples from them as they are.
  struct TTripleRows {
    std::span<const uint8_t> Bytes;  // from the first stored row to the end of the file
    size_t Stride = 0;
    bool TopDown = false;
  };

 private:
  void DecodeAll() const;

  // FFile's rows, while it holds 24-bit ones.
  mutable TTripleRows FTriples;

  // A file read by LoadFromFile whose rows are not decoded yet.
  mutable std::unique_ptr<TBmpFile> FFile;
  // FFile has been drawn from once already.
  mutable bool FDrawnFromFile = false;
  mutable TSurface FPixels;
  // Run-length files may leave pixels undefined; drawing leaves what lies beneath them.
  mutable bool FHasTransparentPixels = false;
};
