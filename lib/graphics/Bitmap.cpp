#include "graphics/Bitmap.h"

#include <vector>

#include "graphics/Canvas.h"
#include "imaging/BmpFile.h"
#include "imaging/FileBytes.h"

TESSERA_PLAIN_CLASS(TBitmap)

namespace {

// The rows of a bitmap file as a stretch asks for them, each decoded into one scratch row.
class TFileRows : public TRowSource {
 public:
  explicit TFileRows(const TBmpFile& File) : FFile(File), FRow(size_t(File.Width())) {}
  int Width() const override { return FFile.Width(); }
  int Height() const override { return FFile.Height(); }
  const TPixel* Row(int Y) override {
    if (Y != FDecoded) FFile.DecodeRow(Y, FRow.data());
    FDecoded = Y;
    return FRow.data();
  }
  void CopyRow(int Y, TPixel* Target) override { FFile.DecodeRow(Y, Target); }

 private:
  const TBmpFile& FFile;
  std::vector<TPixel> FRow;
  int FDecoded = -1;
};

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FFile ? FFile->Width() : FPixels.Width(); }
int TBitmap::Height() const { return FFile ? FFile->Height() : FPixels.Height(); }

void TBitmap::LoadFromFile(const AnsiString& FileName) {
  auto file = std::make_unique<TBmpFile>(ReadFileBytes(FileName.Str()));
  FPixels = TSurface();
  FHasTransparentPixels = false;
  FFile = std::move(file);
  FDrawnFromFile = false;
  if (!FFile->HasRows()) DecodeAll();
}

void TBitmap::DecodeAll() const {
  TBmpImage image = FFile->DecodeAll();
  FFile.reset();
  FPixels = std::move(image.Pixels);
  FHasTransparentPixels = image.HasTransparentPixels;
}

const TSurface& TBitmap::Pixels() const {
  if (FFile) DecodeAll();
  return FPixels;
}

void TBitmap::SetPixels(TSurface Pixels) {
  FFile.reset();
  FPixels = std::move(Pixels);
  FHasTransparentPixels = false;
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty()) return;
  if (FFile && FDrawnFromFile) DecodeAll();
  if (FFile) {
    FDrawnFromFile = true;
    TFileRows rows(*FFile);
    Canvas.StretchRows(Dest, rows);
  } else if (FHasTransparentPixels) {
    Canvas.StretchBlendSurface(Dest, FPixels);
  } else {
    Canvas.StretchSurface(Dest, FPixels);
  }
}
