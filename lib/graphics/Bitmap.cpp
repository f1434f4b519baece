#include "graphics/Bitmap.h"

#include <vector>

#include "graphics/Canvas.h"
#include "imaging/BmpFile.h"
#include "imaging/BmpReader.h"
#include "imaging/FileBytes.h"

TESSERA_PLAIN_CLASS(TBitmap)

namespace {

// The rows of a bitmap file as a stretch asks for them, each decoded into one scratch row, or
// for 24-bit rows the sampled columns taken from the file's bytes at once (Triples: its
// stored rows, empty for other files).
class TFileRows : public TRowSource {
 public:
  TFileRows(const TBmpFile& File, const TBitmap::TTripleRows& Triples)
      : FFile(File), FTriples(Triples), FRow(size_t(File.Width())) {}
  int Width() const override { return FFile.Width(); }
  int Height() const override { return FFile.Height(); }
  const TPixel* Row(int Y) override {
    if (Y != FDecoded) FFile.DecodeRow(Y, FRow.data());
    FDecoded = Y;
    return FRow.data();
  }
  void CopyRow(int Y, TPixel* Target) override { FFile.DecodeRow(Y, Target); }
  void GatherRow(int Y, const int32_t* Columns, size_t Count, TPixel* Target) override {
    if (FTriples.Bytes.empty()) {
      TRowSource::GatherRow(Y, Columns, Count, Target);
      return;
    }
    const uint8_t* row = StoredRow(Y);
    const size_t available = size_t(FTriples.Bytes.data() + FTriples.Bytes.size() - row);
    if (Columns != FPairedColumns || Count != FPairedCount) {
      // A stretch asks for every row through the same columns.
      FPairs = Raster::SpanFillDetail::HasAvx2() ? Raster::PairTriples(Columns, Count)
                                                 : Raster::TTriplePairs{};
      FPairedColumns = Columns;
      FPairedCount = Count;
    }
    if (FPairs.Usable && FPairs.Reach <= available)
      Raster::GatherTriplePairs(Target, row, FPairs, Columns, Count);
    else
      Raster::GatherTriples(Target, row, available, Columns, Count);
  }

 private:
  const uint8_t* StoredRow(int Y) const {
    const int stored = FTriples.TopDown ? Y : Height() - 1 - Y;
    return FTriples.Bytes.data() + size_t(stored) * FTriples.Stride;
  }

  const TBmpFile& FFile;
  const TBitmap::TTripleRows& FTriples;
  std::vector<TPixel> FRow;
  Raster::TTriplePairs FPairs;  // for the columns last asked through
  const int32_t* FPairedColumns = nullptr;
  size_t FPairedCount = 0;
  int FDecoded = -1;
};

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FFile ? FFile->Width() : FPixels.Width(); }
int TBitmap::Height() const { return FFile ? FFile->Height() : FPixels.Height(); }

void TBitmap::LoadFromFile(const AnsiString& FileName) {
  auto file = std::make_unique<TBmpFile>(ReadFileBytes(FileName.Str()));
  TTripleRows triples;
  if (file->HasRows()) {
    // Checked whole by the file just made; its uncompressed rows end where the bytes do.
    const TDibParts& parts = file->Parts();
    if (parts.Header.BitCount == 24 && parts.Header.Compression == TBmpCompression::Rgb)
      triples = TTripleRows{parts.Pixels, size_t(parts.Header.Stride()), parts.Header.TopDown};
  }
  FTriples = triples;
  FPixels = TSurface();
  FHasTransparentPixels = false;
  FFile = std::move(file);
  FDrawnFromFile = false;
  if (!FFile->HasRows()) DecodeAll();
}

void TBitmap::DecodeAll() const {
  TBmpImage image = FFile->DecodeAll();
  FFile.reset();
  FTriples = TTripleRows{};
  FPixels = std::move(image.Pixels);
  FHasTransparentPixels = image.HasTransparentPixels;
}

const TSurface& TBitmap::Pixels() const {
  if (FFile) DecodeAll();
  return FPixels;
}

void TBitmap::SetPixels(TSurface Pixels) {
  FFile.reset();
  FTriples = TTripleRows{};
  FPixels = std::move(Pixels);
  FHasTransparentPixels = false;
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty()) return;
  if (FFile && FDrawnFromFile) DecodeAll();
  if (FFile) {
    FDrawnFromFile = true;
    TFileRows rows(*FFile, FTriples);
    Canvas.StretchRows(Dest, rows);
  } else if (FHasTransparentPixels) {
    Canvas.StretchBlendSurface(Dest, FPixels);
  } else {
    Canvas.StretchSurface(Dest, FPixels);
  }
}
