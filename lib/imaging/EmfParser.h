/*
 * Declares the numbers of the EMF record types and the parser that turns records of those types
 * into builder output. The caller makes one parser for a file, with the builder and the object
 * table's size from the header, and then passes it the records in file order. Between records the
 * parser itself keeps only those two things; whatever builds up is held by the builder. The
 * private methods split into groups that try a type in turn and helpers that read one record
 * layout each.
 */
#pragma once
// The EMF reader's record step, shared by its files: one whole record in (its type and size
// included, since offsets inside a record count from its start), records of TMetafileRecords
// out.
#include <cstdint>
#include <span>

#include "imaging/ByteReader.h"
#include "imaging/MetafileBuilder.h"

namespace EmfRecord {
// These values are the first 32-bit field of a record, so they are fixed by the file format and
// cannot be renumbered. Numbers left out have no name here, and the groups that switch on these
// names do not accept them.
inline constexpr uint32_t Header = 1;
inline constexpr uint32_t PolyBezier = 2;
inline constexpr uint32_t Polygon = 3;
inline constexpr uint32_t Polyline = 4;
inline constexpr uint32_t PolyBezierTo = 5;
inline constexpr uint32_t PolylineTo = 6;
inline constexpr uint32_t PolyPolyline = 7;
inline constexpr uint32_t PolyPolygon = 8;
inline constexpr uint32_t SetWindowExtEx = 9;
inline constexpr uint32_t SetWindowOrgEx = 10;
inline constexpr uint32_t SetViewportExtEx = 11;
inline constexpr uint32_t SetViewportOrgEx = 12;
inline constexpr uint32_t SetBrushOrgEx = 13;
// The decoding loop stops at this type before calling the parser, so bytes after it are not read.
inline constexpr uint32_t Eof = 14;
inline constexpr uint32_t SetPixelV = 15;
inline constexpr uint32_t SetMapMode = 17;
inline constexpr uint32_t SetBkMode = 18;
inline constexpr uint32_t SetPolyFillMode = 19;
inline constexpr uint32_t SetRop2 = 20;
inline constexpr uint32_t SetStretchBltMode = 21;
inline constexpr uint32_t SetTextAlign = 22;
inline constexpr uint32_t SetTextColor = 24;
inline constexpr uint32_t SetBkColor = 25;
inline constexpr uint32_t MoveToEx = 27;
inline constexpr uint32_t ExcludeClipRect = 29;
inline constexpr uint32_t IntersectClipRect = 30;
// Viewport comes before window here, the reverse of the extent and origin types 9 to 12.
inline constexpr uint32_t ScaleViewportExtEx = 31;
inline constexpr uint32_t ScaleWindowExtEx = 32;
inline constexpr uint32_t SaveDc = 33;
inline constexpr uint32_t RestoreDc = 34;
inline constexpr uint32_t SetWorldTransform = 35;
inline constexpr uint32_t ModifyWorldTransform = 36;
inline constexpr uint32_t SelectObject = 37;
inline constexpr uint32_t CreatePen = 38;
inline constexpr uint32_t CreateBrushIndirect = 39;
inline constexpr uint32_t DeleteObject = 40;
inline constexpr uint32_t AngleArc = 41;
inline constexpr uint32_t Ellipse = 42;
inline constexpr uint32_t Rectangle = 43;
inline constexpr uint32_t RoundRect = 44;
inline constexpr uint32_t Arc = 45;
inline constexpr uint32_t Chord = 46;
inline constexpr uint32_t Pie = 47;
inline constexpr uint32_t CreatePalette = 49;
inline constexpr uint32_t LineTo = 54;
inline constexpr uint32_t ArcTo = 55;
inline constexpr uint32_t SetArcDirection = 57;
inline constexpr uint32_t SetMiterLimit = 58;
inline constexpr uint32_t BeginPath = 59;
inline constexpr uint32_t EndPath = 60;
inline constexpr uint32_t CloseFigure = 61;
inline constexpr uint32_t FillPath = 62;
// The combined type sits between fill (62) and stroke (64).
inline constexpr uint32_t StrokeAndFillPath = 63;
inline constexpr uint32_t StrokePath = 64;
inline constexpr uint32_t SelectClipPath = 67;
inline constexpr uint32_t AbortPath = 68;
inline constexpr uint32_t ExtSelectClipRgn = 75;
inline constexpr uint32_t BitBlt = 76;
inline constexpr uint32_t StretchBlt = 77;
inline constexpr uint32_t SetDiBitsToDevice = 80;
inline constexpr uint32_t StretchDiBits = 81;
inline constexpr uint32_t ExtCreateFontIndirectW = 82;
inline constexpr uint32_t ExtTextOutA = 83;
inline constexpr uint32_t ExtTextOutW = 84;
// Types 85 to 91 repeat 2 to 8 in the same order with 16-bit coordinates, each 83 higher: Polygon
// is 3 and Polygon16 is 86.
inline constexpr uint32_t PolyBezier16 = 85;
inline constexpr uint32_t Polygon16 = 86;
inline constexpr uint32_t Polyline16 = 87;
inline constexpr uint32_t PolyBezierTo16 = 88;
inline constexpr uint32_t PolylineTo16 = 89;
inline constexpr uint32_t PolyPolyline16 = 90;
inline constexpr uint32_t PolyPolygon16 = 91;
inline constexpr uint32_t CreateMonoBrush = 93;
inline constexpr uint32_t CreateDibPatternBrushPt = 94;
inline constexpr uint32_t ExtCreatePen = 95;
}  // namespace EmfRecord

// Does not own the builder, which must outlive it. An exception may leave output from earlier
// records, or part of the current one, in the builder.
class TEmfParser {
 public:
  // ObjectSlots is the handle count from the header, with the reserved slot 0 included.
  TEmfParser(TMetafileBuilder& Out, uint32_t ObjectSlots) : FOut(Out), FSlots(ObjectSlots) {}

  // Record holds the whole record, Type and Size included.
  void Record(uint32_t Type, std::span<const uint8_t> Record);

 private:
  // The four group methods return true when the type is theirs. One that declines must leave
  // Params untouched, because the next group reads from the same position.
  bool StateRecord(uint32_t Type, TByteReader& Params);
  // Record is passed beside Params for the pattern brushes, whose bitmaps are found by offsets
  // from the record's start.
  bool ObjectRecord(uint32_t Type, TByteReader& Params, std::span<const uint8_t> Record);
  bool DrawRecord(uint32_t Type, TByteReader& Params);
  bool TextOrBlitRecord(uint32_t Type, TByteReader& Params, std::span<const uint8_t> Record);

  // Wide tells 32-bit coordinates from 16-bit ones. Both methods expect Params at the bounds,
  // directly behind the record's head.
  void Poly(Meta::TPolyKind Kind, bool Wide, TByteReader& Params);
  void PolyPoly(Meta::TPolyKind Kind, bool Wide, TByteReader& Params);
  // Appends the rectangles to the builder's shared list and emits a record with their start and
  // count.
  void SelectClip(TByteReader& Params);
  // Expects the slot to have been read already, so that Params stands at iUsage.
  TMetaBrush PatternBrush(TByteReader& Params, std::span<const uint8_t> Record);
  void ExtTextOut(bool Wide, TByteReader& Params, std::span<const uint8_t> Record);
  void BitBlt(bool Stretch, TByteReader& Params, std::span<const uint8_t> Record);
  void DibBits(bool Stretch, TByteReader& Params, std::span<const uint8_t> Record);
  // A slot a new object may fill: 1 up to the table's size.
  uint32_t NewSlot(TByteReader& Params);
  // The bitmap at the two offset and size pairs of a record (info header and colour table,
  // then the pixels); -1 when the record holds none.
  int32_t Bitmap(std::span<const uint8_t> Record, uint32_t HeaderOffset, uint32_t HeaderSize,
                 uint32_t BitsOffset, uint32_t BitsSize, bool* TopDown = nullptr);

  TMetafileBuilder& FOut;
  // One more than the highest slot a file may use; at 0 or 1 no object can be created.
  uint32_t FSlots;
};

// These three are free functions so that the header, which is read before a parser exists, can use
// them too. Each moves the cursor past what it reads, and a record that is too short ends in the
// reader's overrun handler.
TMetaPoint ReadPointL(TByteReader& Params);
TMetaRect ReadRectL(TByteReader& Params);
float ReadFloat(TByteReader& Params);
