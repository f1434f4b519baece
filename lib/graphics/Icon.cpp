/*
 * Loading replaces the whole list of images, and each size query or drawing picks one through
 * ClosestIconImage: the size queries ask for LargeIconSize, drawing for the destination's longer
 * side. An icon without images measures 0 by 0 and draws nothing.
 */
#include "graphics/Icon.h"

#include <cstdlib>

#include "graphics/Canvas.h"
#include "imaging/FileBytes.h"

TESSERA_PLAIN_CLASS(TIcon)

const TIconImage* TIcon::LargeImage() const {
  if (FImages.empty()) return nullptr;
  return &FImages[ClosestIconImage(FImages, LargeIconSize)];
}

int TIcon::Width() const {
  const TIconImage* image = LargeImage();
  return image ? image->Width : 0;
}

int TIcon::Height() const {
  const TIconImage* image = LargeImage();
  return image ? image->Height : 0;
}

void TIcon::LoadFromFile(const AnsiString& FileName) {
  TFileBytes bytes = ReadFileBytes(FileName.Str());
  FImages = DecodeIconFile(bytes);
}

void TIcon::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (FImages.empty()) return;
  // 64-bit: a mirrored rectangle spanning the whole coordinate range is 2^32 - 1 wide.
  const int64_t side = std::max(std::llabs(int64_t(Dest.Right) - Dest.Left),
                                std::llabs(int64_t(Dest.Bottom) - Dest.Top));
  // A side of 2^32 - 1 is cut to 2^31 - 1, the most an int holds.
  const int size = int(std::min<int64_t>(side, INT32_MAX));
  Canvas.StretchBlendSurface(Dest, FImages[ClosestIconImage(FImages, size)].Pixels);
}
