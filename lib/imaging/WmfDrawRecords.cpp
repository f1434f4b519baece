// The WMF records that draw: lines, polygons, shapes, pixels, text and bitmaps.
#include "imaging/WmfParser.h"

using namespace Meta;

void TWmfParser::Poly(TPolyKind Kind, TByteReader& Params) {
  const uint16_t count = Params.ReadU16();
  const uint32_t first = FOut.ReadPoints(Params, count, false);
  FOut.Add(TPoly{Kind, first, count, 0, 0});
}

// NumberOfPolygons u16, the point count of each (u16), then all points.
void TWmfParser::PolyPolygon(TByteReader& Params) {
  const uint16_t figures = Params.ReadU16();
  uint64_t total = 0;
  const uint32_t firstCount = FOut.ReadCounts(Params, figures, false, total);
  const uint32_t firstPoint = FOut.ReadPoints(Params, total, false);
  FOut.Add(TPoly{TPolyKind::PolyPolygon, firstPoint, uint32_t(total), firstCount, figures});
}

void TWmfParser::Shape(TShapeKind Kind, TByteReader& Params) {
  TShape shape{Kind, {}, {}, {}};
  if (Kind == TShapeKind::RoundRect) {
    shape.Start.Y = ReadS16(Params);
    shape.Start.X = ReadS16(Params);
  } else if (Kind != TShapeKind::Rectangle && Kind != TShapeKind::Ellipse) {
    shape.End = ReadPointYX(Params);
    shape.Start = ReadPointYX(Params);
  }
  shape.Box = ReadRectBRTL(Params);
  FOut.Reach(shape.Box.Left, shape.Box.Top);
  FOut.Reach(shape.Box.Right, shape.Box.Bottom);
  FOut.Add(shape);
}

namespace {

// A string of Length bytes, padded to a whole number of words.
std::string ReadString(TByteReader& Params, size_t Length) {
  std::span<const uint8_t> bytes = Params.ReadBytes(Length);
  if (Length % 2) Params.Skip(1);
  return std::string(bytes.begin(), bytes.end());
}

constexpr uint16_t EtoOpaque = 0x0002;
constexpr uint16_t EtoClipped = 0x0004;

}  // namespace

// StringLength u16, the string, YStart, XStart.
void TWmfParser::TextOut(TByteReader& Params) {
  TMetaText text;
  text.Text = ReadString(Params, Params.ReadU16());
  text.Reference = ReadPointYX(Params);
  FOut.Add(TText{FOut.AddText(std::move(text))});
}

// Y, X, StringLength, fwOpts; a rectangle (left, top, right, bottom) when the options ask for
// clipping or opaquing; the string; optionally one advance per character.
void TWmfParser::ExtTextOut(TByteReader& Params) {
  TMetaText text;
  text.Reference = ReadPointYX(Params);
  const uint16_t length = Params.ReadU16();
  text.Options = Params.ReadU16();
  if (text.Options & (EtoOpaque | EtoClipped)) {
    text.Rect.Left = ReadS16(Params);
    text.Rect.Top = ReadS16(Params);
    text.Rect.Right = ReadS16(Params);
    text.Rect.Bottom = ReadS16(Params);
  }
  text.Text = ReadString(Params, length);
  if (Params.Remaining() >= size_t(length) * 2) {
    text.Advances.reserve(length);
    for (uint16_t i = 0; i < length; ++i) text.Advances.push_back(ReadS16(Params));
  }
  FOut.Add(TText{FOut.AddText(std::move(text))});
}

void TWmfParser::DrawRecord(uint16_t Function, TByteReader& Params) {
  switch (Function) {
    case WmfRecord::MoveTo:
      return FOut.Add(TMoveTo{ReadPointYX(Params)});
    case WmfRecord::LineTo: {
      const TMetaPoint point = ReadPointYX(Params);
      FOut.Reach(point.X, point.Y);
      return FOut.Add(TLineTo{point});
    }
    case WmfRecord::Polygon:
      return Poly(TPolyKind::Polygon, Params);
    case WmfRecord::Polyline:
      return Poly(TPolyKind::Polyline, Params);
    case WmfRecord::PolyPolygon:
      return PolyPolygon(Params);
    case WmfRecord::Rectangle:
      return Shape(TShapeKind::Rectangle, Params);
    case WmfRecord::RoundRect:
      return Shape(TShapeKind::RoundRect, Params);
    case WmfRecord::Ellipse:
      return Shape(TShapeKind::Ellipse, Params);
    case WmfRecord::Arc:
      return Shape(TShapeKind::Arc, Params);
    case WmfRecord::Chord:
      return Shape(TShapeKind::Chord, Params);
    case WmfRecord::Pie:
      return Shape(TShapeKind::Pie, Params);
    case WmfRecord::SetPixel: {
      const TColorRef color = Params.ReadU32();
      return FOut.Add(TSetPixel{ReadPointYX(Params), color});
    }
    case WmfRecord::TextOut:
      return TextOut(Params);
    case WmfRecord::ExtTextOut:
      return ExtTextOut(Params);
    default:
      return;
  }
}

namespace {

// Destination height, width, y, x.
TMetaRect ReadDest(TByteReader& Params) {
  TMetaRect dest;
  dest.Bottom = ReadS16(Params);
  dest.Right = ReadS16(Params);
  dest.Top = ReadS16(Params);
  dest.Left = ReadS16(Params);
  return dest;
}

}  // namespace

// Blit records hold x, y, width, height as TMetaRect's Left, Top, Right, Bottom. The forms
// without a bitmap have exactly as many parameter words as the function's high byte says,
// one of them reserved, and copy from the playback surface itself; only their raster
// operations that need no source are played.
void TWmfParser::BlitRecord(uint16_t Function, TByteReader& Params) {
  const bool withoutBitmap = Params.Size() == size_t(Function >> 8) * 2;
  TBlit blit{{}, {}, 0, -1, false};
  switch (Function) {
    case WmfRecord::PatBlt:
      blit.Rop = Params.ReadU32();
      blit.Dest = ReadDest(Params);
      return FOut.Add(blit);
    case WmfRecord::DibBitBlt:
      blit.Rop = Params.ReadU32();
      blit.Source.Top = ReadS16(Params);
      blit.Source.Left = ReadS16(Params);
      if (withoutBitmap) Params.Skip(2);
      blit.Dest = ReadDest(Params);
      blit.Source.Right = blit.Dest.Right;
      blit.Source.Bottom = blit.Dest.Bottom;
      break;
    case WmfRecord::DibStretchBlt:
      blit.Rop = Params.ReadU32();
      blit.Source = ReadDest(Params);
      if (withoutBitmap) Params.Skip(2);
      blit.Dest = ReadDest(Params);
      break;
    case WmfRecord::StretchDib:
      blit.Rop = Params.ReadU32();
      Params.Skip(2);  // colour usage: the table holds colours
      blit.Source = ReadDest(Params);
      blit.Dest = ReadDest(Params);
      blit.SourceFromBottom = true;
      break;
    case WmfRecord::SetDibToDev: {
      blit.Rop = 0x00CC0020;  // SRCCOPY
      Params.Skip(6);         // colour usage and the scan lines given: the whole bitmap is
      blit.Source.Top = ReadS16(Params);
      blit.Source.Left = ReadS16(Params);
      blit.Source.Bottom = ReadS16(Params);
      blit.Source.Right = ReadS16(Params);
      const TMetaPoint at = ReadPointYX(Params);
      blit.Dest = TMetaRect{at.X, at.Y, blit.Source.Right, blit.Source.Bottom};
      blit.SourceFromBottom = true;
      break;
    }
    default:
      return;
  }
  if (Function != WmfRecord::StretchDib && Function != WmfRecord::SetDibToDev && withoutBitmap)
    return FOut.Add(blit);
  bool topDown = false;
  blit.Bitmap = FOut.AddBitmap(Params.ReadBytes(Params.Remaining()), &topDown);
  blit.SourceFromBottom = blit.SourceFromBottom && !topDown;
  FOut.Reach(blit.Dest.Left, blit.Dest.Top);
  FOut.Reach(blit.Dest.Left + blit.Dest.Right, blit.Dest.Top + blit.Dest.Bottom);
  FOut.Add(blit);
}
