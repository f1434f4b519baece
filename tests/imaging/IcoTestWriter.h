#pragma once
// Builds small icon and cursor files in memory for the reader tests: the directory, its
// entries, then each entry's data in entry order, with any directory field overridable.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/BmpTestWriter.h"

struct TIcoEntry {
  std::vector<uint8_t> Data;
  uint8_t Width = 0;  // as stored: 0 means 256
  uint8_t Height = 0;
  uint16_t Planes = 1;             // cursors: hot spot x
  uint16_t BitCount = 0;           // cursors: hot spot y
  std::optional<uint32_t> Size;    // bytesInRes; by default the size of Data
  std::optional<uint32_t> Offset;  // imageOffset; by default where Data is written
};

struct TIcoFile {
  uint16_t Reserved = 0;
  uint16_t Type = 1;
  std::optional<uint16_t> Count;  // by default the number of entries
  std::vector<TIcoEntry> Entries;
};

inline std::vector<uint8_t> MakeIco(const TIcoFile& File) {
  std::vector<uint8_t> bytes;
  PutU16(bytes, 0, File.Reserved);
  PutU16(bytes, 2, File.Type);
  PutU16(bytes, 4, File.Count.value_or(uint16_t(File.Entries.size())));
  bytes.resize(6 + 16 * File.Entries.size());
  for (size_t i = 0; i < File.Entries.size(); ++i) {
    const TIcoEntry& entry = File.Entries[i];
    const size_t at = 6 + 16 * i;
    bytes[at] = entry.Width;
    bytes[at + 1] = entry.Height;
    PutU16(bytes, at + 4, entry.Planes);
    PutU16(bytes, at + 6, entry.BitCount);
    PutU32(bytes, at + 8, entry.Size.value_or(uint32_t(entry.Data.size())));
    PutU32(bytes, at + 12, entry.Offset.value_or(uint32_t(bytes.size())));
    bytes.insert(bytes.end(), entry.Data.begin(), entry.Data.end());
  }
  return bytes;
}

inline TIcoEntry Entry(std::vector<uint8_t> Data, uint8_t Side = 0, uint16_t BitCount = 0) {
  TIcoEntry entry;
  entry.Data = std::move(Data);
  entry.Width = entry.Height = Side;
  entry.BitCount = BitCount;
  return entry;
}

// An entry naming bytes written elsewhere, so that several entries can share them.
inline TIcoEntry SharedEntry(uint32_t Offset, uint32_t Size, uint8_t Side, uint16_t BitCount) {
  TIcoEntry entry = Entry({}, Side, BitCount);
  entry.Offset = Offset;
  entry.Size = Size;
  return entry;
}

inline std::vector<uint8_t> SingleImage(std::vector<uint8_t> Data, uint16_t Type = 1) {
  TIcoFile file;
  file.Type = Type;
  file.Entries.push_back(Entry(std::move(Data)));
  return MakeIco(file);
}

// An icon bitmap: Colour holds the colour rows as stored and its height is the icon's; the
// header gets twice that, and the mask rows (bottom first) follow the colour rows.
inline std::vector<uint8_t> IconDib(TBmpLayout Colour, const std::vector<uint8_t>& MaskRows) {
  Colour.Height *= 2;
  Colour.Pixels.insert(Colour.Pixels.end(), MaskRows.begin(), MaskRows.end());
  return MakeDib(Colour);
}

// One colour everywhere, index 0 of a one-entry table; no pixel masked.
inline std::vector<uint8_t> SolidDib(int Side, uint16_t BitCount, uint32_t Colour) {
  size_t stride = (size_t(Side) * BitCount + 31) / 32 * 4;
  size_t maskStride = (size_t(Side) + 31) / 32 * 4;
  return IconDib(Layout(Side, Side, BitCount, std::vector<uint8_t>(stride * Side, 0), {Colour}),
                 std::vector<uint8_t>(maskStride * Side, 0));
}
