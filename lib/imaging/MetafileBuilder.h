#pragma once
// What the WMF and EMF readers share: the one error both give, and the collection of records,
// points and objects into a TMetafileRecords with its allocation limits kept.
#include <cstdint>
#include <span>
#include <string>

#include "imaging/ByteReader.h"
#include "imaging/MetafileRecords.h"

// Anything wrong with a metafile: EInvalidGraphic with the stock message.
[[noreturn]] void ThrowInvalidMetafile();

// A reader over one record's bytes whose overruns make the file invalid.
inline TByteReader MetafileReader(std::span<const uint8_t> Bytes) {
  return TByteReader(Bytes, ThrowInvalidMetafile);
}

// Refuses Count items of ItemBytes each unless Reader still holds them, so that nothing is
// allocated for items the record cannot contain.
void RequireItems(const TByteReader& Reader, uint64_t Count, uint64_t ItemBytes);

// Windows-1252 for UTF-16 text; what that code page lacks becomes '?'.
std::string ToWindows1252(std::span<const char16_t> Text);

class TMetafileBuilder {
 public:
  TMetafileBuilder(TMetafileKind Kind, const TMetafileLimits& Limits);

  TMetafileRecords& Data() { return FData; }

  template <typename TRecord>
  void Add(const TRecord& Record) {
    FData.Records.emplace_back(Record);
  }
  // Count points read from Reader, each two signed 16-bit or two 32-bit values; returns the
  // index of the first in Points.
  uint32_t ReadPoints(TByteReader& Reader, uint64_t Count, bool Wide);
  // Count unsigned figure sizes (16- or 32-bit) into Counts. Returns the index of the first
  // and stores their sum in Sum.
  uint32_t ReadCounts(TByteReader& Reader, uint64_t Count, bool Wide, uint64_t& Sum);

  uint32_t AddPen(TMetaPen Pen);
  uint32_t AddBrush(TMetaBrush Brush);
  uint32_t AddFont(TMetaFont Font);
  uint32_t AddText(TMetaText Text);
  // Decodes a device-independent bitmap (info header, colour table, pixels, no gaps). A bitmap
  // the bitmap reader refuses, or one that would take the pixels of all bitmaps past the
  // limit, makes the metafile invalid. TopDown tells whether its rows were stored top first.
  int32_t AddBitmap(std::span<const uint8_t> Dib, bool* TopDown = nullptr);
  // Adds pixels decoded here, within the same limit.
  int32_t AddPixels(TSurface Pixels);

  // Widens the box the coordinates of the records have reached (plain WMF's fallback size).
  void Reach(int32_t X, int32_t Y);
  bool HasReach() const { return FHasReach; }
  TMetaRect ReachBox() const { return FReach; }

  TMetafileRecords Finish() { return std::move(FData); }

 private:
  TMetafileRecords FData;
  uint64_t FPixelsLeft;
  bool FHasReach = false;
  TMetaRect FReach;
};
