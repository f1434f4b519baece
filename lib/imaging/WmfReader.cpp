#include "imaging/WmfReader.h"

#include "imaging/MetafileBuilder.h"
#include "imaging/WmfParser.h"

// META_PLACEABLE, 22 bytes: Key u32 = 0x9AC6CDD7, HWmf u16, BoundingBox as left, top, right,
// bottom (i16), Inch u16 (logical units per inch), Reserved u32, Checksum u16 = the XOR of
// the ten words before it.
// META_HEADER, 18 bytes: Type u16 (1 memory, 2 disk), HeaderSize u16 = 9 words, Version u16,
// Size u32 (words), NumberOfObjects u16, MaxRecord u32, NumberOfMembers u16.
// A record: RecordSize u32 in words, its 6-byte head included, RecordFunction u16, parameters.

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableSize = 22;
constexpr uint16_t HeaderWords = 9;
constexpr uint32_t RecordHeadWords = 3;

bool HeaderTypeAndSizeFit(uint16_t Type, uint16_t Size) {
  return (Type == 1 || Type == 2) && Size == HeaderWords;
}

void ReadPlaceable(TByteReader& File, TMetafileFrame& Frame) {
  TByteReader header = MetafileReader(File.ReadBytes(PlaceableSize));
  uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i) checksum ^= header.ReadU16();
  header.Seek(6);
  Frame.Box.Left = ReadS16(header);
  Frame.Box.Top = ReadS16(header);
  Frame.Box.Right = ReadS16(header);
  Frame.Box.Bottom = ReadS16(header);
  Frame.UnitsPerInch = header.ReadU16();
  header.Skip(4);
  if (header.ReadU16() != checksum) ThrowInvalidMetafile();
}

// Returns the size of the object table.
uint16_t ReadMetaHeader(TByteReader& File) {
  const uint16_t type = File.ReadU16();
  const uint16_t size = File.ReadU16();
  if (!HeaderTypeAndSizeFit(type, size)) ThrowInvalidMetafile();
  File.Skip(6);  // version and file size, which writers often leave wrong
  const uint16_t objects = File.ReadU16();
  File.Skip(6);  // the largest record's size, the unused member count
  return objects;
}

void ReadRecords(TByteReader& File, TWmfParser& Parser) {
  while (!File.AtEnd()) {
    const uint64_t words = File.ReadU32();
    const uint16_t function = File.ReadU16();
    if (words < RecordHeadWords) ThrowInvalidMetafile();
    const uint64_t bytes = (words - RecordHeadWords) * 2;
    if (bytes > File.Remaining()) ThrowInvalidMetafile();
    TByteReader params = MetafileReader(File.ReadBytes(size_t(bytes)));
    if (function == WmfRecord::Eof) return;
    Parser.Record(function, params);
  }
}

}  // namespace

bool LooksLikeWmf(std::span<const uint8_t> Bytes) {
  if (Bytes.size() < 4) return false;
  TByteReader head(Bytes);
  const uint32_t first = head.ReadU32();
  return first == PlaceableKey || HeaderTypeAndSizeFit(uint16_t(first), uint16_t(first >> 16));
}

TMetafileRecords DecodeWmf(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits) {
  TByteReader file = MetafileReader(Bytes);
  const bool placeable = Bytes.size() >= 4 && TByteReader(Bytes).ReadU32() == PlaceableKey;
  TMetafileBuilder out(placeable ? TMetafileKind::PlaceableWmf : TMetafileKind::Wmf, Limits);
  TMetafileFrame& frame = out.Data().Frame;
  if (placeable) ReadPlaceable(file, frame);
  const uint16_t objects = ReadMetaHeader(file);
  out.Data().ObjectSlots = objects;
  TWmfParser parser(out, objects);
  ReadRecords(file, parser);
  if (!placeable) {
    if (parser.HasWindow())
      frame.Box = parser.Window();
    else if (out.HasReach())
      frame.Box = out.ReachBox();
  }
  return out.Finish();
}
