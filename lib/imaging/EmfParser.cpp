/*
 * Turns the records of an enhanced metafile into commands and table entries held by the builder
 * FOut. Each record is offered to handlers for state, objects, drawing and then text or bitmaps,
 * until one accepts it. They share one cursor that moves with every read, so fields must be read
 * in stored order. Created objects go into a builder table first, and the command then carries the
 * slot and the table index. Bitmap offsets count from the start of the record, which is why the
 * whole record travels beside the cursor.
 */
#include "imaging/EmfParser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

using namespace Meta;

TMetaPoint ReadPointL(TByteReader& Params) {
  TMetaPoint point;
  point.X = Params.ReadI32();
  point.Y = Params.ReadI32();
  return point;
}

// Fields are filled strictly in stored order. The blit records also use this for x, y, width and
// height, so there Right and Bottom hold sizes, not edges.
TMetaRect ReadRectL(TByteReader& Params) {
  TMetaRect rect;
  rect.Left = Params.ReadI32();
  rect.Top = Params.ReadI32();
  rect.Right = Params.ReadI32();
  rect.Bottom = Params.ReadI32();
  return rect;
}

float ReadFloat(TByteReader& Params) {
  const uint32_t bits = Params.ReadU32();
  float value;
  // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0. NaN and
  // infinity come through unchanged, so a caller that cares must test for them.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Record must include its 8-byte head, since the cursor starts just behind it. A handler that
// returns false must leave Params unread, because the next one continues with the same cursor.
void TEmfParser::Record(uint32_t Type, std::span<const uint8_t> Record) {
  TByteReader params = MetafileReader(Record);
  params.Seek(8);
  if (StateRecord(Type, params)) return;
  if (ObjectRecord(Type, params, Record)) return;
  if (DrawRecord(Type, params)) return;
  TextOrBlitRecord(Type, params, Record);
}

namespace {

TMetaXform ReadXform(TByteReader& Params) {
  TMetaXform xform;
  xform.M11 = ReadFloat(Params);
  xform.M12 = ReadFloat(Params);
  xform.M21 = ReadFloat(Params);
  xform.M22 = ReadFloat(Params);
  xform.Dx = ReadFloat(Params);
  xform.Dy = ReadFloat(Params);
  return xform;
}

// Writers store the limit as a float; a few store an integer, whose bits read as a float
// make a tiny number.
float ReadMiterLimit(TByteReader& Params) {
  // The copy keeps the position before the float, so the same four bytes can be read again as an
  // integer. A stored integer 10 reads as a float near 1.4e-44, fails the test below and comes
  // back as 10.0.
  TByteReader copy = Params;
  const float value = ReadFloat(Params);
  if (std::isfinite(value) && value >= 1) return value;
  return float(copy.ReadU32());
}

// Covers the records whose data is a single 32-bit mode value. An empty result sends StateRecord
// on to its switch with nothing read yet.
std::optional<TModeKind> ModeKind(uint32_t Type) {
  switch (Type) {
    case EmfRecord::SetMapMode:
      return TModeKind::MapMode;
    case EmfRecord::SetBkMode:
      return TModeKind::BkMode;
    case EmfRecord::SetPolyFillMode:
      return TModeKind::PolyFillMode;
    case EmfRecord::SetRop2:
      return TModeKind::Rop2;
    case EmfRecord::SetStretchBltMode:
      return TModeKind::StretchMode;
    case EmfRecord::SetTextAlign:
      return TModeKind::TextAlign;
    case EmfRecord::SetArcDirection:
      return TModeKind::ArcDirection;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Returns true once the record is dealt with, and false, with Params untouched, for a type it does
// not handle.
bool TEmfParser::StateRecord(uint32_t Type, TByteReader& Params) {
  if (std::optional<TModeKind> kind = ModeKind(Type)) {
    FOut.Add(TSetMode{*kind, Params.ReadI32()});
    return true;
  }
  switch (Type) {
    case EmfRecord::SetTextColor:
    case EmfRecord::SetBkColor:
      FOut.Add(TSetColor{Type == EmfRecord::SetBkColor, Params.ReadU32()});
      return true;
    case EmfRecord::SetWindowExtEx:
    case EmfRecord::SetViewportExtEx:
      FOut.Add(TSetExtent{Type == EmfRecord::SetViewportExtEx, ReadPointL(Params)});
      return true;
    case EmfRecord::SetWindowOrgEx:
    case EmfRecord::SetViewportOrgEx:
      FOut.Add(TSetOrigin{Type == EmfRecord::SetViewportOrgEx, false, ReadPointL(Params)});
      return true;
    case EmfRecord::ScaleViewportExtEx:
    case EmfRecord::ScaleWindowExtEx: {
      TScaleExtent scale{Type == EmfRecord::ScaleViewportExtEx, 0, 0, 0, 0};
      scale.XNum = Params.ReadI32();
      scale.XDenom = Params.ReadI32();
      scale.YNum = Params.ReadI32();
      scale.YDenom = Params.ReadI32();
      FOut.Add(scale);
      return true;
    }
    case EmfRecord::SetBrushOrgEx:
      FOut.Add(TSetBrushOrigin{ReadPointL(Params)});
      return true;
    case EmfRecord::SetMiterLimit:
      FOut.Add(TSetMiterLimit{ReadMiterLimit(Params)});
      return true;
    case EmfRecord::SetWorldTransform:
      // This record stores no mode, so 0 stands where ModifyWorldTransform passes on its stored
      // one.
      FOut.Add(TWorldTransform{0, ReadXform(Params)});
      return true;
    case EmfRecord::ModifyWorldTransform: {
      // The transform precedes the mode in the record but follows it in the command. Braces
      // evaluate from left to right, so reading both inside them would take the mode from the
      // first matrix value.
      const TMetaXform xform = ReadXform(Params);
      FOut.Add(TWorldTransform{Params.ReadU32(), xform});
      return true;
    }
    case EmfRecord::SaveDc:
      FOut.Add(TSaveDc{});
      return true;
    case EmfRecord::RestoreDc:
      FOut.Add(TRestoreDc{Params.ReadI32()});
      return true;
    case EmfRecord::IntersectClipRect:
    case EmfRecord::ExcludeClipRect: {
      const TClipKind kind =
          Type == EmfRecord::IntersectClipRect ? TClipKind::Intersect : TClipKind::Exclude;
      FOut.Add(TClipRect{kind, ReadRectL(Params)});
      return true;
    }
    case EmfRecord::ExtSelectClipRgn:
      SelectClip(Params);
      return true;
    default:
      return false;
  }
}

// cbRgnData u32, iMode u32, then (when cbRgnData is not 0) a RGNDATAHEADER of 32 bytes
// (dwSize, iType, nCount, nRgnSize, rcBound) and nCount rectangles.
void TEmfParser::SelectClip(TByteReader& Params) {
  const uint32_t size = Params.ReadU32();
  // The rectangles of all clip records share one list, so the command notes where its own run
  // starts before adding any. With 5 already stored and a region of 3, it holds start 5 and count
  // 3. A size of 0 leaves the count at 0.
  TSelectClip clip{Params.ReadU32(), uint32_t(FOut.Data().ClipRects.size()), 0};
  if (size != 0) {
    // A reader of its own confines the region to its cbRgnData bytes, even if the record goes on
    // after them.
    TByteReader region = MetafileReader(Params.ReadBytes(size));
    region.Skip(8);
    const uint32_t count = region.ReadU32();
    // Passes nRgnSize and the 16-byte bounds; the count alone decides how many rectangles are
    // read.
    region.Skip(20);
    RequireItems(region, count, 16);
    for (uint32_t i = 0; i < count; ++i) FOut.Data().ClipRects.push_back(ReadRectL(region));
    clip.RectCount = count;
  }
  FOut.Add(clip);
}

// Reads the table index that starts every create record. Slot 0 is reserved, so with FSlots at 10
// the indexes 1 to 9 are accepted.
uint32_t TEmfParser::NewSlot(TByteReader& Params) {
  const uint32_t slot = Params.ReadU32();
  if (slot == 0 || slot >= FSlots) ThrowInvalidMetafile();
  return slot;
}

// Returns the bitmap's index in the builder, or -1 when the record carries no header; DibBits
// relies on the -1 to drop the blit.
int32_t TEmfParser::Bitmap(std::span<const uint8_t> Record, uint32_t HeaderOffset,
                           uint32_t HeaderSize, uint32_t BitsOffset, uint32_t BitsSize,
                           bool* TopDown) {
  if (HeaderSize == 0) return -1;
  // The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
  // and pass.
  auto inside = [&](uint64_t Offset, uint64_t Size) { return Offset + Size <= Record.size(); };
  if (!inside(HeaderOffset, HeaderSize) || !inside(BitsOffset, BitsSize)) ThrowInvalidMetafile();
  // The bitmap reader takes the header, the colour table and the pixels in one piece.
  std::vector<uint8_t> dib(Record.begin() + HeaderOffset,
                           Record.begin() + HeaderOffset + HeaderSize);
  // Any gap between header and pixels is dropped: a 40-byte header at 100 and pixels at 200 end up
  // with the pixels at 40.
  dib.insert(dib.end(), Record.begin() + BitsOffset, Record.begin() + BitsOffset + BitsSize);
  return FOut.AddBitmap(dib, TopDown);
}

namespace {

// ihPen, then LOGPEN: style u32, width POINTL (x used), COLORREF.
TMetaPen ReadPen(TByteReader& Params) {
  TMetaPen pen;
  pen.Style = Params.ReadU32();
  pen.Width = Params.ReadI32();
  Params.Skip(4);
  pen.Color = Params.ReadU32();
  return pen;
}

// LOGFONTW: Height, Width, Escapement, Orientation, Weight (i32); Italic, Underline,
// StrikeOut, CharSet and four more bytes; FaceName, 32 UTF-16 units ending in a zero.
TMetaFont ReadFont(TByteReader& Params) {
  TMetaFont font;
  font.Height = Params.ReadI32();
  font.Width = Params.ReadI32();
  font.Escapement = Params.ReadI32();
  Params.Skip(4);
  font.Weight = Params.ReadI32();
  font.Italic = Params.ReadU8() != 0;
  font.Underline = Params.ReadU8() != 0;
  font.StrikeOut = Params.ReadU8() != 0;
  font.Charset = Params.ReadU8();
  Params.Skip(4);
  std::u16string name;
  // A name that fills all 32 units has no closing zero, so the loop count ends it. After an
  // earlier zero the cursor stays inside the name field, so nothing can be read behind it.
  for (int i = 0; i < 32; ++i) {
    const char16_t unit = Params.ReadU16();
    if (unit == 0) break;
    name.push_back(unit);
  }
  font.FaceName = ToWindows1252(name);
  return font;
}

// The platform makes no pen with more dash and gap lengths than this; the format sets no
// limit of its own, so further entries (which must still lie inside the record) are ignored.
constexpr uint32_t MostStyleEntries = 16;

// After ihPen: offBmi, cbBmi, offBits, cbBits (a pattern for the pen's brush, not used), then
// LOGPEN_EX: style, width, brush style, colour, hatch, the number of user style entries and
// the entries.
TMetaPen ReadExtPen(TByteReader& Params) {
  Params.Skip(16);
  TMetaPen pen;
  pen.Extended = true;
  pen.Style = Params.ReadU32();
  pen.Width = int32_t(Params.ReadU32());
  Params.Skip(4);
  pen.Color = Params.ReadU32();
  Params.Skip(4);
  const uint32_t entries = Params.ReadU32();
  // Checks the full stated number, not just the entries kept: with 20 entries, 80 bytes must be
  // present although 16 are stored.
  RequireItems(Params, entries, 4);
  for (uint32_t i = 0; i < std::min(entries, MostStyleEntries); ++i)
    pen.UserStyle.push_back(Params.ReadU32());
  return pen;
}

}  // namespace

// After ihBrush: iUsage, offBmi, cbBmi, offBits, cbBits.
TMetaBrush TEmfParser::PatternBrush(TByteReader& Params, std::span<const uint8_t> Record) {
  Params.Skip(4);
  const uint32_t offBmi = Params.ReadU32(), cbBmi = Params.ReadU32();
  const uint32_t offBits = Params.ReadU32(), cbBits = Params.ReadU32();
  TMetaBrush brush;
  brush.Style = 5;  // BS_DIBPATTERN
  brush.Bitmap = Bitmap(Record, offBmi, cbBmi, offBits, cbBits);
  return brush;
}

// In each create case the slot is read first, because it precedes the object's data.
bool TEmfParser::ObjectRecord(uint32_t Type, TByteReader& Params, std::span<const uint8_t> Record) {
  switch (Type) {
    case EmfRecord::CreatePen: {
      const uint32_t slot = NewSlot(Params);
      FOut.Add(TCreateObject{slot, TObjectKind::Pen, FOut.AddPen(ReadPen(Params))});
      return true;
    }
    case EmfRecord::ExtCreatePen: {
      const uint32_t slot = NewSlot(Params);
      FOut.Add(TCreateObject{slot, TObjectKind::Pen, FOut.AddPen(ReadExtPen(Params))});
      return true;
    }
    case EmfRecord::CreateBrushIndirect: {
      const uint32_t slot = NewSlot(Params);
      TMetaBrush brush;
      brush.Style = Params.ReadU32();
      brush.Color = Params.ReadU32();
      brush.Hatch = Params.ReadU32();
      FOut.Add(TCreateObject{slot, TObjectKind::Brush, FOut.AddBrush(brush)});
      return true;
    }
    case EmfRecord::CreateDibPatternBrushPt:
    case EmfRecord::CreateMonoBrush: {
      const uint32_t slot = NewSlot(Params);
      FOut.Add(
          TCreateObject{slot, TObjectKind::Brush, FOut.AddBrush(PatternBrush(Params, Record))});
      return true;
    }
    case EmfRecord::ExtCreateFontIndirectW: {
      const uint32_t slot = NewSlot(Params);
      FOut.Add(TCreateObject{slot, TObjectKind::Font, FOut.AddFont(ReadFont(Params))});
      return true;
    }
    case EmfRecord::CreatePalette:
      // The palette's entries are not read. The command still fills the slot, with 0 as its table
      // index, so later records can name it.
      FOut.Add(TCreateObject{NewSlot(Params), TObjectKind::Other, 0});
      return true;
    case EmfRecord::SelectObject:
    case EmfRecord::DeleteObject: {
      // Stock objects are numbered from 0x80000000; deleting one does nothing.
      const uint32_t index = Params.ReadU32();
      const bool stock = index & 0x80000000u;
      // The top bit marks a stock object, which skips the table check: 0x80000005 is selected as
      // stock object 5, while a plain 0 is refused.
      if (!stock && (index == 0 || index >= FSlots)) ThrowInvalidMetafile();
      if (Type == EmfRecord::SelectObject)
        FOut.Add(TSelectObject{index & 0x7FFFFFFFu, stock});
      else if (!stock)
        FOut.Add(TDeleteObject{index});
      return true;
    }
    default:
      return false;
  }
}
