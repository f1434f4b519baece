#pragma once
// The WMF reader's record step, shared by its files: one record's parameters in, records of
// TMetafileRecords out. Parameters are stored in reverse order of the call's arguments (a
// rectangle as bottom, right, top, left).
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "imaging/ByteReader.h"
#include "imaging/MetafileBuilder.h"

// Record functions; the high byte is the number of parameter words for fixed-size records.
namespace WmfRecord {
inline constexpr uint16_t Eof = 0x0000;
inline constexpr uint16_t SaveDc = 0x001E;
inline constexpr uint16_t CreatePalette = 0x00F7;
inline constexpr uint16_t SetBkMode = 0x0102;
inline constexpr uint16_t SetMapMode = 0x0103;
inline constexpr uint16_t SetRop2 = 0x0104;
inline constexpr uint16_t SetPolyFillMode = 0x0106;
inline constexpr uint16_t SetStretchBltMode = 0x0107;
inline constexpr uint16_t RestoreDc = 0x0127;
inline constexpr uint16_t SelectObject = 0x012D;
inline constexpr uint16_t SetTextAlign = 0x012E;
inline constexpr uint16_t DibCreatePatternBrush = 0x0142;
inline constexpr uint16_t DeleteObject = 0x01F0;
inline constexpr uint16_t CreatePatternBrush = 0x01F9;
inline constexpr uint16_t SetBkColor = 0x0201;
inline constexpr uint16_t SetTextColor = 0x0209;
inline constexpr uint16_t SetWindowOrg = 0x020B;
inline constexpr uint16_t SetWindowExt = 0x020C;
inline constexpr uint16_t SetViewportOrg = 0x020D;
inline constexpr uint16_t SetViewportExt = 0x020E;
inline constexpr uint16_t OffsetWindowOrg = 0x020F;
inline constexpr uint16_t OffsetViewportOrg = 0x0211;
inline constexpr uint16_t LineTo = 0x0213;
inline constexpr uint16_t MoveTo = 0x0214;
inline constexpr uint16_t CreatePenIndirect = 0x02FA;
inline constexpr uint16_t CreateFontIndirect = 0x02FB;
inline constexpr uint16_t CreateBrushIndirect = 0x02FC;
inline constexpr uint16_t Polygon = 0x0324;
inline constexpr uint16_t Polyline = 0x0325;
inline constexpr uint16_t ScaleWindowExt = 0x0410;
inline constexpr uint16_t ScaleViewportExt = 0x0412;
inline constexpr uint16_t ExcludeClipRect = 0x0415;
inline constexpr uint16_t IntersectClipRect = 0x0416;
inline constexpr uint16_t Ellipse = 0x0418;
inline constexpr uint16_t Rectangle = 0x041B;
inline constexpr uint16_t SetPixel = 0x041F;
inline constexpr uint16_t TextOut = 0x0521;
inline constexpr uint16_t PolyPolygon = 0x0538;
inline constexpr uint16_t RoundRect = 0x061C;
inline constexpr uint16_t PatBlt = 0x061D;
inline constexpr uint16_t CreateRegion = 0x06FF;
inline constexpr uint16_t Arc = 0x0817;
inline constexpr uint16_t Pie = 0x081A;
inline constexpr uint16_t Chord = 0x0830;
inline constexpr uint16_t DibBitBlt = 0x0940;
inline constexpr uint16_t ExtTextOut = 0x0A32;
inline constexpr uint16_t DibStretchBlt = 0x0B41;
inline constexpr uint16_t SetDibToDev = 0x0D33;
inline constexpr uint16_t StretchDib = 0x0F43;
}  // namespace WmfRecord

class TWmfParser {
 public:
  TWmfParser(TMetafileBuilder& Out, uint32_t ObjectSlots);

  // Parses one record; Params holds exactly the record's bytes after its 6-byte head.
  void Record(uint16_t Function, TByteReader& Params);

  // The window the file set up first, if it set one (the plain WMF's natural size).
  bool HasWindow() const { return FHasWindow; }
  TMetaRect Window() const { return FWindow; }

 private:
  void StateRecord(uint16_t Function, TByteReader& Params);
  void ObjectRecord(uint16_t Function, TByteReader& Params);
  void DrawRecord(uint16_t Function, TByteReader& Params);
  void BlitRecord(uint16_t Function, TByteReader& Params);

  void Poly(Meta::TPolyKind Kind, TByteReader& Params);
  void PolyPolygon(TByteReader& Params);
  void Shape(Meta::TShapeKind Kind, TByteReader& Params);
  void TextOut(TByteReader& Params);
  void ExtTextOut(TByteReader& Params);
  void CreateObject(Meta::TObjectKind Kind, uint32_t Index);
  void CreatePatternBrush(TByteReader& Params);
  uint32_t CheckedSlot(TByteReader& Params);

  TMetafileBuilder& FOut;
  std::vector<bool> FSlotUsed;
  // The free slots, lowest on top; a deleted slot returns to it.
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> FFreeSlots;
  TMetaPoint FWindowOrigin;
  bool FHasWindow = false;
  TMetaRect FWindow;
};

// Reads a 16-bit signed parameter.
inline int32_t ReadS16(TByteReader& Params) { return int16_t(Params.ReadU16()); }
// Reads a point stored as y, x.
TMetaPoint ReadPointYX(TByteReader& Params);
// Reads a rectangle stored as bottom, right, top, left.
TMetaRect ReadRectBRTL(TByteReader& Params);
