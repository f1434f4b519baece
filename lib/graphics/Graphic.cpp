#include "graphics/Graphic.h"

#include "graphics/Canvas.h"
#include "imaging/BmpReader.h"
#include "imaging/FileBytes.h"

TESSERA_PLAIN_CLASS(TGraphic)
TESSERA_PLAIN_CLASS(TBitmap)

void TBitmap::LoadFromFile(const AnsiString& FileName) {
  std::vector<uint8_t> bytes = ReadFileBytes(FileName.Str());
  TBmpImage image = DecodeBmp(bytes);
  FPixels = std::move(image.Pixels);
  FHasTransparentPixels = image.HasTransparentPixels;
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty()) return;
  if (FHasTransparentPixels)
    Canvas.StretchBlendSurface(Dest, FPixels);
  else
    Canvas.StretchSurface(Dest, FPixels);
}
