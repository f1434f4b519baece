// The EMF records that draw: lines, polygons, shapes, paths, pixels, text and bitmaps.
#include <optional>

#include "imaging/EmfParser.h"

using namespace Meta;

// Bounds RECTL, a point count, the points.
void TEmfParser::Poly(TPolyKind Kind, bool Wide, TByteReader& Params) {
  // The bounds, four 32-bit values, are passed over and do not reach the output record.
  Params.Skip(16);
  const uint32_t count = Params.ReadU32();
  // The cursor has to stand at the first point here. Wide is passed on because the types ending in
  // 16 store their coordinates in a narrower form.
  const uint32_t first = FOut.ReadPoints(Params, count, Wide);
  // The two zeros are the fields PolyPoly fills with its figure counts; a single figure needs
  // none.
  FOut.Add(TPoly{Kind, first, count, 0, 0});
}

// Bounds RECTL, the number of figures, the number of points, each figure's point count, the
// points; the counts must add up to the number of points.
void TEmfParser::PolyPoly(TPolyKind Kind, bool Wide, TByteReader& Params) {
  Params.Skip(16);
  const uint32_t figures = Params.ReadU32();
  const uint32_t points = Params.ReadU32();
  uint64_t sum = 0;
  // The counts lie before the points, so they are read first. The sum is 64 bits wide so that
  // large counts cannot wrap round to a match: two counts of 0x80000000 would add up to 0 in 32
  // bits.
  const uint32_t firstCount = FOut.ReadCounts(Params, figures, true, sum);
  // Figures of 3 and 4 points need a total of exactly 7. Past this check, walking the figures by
  // their counts uses up the points with none left over.
  if (sum != points) ThrowInvalidMetafile();
  const uint32_t firstPoint = FOut.ReadPoints(Params, points, Wide);
  FOut.Add(TPoly{Kind, firstPoint, points, firstCount, figures});
}

namespace {

// What a record type of the polygon and line family says about its layout, so that DrawRecord can
// pick a reader without a second switch.
struct TPolyRecord {
  TPolyKind Kind;
  bool Wide;
  // Set when the record holds several figures with a count for each, which PolyPoly reads;
  // otherwise Poly does.
  bool Multiple;
};

// Fourteen types give seven kinds, each in a wide and a 16-bit form: Polygon (3) and Polygon16
// (86) both give TPolyKind::Polygon and differ only in Wide. An empty result means the type
// belongs to another group.
std::optional<TPolyRecord> PolyRecord(uint32_t Type) {
  switch (Type) {
    case EmfRecord::Polygon:
      return TPolyRecord{TPolyKind::Polygon, true, false};
    case EmfRecord::Polyline:
      return TPolyRecord{TPolyKind::Polyline, true, false};
    case EmfRecord::PolylineTo:
      return TPolyRecord{TPolyKind::PolylineTo, true, false};
    case EmfRecord::PolyBezier:
      return TPolyRecord{TPolyKind::PolyBezier, true, false};
    case EmfRecord::PolyBezierTo:
      return TPolyRecord{TPolyKind::PolyBezierTo, true, false};
    case EmfRecord::PolyPolygon:
      return TPolyRecord{TPolyKind::PolyPolygon, true, true};
    case EmfRecord::PolyPolyline:
      return TPolyRecord{TPolyKind::PolyPolyline, true, true};
    case EmfRecord::Polygon16:
      return TPolyRecord{TPolyKind::Polygon, false, false};
    case EmfRecord::Polyline16:
      return TPolyRecord{TPolyKind::Polyline, false, false};
    case EmfRecord::PolylineTo16:
      return TPolyRecord{TPolyKind::PolylineTo, false, false};
    case EmfRecord::PolyBezier16:
      return TPolyRecord{TPolyKind::PolyBezier, false, false};
    case EmfRecord::PolyBezierTo16:
      return TPolyRecord{TPolyKind::PolyBezierTo, false, false};
    case EmfRecord::PolyPolygon16:
      return TPolyRecord{TPolyKind::PolyPolygon, false, true};
    case EmfRecord::PolyPolyline16:
      return TPolyRecord{TPolyKind::PolyPolyline, false, true};
    default:
      return std::nullopt;
  }
}

// The types whose data starts with a bounding rectangle; DrawRecord decides from the kind how many
// points follow it.
std::optional<TShapeKind> ShapeKind(uint32_t Type) {
  switch (Type) {
    case EmfRecord::Rectangle:
      return TShapeKind::Rectangle;
    case EmfRecord::Ellipse:
      return TShapeKind::Ellipse;
    case EmfRecord::RoundRect:
      return TShapeKind::RoundRect;
    case EmfRecord::Arc:
      return TShapeKind::Arc;
    case EmfRecord::ArcTo:
      return TShapeKind::ArcTo;
    case EmfRecord::Chord:
      return TShapeKind::Chord;
    case EmfRecord::Pie:
      return TShapeKind::Pie;
    default:
      return std::nullopt;
  }
}

// Apart from SelectClip, these kinds take nothing from the record's data; the type alone is the
// instruction.
std::optional<TPathKind> PathKind(uint32_t Type) {
  switch (Type) {
    case EmfRecord::BeginPath:
      return TPathKind::Begin;
    case EmfRecord::EndPath:
      return TPathKind::End;
    case EmfRecord::CloseFigure:
      return TPathKind::CloseFigure;
    case EmfRecord::FillPath:
      return TPathKind::Fill;
    case EmfRecord::StrokePath:
      return TPathKind::Stroke;
    case EmfRecord::StrokeAndFillPath:
      return TPathKind::StrokeAndFill;
    case EmfRecord::AbortPath:
      return TPathKind::Abort;
    case EmfRecord::SelectClipPath:
      return TPathKind::SelectClip;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The lookups test Type alone, so a false result leaves Params where it was and the next group can
// start from the same place.
bool TEmfParser::DrawRecord(uint32_t Type, TByteReader& Params) {
  if (std::optional<TPolyRecord> poly = PolyRecord(Type)) {
    if (poly->Multiple)
      PolyPoly(poly->Kind, poly->Wide, Params);
    else
      Poly(poly->Kind, poly->Wide, Params);
    return true;
  }
  if (std::optional<TShapeKind> kind = ShapeKind(Type)) {
    TShape shape{*kind, ReadRectL(Params), {}, {}};
    // The shapes differ in what follows the rectangle: nothing for Rectangle and Ellipse, 8 bytes
    // for RoundRect, 16 for the four arc kinds. RoundRect has its corner size in Start, and End
    // stays empty.
    if (*kind == TShapeKind::RoundRect) {
      shape.Start = ReadPointL(Params);
    } else if (*kind != TShapeKind::Rectangle && *kind != TShapeKind::Ellipse) {
      shape.Start = ReadPointL(Params);
      shape.End = ReadPointL(Params);
    }
    FOut.Add(shape);
    return true;
  }
  if (std::optional<TPathKind> kind = PathKind(Type)) {
    // The mode is read only for SelectClip. A record such as BeginPath ends after its 8-byte head,
    // so reading a mode there would run past the end.
    const uint32_t mode = *kind == TPathKind::SelectClip ? Params.ReadU32() : 0;
    FOut.Add(TPathOp{*kind, mode});
    return true;
  }
  switch (Type) {
    case EmfRecord::MoveToEx:
      FOut.Add(TMoveTo{ReadPointL(Params)});
      return true;
    case EmfRecord::LineTo:
      FOut.Add(TLineTo{ReadPointL(Params)});
      return true;
    case EmfRecord::SetPixelV: {
      const TMetaPoint point = ReadPointL(Params);
      // The colour follows the point in the record, so the point is taken in a statement of its
      // own first.
      FOut.Add(TSetPixel{point, Params.ReadU32()});
      return true;
    }
    case EmfRecord::AngleArc: {
      // Centre, radius, start angle and sweep are read in record order. The radius is an integer,
      // the angles are floats.
      TAngleArc arc{ReadPointL(Params), 0, 0, 0};
      arc.Radius = Params.ReadU32();
      arc.StartAngle = ReadFloat(Params);
      arc.SweepAngle = ReadFloat(Params);
      FOut.Add(arc);
      return true;
    }
    default:
      return false;
  }
}
