/*
 * Looks the colour up once and reuses that pixel until a setter clears FMade.
 */
#include "graphics/Pen.h"

TESSERA_PLAIN_CLASS(TPen)
TESSERA_PLAIN_CLASS(TBrush)

TPixel TPen::Pixel() {
  if (!FMade) FPixel = ColorToPixel(FColor), FMade = true;
  return FPixel;
}

TPixel TBrush::Pixel() {
  if (!FMade) FPixel = ColorToPixel(FColor), FMade = true;
  return FPixel;
}
