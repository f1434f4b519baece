/*
 * Parses the file once, then either keeps its bytes to decode rows on request or, for run-length
 * data, keeps only the finished picture.
 */
#include "imaging/BmpFile.h"

#include "imaging/BmpRle.h"
#include "pixels/Verify.h"

TBmpFile::TBmpFile(TFileBytes Bytes) : FBytes(std::move(Bytes)) {
  FParts = ReadBmpParts(FBytes);
  if (FParts.Header.IsEmpty()) return;
  if (FParts.IsRunLength()) {
    FImage = DecodeBmpRle(FParts.Pixels, FParts.Header, FParts.Palette);
    // Pixels refers into these bytes, so it is cleared along with them.
    FBytes = TFileBytes();
    FParts.Pixels = {};
    return;
  }
  FRows = std::make_unique<TBmpRowDecoder>(FParts.Header, FParts.Palette, false);
}

void TBmpFile::DecodeRow(int Y, TPixel* Target) const {
  TESSERA_VERIFY(FRows && Y >= 0 && Y < Height());
  const TDibHeader& header = FParts.Header;
  // In a bottom-up file of height 10, Y 0 is stored row 9.
  const int stored = header.TopDown ? Y : header.Height - 1 - Y;
  FRows->Decode(FParts.Pixels.data() + size_t(stored) * size_t(header.Stride()), Target);
}

TBmpImage TBmpFile::DecodeAll() {
  if (!FRows) return std::move(FImage);
  TBmpImage image;
  image.Pixels = TSurface::Uninitialized(Width(), Height());
  for (int y = 0; y < Height(); ++y) DecodeRow(y, image.Pixels.Row(y));
  return image;
}
