#include "imaging/EmfReader.h"

#include <climits>

#include "imaging/EmfParser.h"
#include "imaging/MetafileBuilder.h"

// A record: Type u32, Size u32 in bytes (a multiple of 4, the 8-byte head included), data.
// EMR_HEADER (type 1) comes first: Bounds RECTL (device pixels, inclusive), Frame RECTL
// (0.01 mm, inclusive), Signature u32 = 0x464D4520 at offset 40, Version, Bytes, Records
// (u32), Handles u16 (the object table's size, slot 0 reserved), Reserved u16, nDescription,
// offDescription, nPalEntries (u32), Device SIZEL (pixels), Millimeters SIZEL, and, in longer
// headers, cbPixelFormat, offPixelFormat, bOpenGL (u32) and Micrometers SIZEL at offset 100.

namespace {

constexpr uint32_t HeaderType = 1;
constexpr uint32_t Signature = 0x464D4520;
constexpr uint32_t SignatureOffset = 40;
constexpr uint32_t ShortestHeader = 88;
constexpr uint32_t MicrometresOffset = 100;
constexpr uint32_t RecordHead = 8;

uint32_t ReadHeader(std::span<const uint8_t> Header, TMetafileFrame& Frame) {
  TByteReader header = MetafileReader(Header);
  header.Seek(8);
  Frame.Box = ReadRectL(header);
  Frame.Frame = ReadRectL(header);
  if (header.ReadU32() != Signature) ThrowInvalidMetafile();
  header.Skip(12);  // version, byte and record counts: the records themselves tell
  const uint32_t handles = header.ReadU16();
  header.Skip(14);  // reserved, description, palette size
  Frame.DevicePixels = ReadPointL(header);
  const TMetaPoint millimetres = ReadPointL(header);
  // Sizes no device has are left 0, and the player then assumes 96 pixels per inch.
  auto micrometres = [](int32_t Millimetres) {
    return Millimetres > 0 && Millimetres <= INT32_MAX / 1000 ? Millimetres * 1000 : 0;
  };
  Frame.DeviceMicrometres = TMetaPoint{micrometres(millimetres.X), micrometres(millimetres.Y)};
  if (Header.size() >= MicrometresOffset + 8) {
    header.Seek(MicrometresOffset);
    const TMetaPoint micrometres = ReadPointL(header);
    if (micrometres.X > 0 && micrometres.Y > 0) Frame.DeviceMicrometres = micrometres;
  }
  return handles;
}

// The next record's whole bytes; the head is checked before anything else is read.
std::span<const uint8_t> NextRecord(TByteReader& File, uint32_t& Type) {
  Type = File.ReadU32();
  const uint32_t size = File.ReadU32();
  if (size < RecordHead || size % 4 != 0 || size - RecordHead > File.Remaining())
    ThrowInvalidMetafile();
  File.Seek(File.Position() - RecordHead);
  return File.ReadBytes(size);
}

}  // namespace

bool LooksLikeEmf(std::span<const uint8_t> Bytes) {
  if (Bytes.size() < SignatureOffset + 4) return false;
  TByteReader head(Bytes);
  if (head.ReadU32() != HeaderType) return false;
  head.Seek(SignatureOffset);
  return head.ReadU32() == Signature;
}

TMetafileRecords DecodeEmf(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits) {
  TMetafileBuilder out(TMetafileKind::Emf, Limits);
  TByteReader file = MetafileReader(Bytes);
  uint32_t type = 0;
  std::span<const uint8_t> header = NextRecord(file, type);
  if (type != HeaderType || header.size() < ShortestHeader) ThrowInvalidMetafile();
  out.Data().ObjectSlots = ReadHeader(header, out.Data().Frame);
  TEmfParser parser(out, out.Data().ObjectSlots);
  while (!file.AtEnd()) {
    std::span<const uint8_t> record = NextRecord(file, type);
    if (type == EmfRecord::Eof) break;
    parser.Record(type, record);
  }
  return out.Finish();
}
