#include "imaging/WmfParser.h"

#include <algorithm>

using namespace Meta;

TMetaPoint ReadPointYX(TByteReader& Params) {
  TMetaPoint point;
  point.Y = ReadS16(Params);
  point.X = ReadS16(Params);
  return point;
}

TMetaRect ReadRectBRTL(TByteReader& Params) {
  TMetaRect rect;
  rect.Bottom = ReadS16(Params);
  rect.Right = ReadS16(Params);
  rect.Top = ReadS16(Params);
  rect.Left = ReadS16(Params);
  return rect;
}

TWmfParser::TWmfParser(TMetafileBuilder& Out, uint32_t ObjectSlots)
    : FOut(Out), FSlotUsed(ObjectSlots, false) {
  // Ascending order is already a heap with the lowest on top.
  std::vector<uint32_t> all(ObjectSlots);
  for (uint32_t i = 0; i < ObjectSlots; ++i) all[i] = i;
  FFreeSlots = decltype(FFreeSlots)(std::greater<uint32_t>(), std::move(all));
}

void TWmfParser::Record(uint16_t Function, TByteReader& Params) {
  StateRecord(Function, Params);
  ObjectRecord(Function, Params);
  DrawRecord(Function, Params);
  BlitRecord(Function, Params);
}

namespace {

TSetMode Mode(TModeKind Kind, TByteReader& Params) { return TSetMode{Kind, ReadS16(Params)}; }

}  // namespace

void TWmfParser::StateRecord(uint16_t Function, TByteReader& Params) {
  switch (Function) {
    case WmfRecord::SetMapMode:
      return FOut.Add(Mode(TModeKind::MapMode, Params));
    case WmfRecord::SetBkMode:
      return FOut.Add(Mode(TModeKind::BkMode, Params));
    case WmfRecord::SetPolyFillMode:
      return FOut.Add(Mode(TModeKind::PolyFillMode, Params));
    case WmfRecord::SetTextAlign:
      return FOut.Add(TSetMode{TModeKind::TextAlign, Params.ReadU16()});
    case WmfRecord::SetRop2:
      return FOut.Add(Mode(TModeKind::Rop2, Params));
    case WmfRecord::SetStretchBltMode:
      return FOut.Add(Mode(TModeKind::StretchMode, Params));
    case WmfRecord::SetBkColor:
      return FOut.Add(TSetColor{true, Params.ReadU32()});
    case WmfRecord::SetTextColor:
      return FOut.Add(TSetColor{false, Params.ReadU32()});
    case WmfRecord::SetWindowOrg:
      FWindowOrigin = ReadPointYX(Params);
      return FOut.Add(TSetOrigin{false, false, FWindowOrigin});
    case WmfRecord::SetWindowExt: {
      const TMetaPoint extent = ReadPointYX(Params);
      if (!FHasWindow) {
        FHasWindow = true;
        FWindow = TMetaRect{FWindowOrigin.X, FWindowOrigin.Y, FWindowOrigin.X + extent.X,
                            FWindowOrigin.Y + extent.Y};
      }
      return FOut.Add(TSetExtent{false, extent});
    }
    case WmfRecord::SetViewportOrg:
      return FOut.Add(TSetOrigin{true, false, ReadPointYX(Params)});
    case WmfRecord::SetViewportExt:
      return FOut.Add(TSetExtent{true, ReadPointYX(Params)});
    case WmfRecord::OffsetWindowOrg:
      return FOut.Add(TSetOrigin{false, true, ReadPointYX(Params)});
    case WmfRecord::OffsetViewportOrg:
      return FOut.Add(TSetOrigin{true, true, ReadPointYX(Params)});
    case WmfRecord::ScaleWindowExt:
    case WmfRecord::ScaleViewportExt: {
      TScaleExtent scale{Function == WmfRecord::ScaleViewportExt, 0, 0, 0, 0};
      scale.YDenom = ReadS16(Params);
      scale.YNum = ReadS16(Params);
      scale.XDenom = ReadS16(Params);
      scale.XNum = ReadS16(Params);
      return FOut.Add(scale);
    }
    case WmfRecord::SaveDc:
      return FOut.Add(TSaveDc{});
    case WmfRecord::RestoreDc:
      return FOut.Add(TRestoreDc{ReadS16(Params)});
    case WmfRecord::IntersectClipRect:
      return FOut.Add(TClipRect{TClipKind::Intersect, ReadRectBRTL(Params)});
    case WmfRecord::ExcludeClipRect:
      return FOut.Add(TClipRect{TClipKind::Exclude, ReadRectBRTL(Params)});
    default:
      return;
  }
}

uint32_t TWmfParser::CheckedSlot(TByteReader& Params) {
  const uint32_t slot = Params.ReadU16();
  if (slot >= FSlotUsed.size()) ThrowInvalidMetafile();
  return slot;
}

// A new object takes the lowest free slot, as the player of the file assigns them; the file
// refers to objects by those numbers.
void TWmfParser::CreateObject(TObjectKind Kind, uint32_t Index) {
  if (FFreeSlots.empty()) ThrowInvalidMetafile();
  const uint32_t slot = FFreeSlots.top();
  FFreeSlots.pop();
  FSlotUsed[slot] = true;
  FOut.Add(TCreateObject{slot, Kind, Index});
}

namespace {

TMetaPen ReadPen(TByteReader& Params) {
  TMetaPen pen;
  pen.Style = Params.ReadU16();
  pen.Width = ReadS16(Params);
  Params.Skip(2);  // the width's y, unused
  pen.Color = Params.ReadU32();
  return pen;
}

TMetaBrush ReadBrush(TByteReader& Params) {
  TMetaBrush brush;
  brush.Style = Params.ReadU16();
  brush.Color = Params.ReadU32();
  brush.Hatch = Params.ReadU16();
  return brush;
}

// Height, Width, Escapement, Orientation, Weight (i16); Italic, Underline, StrikeOut, CharSet,
// four precision and pitch bytes; then the face name, up to 32 bytes ending in a zero.
TMetaFont ReadFont(TByteReader& Params) {
  TMetaFont font;
  font.Height = ReadS16(Params);
  font.Width = ReadS16(Params);
  font.Escapement = ReadS16(Params);
  Params.Skip(2);
  font.Weight = ReadS16(Params);
  font.Italic = Params.ReadU8() != 0;
  font.Underline = Params.ReadU8() != 0;
  font.StrikeOut = Params.ReadU8() != 0;
  font.Charset = Params.ReadU8();
  Params.Skip(4);
  for (size_t i = 0; i < 32 && !Params.AtEnd(); ++i) {
    const char c = char(Params.ReadU8());
    if (c == 0) break;
    font.FaceName.push_back(c);
  }
  return font;
}

}  // namespace

// A Bitmap16 header (type, width, height, bytes per row as i16; planes and bits per pixel as
// bytes), the four bytes of its bits pointer and 18 reserved bytes, then the rows, top first.
// Only monochrome patterns are read: bit 1 is white and 0 black, the leftmost pixel in the
// high bit. A pattern of other depths takes its slot but paints with the brush in use.
void TWmfParser::CreatePatternBrush(TByteReader& Params) {
  Params.Skip(2);
  const int32_t width = ReadS16(Params), height = ReadS16(Params), stride = ReadS16(Params);
  const uint8_t planes = Params.ReadU8(), bits = Params.ReadU8();
  if (planes != 1 || bits != 1 || width <= 0 || height <= 0)
    return CreateObject(TObjectKind::Other, 0);
  Params.Skip(22);
  if (stride < (width + 7) / 8) ThrowInvalidMetafile();
  RequireItems(Params, uint64_t(stride) * uint64_t(height), 1);
  TSurface pattern(width, height);
  for (int32_t y = 0; y < height; ++y) {
    std::span<const uint8_t> row = Params.ReadBytes(size_t(stride));
    for (int32_t x = 0; x < width; ++x)
      pattern.At(x, y) =
          (row[size_t(x / 8)] >> (7 - x % 8)) & 1 ? PixelRGB(255, 255, 255) : PixelRGB(0, 0, 0);
  }
  TMetaBrush brush;
  brush.Style = 3;
  brush.Bitmap = FOut.AddPixels(std::move(pattern));
  CreateObject(TObjectKind::Brush, FOut.AddBrush(brush));
}

void TWmfParser::ObjectRecord(uint16_t Function, TByteReader& Params) {
  switch (Function) {
    case WmfRecord::CreatePenIndirect:
      return CreateObject(TObjectKind::Pen, FOut.AddPen(ReadPen(Params)));
    case WmfRecord::CreateBrushIndirect:
      return CreateObject(TObjectKind::Brush, FOut.AddBrush(ReadBrush(Params)));
    case WmfRecord::CreateFontIndirect:
      return CreateObject(TObjectKind::Font, FOut.AddFont(ReadFont(Params)));
    case WmfRecord::DibCreatePatternBrush: {
      Params.Skip(4);  // the style and colour usage: the bitmap is a DIB either way
      TMetaBrush brush;
      brush.Style = 5;
      brush.Bitmap = FOut.AddBitmap(Params.ReadBytes(Params.Remaining()));
      return CreateObject(TObjectKind::Brush, FOut.AddBrush(brush));
    }
    case WmfRecord::CreatePatternBrush:
      return CreatePatternBrush(Params);
    case WmfRecord::CreatePalette:
    case WmfRecord::CreateRegion:
      // Objects the player does not use still take their slot.
      return CreateObject(TObjectKind::Other, 0);
    case WmfRecord::SelectObject:
      return FOut.Add(TSelectObject{CheckedSlot(Params), false});
    case WmfRecord::DeleteObject: {
      const uint32_t slot = CheckedSlot(Params);
      if (FSlotUsed[slot]) FSlotUsed[slot] = false, FFreeSlots.push(slot);
      return FOut.Add(TDeleteObject{slot});
    }
    default:
      return;
  }
}
