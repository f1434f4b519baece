#pragma once
// A bitmap file held as its bytes and decoded where it is used. Reading it checks everything
// DecodeBmp checks, with the same errors: headers, colour table, that the file holds every
// uncompressed row, and a run-length stream whole (such a picture is decoded at once, since
// its rows cannot be found without following the runs before them). Uncompressed rows are
// then decoded one at a time, so a picture drawn much smaller than it is decodes only the
// rows the drawing samples.
#include <memory>

#include "imaging/BmpPixels.h"
#include "imaging/BmpReader.h"
#include "imaging/FileBytes.h"

class TBmpFile {
 public:
  // Throws as DecodeBmp does.
  explicit TBmpFile(TFileBytes Bytes);

  int Width() const { return FParts.Header.Width; }
  int Height() const { return FParts.Header.Height; }
  // False for run-length data and empty pictures, which Decode gives whole.
  bool HasRows() const { return FRows != nullptr; }
  // The headers and the stored rows, checked, within the file's bytes.
  const TDibParts& Parts() const { return FParts; }
  // Row Y, the top row first, as Width() pixels; only where HasRows().
  void DecodeRow(int Y, TPixel* Target) const;
  // The whole picture, as DecodeBmp gives it; a run-length picture is handed over, and
  // asking again then gives an empty one.
  TBmpImage DecodeAll();

 private:
  TFileBytes FBytes;
  TDibParts FParts;  // refers into FBytes
  TBmpImage FImage;  // run-length data, decoded on reading
  std::unique_ptr<TBmpRowDecoder> FRows;
};
