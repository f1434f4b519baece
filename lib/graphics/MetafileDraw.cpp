// The records that draw lines, polygons, shapes, pixels and paths.
#include <algorithm>
#include <cmath>

#include "graphics/Curves.h"
#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/Raster.h"

using namespace Meta;

namespace {

// A stroked curve is drawn in pieces of about this many points, so that one record of many
// curves needs no unbounded buffer; only a wide pen's joins at the seams can tell.
constexpr size_t StrokeChunk = size_t(1) << 16;

TPointF ToPointF(TMetaPoint P) { return TPointF{double(P.X), double(P.Y)}; }

}  // namespace

void TMetafilePlayer::operator()(const TMoveTo& R) {
  FState->Position = ToPointF(R.Point);
  if (FInPath) FPath->MoveTo(ToDevice(R.Point));
}

void TMetafilePlayer::operator()(const TLineTo& R) {
  const TPointF from = ToDevice(FState->Position), to = ToDevice(R.Point);
  FState->Position = ToPointF(R.Point);
  if (FInPath) {
    if (!FPath->FigureOpen) FPath->MoveTo(from);
    FPath->LineTo(to);
    return;
  }
  const TPointF line[2] = {from, to};
  StrokeLine(line, false);
}

void TMetafilePlayer::operator()(const TPoly& R) {
  const std::span<const TMetaPoint> points(FRecords.Points.data() + R.FirstPoint, R.PointCount);
  const std::span<const uint32_t> counts(FRecords.Counts.data() + R.FirstCount, R.Figures);
  switch (R.Kind) {
    case TPolyKind::Polygon: {
      const uint32_t count = R.PointCount;
      return Polygons(points, std::span<const uint32_t>(&count, 1));
    }
    case TPolyKind::Polyline:
      return Polyline(points, false, false);
    case TPolyKind::PolylineTo:
      return Polyline(points, true, false);
    case TPolyKind::PolyBezier:
      return Polyline(points, false, true);
    case TPolyKind::PolyBezierTo:
      return Polyline(points, true, true);
    case TPolyKind::PolyPolygon:
      return Polygons(points, counts);
    case TPolyKind::PolyPolyline:
      return Polylines(points, counts);
  }
}

// A line through Points, or Béziers (a start and then three points per curve), starting at
// the current position for the "To" forms, which also move that position to their end.
void TMetafilePlayer::Polyline(std::span<const TMetaPoint> Points, bool FromCurrent, bool Bezier) {
  if (Points.empty()) return;
  const TPointF start = FromCurrent ? ToDevice(FState->Position) : ToDevice(Points[0]);
  const std::span<const TMetaPoint> rest = FromCurrent ? Points : Points.subspan(1);
  const size_t usable = Bezier ? rest.size() / 3 * 3 : rest.size();
  if (FromCurrent && usable > 0) FState->Position = ToPointF(rest[usable - 1]);
  if (FInPath) {
    if (!FromCurrent || !FPath->FigureOpen) FPath->MoveTo(start);
  }
  FScratch.assign(1, start);
  auto flush = [&] {
    if (FInPath) {
      for (size_t i = 1; i < FScratch.size(); ++i) FPath->LineTo(FScratch[i]);
    } else {
      StrokeLine(FScratch, false);
    }
    const TPointF last = FScratch.back();
    FScratch.assign(1, last);
  };
  for (size_t i = 0; i < usable; i += Bezier ? 3 : 1) {
    if (Bezier)
      Curves::FlattenBezier(FScratch.back(), ToDevice(rest[i]), ToDevice(rest[i + 1]),
                            ToDevice(rest[i + 2]), FScratch);
    else
      FScratch.push_back(ToDevice(rest[i]));
    if (FScratch.size() >= StrokeChunk) flush();
  }
  if (FScratch.size() > 1) flush();
}

void TMetafilePlayer::Polygons(std::span<const TMetaPoint> Points,
                               std::span<const uint32_t> Counts) {
  FScratch.clear();
  for (const TMetaPoint& p : Points) FScratch.push_back(ToDevice(p));
  size_t start = 0;
  if (FInPath) {
    for (uint32_t count : Counts) {
      if (count == 0) continue;
      FPath->MoveTo(FScratch[start]);
      for (uint32_t i = 1; i < count; ++i) FPath->LineTo(FScratch[start + i]);
      FPath->Close();
      start += count;
    }
    return;
  }
  FillFigures(FScratch, Counts);
  for (uint32_t count : Counts) {
    if (count >= 2) StrokeLine(std::span<const TPointF>(FScratch.data() + start, count), true);
    start += count;
  }
}

void TMetafilePlayer::Polylines(std::span<const TMetaPoint> Points,
                                std::span<const uint32_t> Counts) {
  size_t start = 0;
  for (uint32_t count : Counts) {
    if (count > 0) Polyline(Points.subspan(start, count), false, false);
    start += count;
  }
}

// Adds a figure to the path, or fills (when Filled) and strokes it.
void TMetafilePlayer::Figure(std::vector<TPointF>& Points, bool Closed, bool Filled) {
  if (Points.empty()) return;
  if (FInPath) {
    FPath->MoveTo(Points[0]);
    for (size_t i = 1; i < Points.size(); ++i) FPath->LineTo(Points[i]);
    if (Closed) FPath->Close();
    return;
  }
  if (Filled) {
    const uint32_t count = uint32_t(Points.size());
    FillFigures(Points, std::span<const uint32_t>(&count, 1));
  }
  StrokeLine(Points, Closed);
}

// Rectangle and Ellipse through the rasteriser's own shapes where their rules apply: no path,
// no rotation, a solid or inside-frame pen (or none) and a solid brush (or none).
bool TMetafilePlayer::RasterShape(const TMetaRect& Box, bool IsEllipse) {
  const TState& s = *FState;
  const uint32_t style = s.Pen.Style & Gdi::PsStyleMask;
  const int width = PenWidthPixels();
  const bool plainPen = !PenVisible() || style == 0 || style == Gdi::PsInsideFrame || width > 1;
  const bool plainJoin =
      !s.Pen.Extended || width <= 1 || (s.Pen.Style & Gdi::PsJoinMask) == Gdi::PsJoinMiter;
  Raster::TPaint paint;
  const bool brush = BrushPaint(paint);
  if (FInPath || !FToDevice.KeepsAxes() || !plainPen || !plainJoin || (brush && paint.Tile))
    return false;
  Raster::TShapeStyle shape;
  shape.PenWidth = width;
  shape.PenVisible = PenVisible();
  shape.InsideFrame = style == Gdi::PsInsideFrame;
  shape.Pen = MixedColor(s.Rop2, PixelOf(s.Pen.Color));
  shape.BrushVisible = brush;
  shape.Brush = paint.Color;
  const TRect r = ToDeviceRect(Box);
  for (const TRect& clip : s.Clip.Rects()) {
    if (IsEllipse)
      Raster::Ellipse(*FTarget.Surface, clip, r, shape);
    else
      Raster::Rectangle(*FTarget.Surface, clip, r, shape);
  }
  return true;
}

namespace {

// The ellipse inscribed in a logical box, in pixels. A box that keeps its axes loses its right
// column and bottom row, as the platform's figures do, so a one-pixel outline covers exactly
// the box; a rotated box is mapped as it is.
Curves::TEllipse EllipseIn(const TMetaRect& Box, const TAffine& ToDevice, const TRect& Device) {
  if (ToDevice.KeepsAxes()) {
    const double left = Device.Left, top = Device.Top;
    const double right = Device.Right - 1, bottom = Device.Bottom - 1;
    return Curves::TEllipse{TPointF{(left + right) / 2, (top + bottom) / 2},
                            TPointF{(right - left) / 2, 0}, TPointF{0, (bottom - top) / 2}};
  }
  const TPointF center{(double(Box.Left) + Box.Right) / 2, (double(Box.Top) + Box.Bottom) / 2};
  return Curves::TEllipse{ToDevice.Apply(center),
                          ToDevice.ApplyLinear(TPointF{(double(Box.Right) - Box.Left) / 2, 0}),
                          ToDevice.ApplyLinear(TPointF{0, (double(Box.Bottom) - Box.Top) / 2})};
}

// Appends the arc's Béziers, flattened, after the point at From.
void AppendFlatArc(const Curves::TEllipse& E, double From, double To, std::vector<TPointF>& Out) {
  std::vector<TPointF> controls;
  Curves::AppendArc(E, From, To, controls);
  TPointF start = E.At(From);
  for (size_t i = 0; i + 2 < controls.size(); i += 3) {
    Curves::FlattenBezier(start, controls[i], controls[i + 1], controls[i + 2], Out);
    start = controls[i + 2];
  }
}

}  // namespace

void TMetafilePlayer::Rectangle(const TMetaRect& Box) {
  if (RasterShape(Box, false)) return;
  FScratch.clear();
  if (FToDevice.KeepsAxes()) {
    const TRect r = ToDeviceRect(Box);
    if (r.IsEmpty()) return;
    const double left = r.Left, top = r.Top, right = r.Right - 1, bottom = r.Bottom - 1;
    FScratch = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  } else {
    for (TMetaPoint corner : {TMetaPoint{Box.Left, Box.Top}, TMetaPoint{Box.Right, Box.Top},
                              TMetaPoint{Box.Right, Box.Bottom}, TMetaPoint{Box.Left, Box.Bottom}})
      FScratch.push_back(ToDevice(corner));
  }
  Figure(FScratch, true, true);
}

void TMetafilePlayer::Ellipse(const TMetaRect& Box) {
  if (RasterShape(Box, true)) return;
  const TRect device = ToDeviceRect(Box);
  if (FToDevice.KeepsAxes() && device.IsEmpty()) return;
  const Curves::TEllipse e = EllipseIn(Box, FToDevice, device);
  FScratch.assign(1, e.At(0));
  AppendFlatArc(e, 0, 2 * M_PI, FScratch);
  FScratch.pop_back();  // the end is the start again
  Figure(FScratch, true, true);
}

// Straight sides between quarter ellipses of the corner's size.
void TMetafilePlayer::RoundRect(const TMetaRect& Box, TMetaPoint Corner) {
  const TRect device = ToDeviceRect(Box);
  if (FToDevice.KeepsAxes() && device.IsEmpty()) return;
  const Curves::TEllipse outer = EllipseIn(Box, FToDevice, device);
  // The corner ellipse's share of the box, on each axis.
  auto share = [](double Corner, double Side) {
    return std::min(1.0, std::fabs(Corner) / std::max(1e-9, std::fabs(Side)));
  };
  const double ru = share(Corner.X, double(Box.Right) - Box.Left);
  const double rv = share(Corner.Y, double(Box.Bottom) - Box.Top);
  // Each corner is a quarter of an ellipse with axes U * ru and V * rv, centred so that it
  // touches the two sides next to it.
  const TPointF cu = outer.U * (1 - ru), cv = outer.V * (1 - rv);
  const TPointF centers[4] = {outer.Center + cu + cv, outer.Center - cu + cv,
                              outer.Center - cu - cv, outer.Center + cu - cv};
  FScratch.clear();
  for (int quarter = 0; quarter < 4; ++quarter) {
    const Curves::TEllipse corner{centers[quarter], outer.U * ru, outer.V * rv};
    const double from = quarter * M_PI / 2;
    FScratch.push_back(corner.At(from));
    AppendFlatArc(corner, from, from + M_PI / 2, FScratch);
  }
  Figure(FScratch, true, true);
}

void TMetafilePlayer::Arc(const TShape& Shape) {
  const TRect device = ToDeviceRect(Shape.Box);
  const Curves::TEllipse e = EllipseIn(Shape.Box, FToDevice, device);
  double from = e.ParameterOf(ToDevice(Shape.Start));
  double to = e.ParameterOf(ToDevice(Shape.End));
  // Counter-clockwise as seen on the surface, whose y axis points down, runs against t when
  // the ellipse's axes keep their orientation.
  const bool counterClockwise = FState->ArcDirection != Gdi::AdClockwise;
  const bool increasing = (Cross(e.U, e.V) > 0) != counterClockwise;
  if (increasing && to <= from) to += 2 * M_PI;
  if (!increasing && to >= from) to -= 2 * M_PI;
  FScratch.clear();
  if (Shape.Kind == TShapeKind::Pie) FScratch.push_back(e.Center);
  if (Shape.Kind == TShapeKind::ArcTo) {
    FScratch.push_back(ToDevice(FState->Position));
    FState->Position = FToDevice.Inverse().Apply(e.At(to));
  }
  FScratch.push_back(e.At(from));
  AppendFlatArc(e, from, to, FScratch);
  const bool closed = Shape.Kind == TShapeKind::Pie || Shape.Kind == TShapeKind::Chord;
  if (Shape.Kind == TShapeKind::ArcTo && FInPath && FPath->FigureOpen) {
    for (const TPointF& p : FScratch) FPath->LineTo(p);
    return;
  }
  Figure(FScratch, closed, closed);
}

void TMetafilePlayer::operator()(const TShape& R) {
  switch (R.Kind) {
    case TShapeKind::Rectangle:
      return Rectangle(R.Box);
    case TShapeKind::RoundRect:
      return RoundRect(R.Box, R.Start);
    case TShapeKind::Ellipse:
      return Ellipse(R.Box);
    default:
      return Arc(R);
  }
}

// A line from the current position to the arc's start, then the arc of the circle from
// StartAngle through SweepAngle degrees, counter-clockwise for positive sweeps.
void TMetafilePlayer::operator()(const TAngleArc& R) {
  const double radius = R.Radius;
  const Curves::TEllipse e{ToDevice(R.Center), FToDevice.ApplyLinear(TPointF{radius, 0}),
                           FToDevice.ApplyLinear(TPointF{0, -radius})};
  const double from = R.StartAngle * M_PI / 180;
  const double sweep = std::clamp(double(R.SweepAngle), -3600.0, 3600.0) * M_PI / 180;
  if (!std::isfinite(from) || !std::isfinite(sweep)) return;
  FScratch.assign(1, ToDevice(FState->Position));
  FScratch.push_back(e.At(from));
  AppendFlatArc(e, from, from + sweep, FScratch);
  FState->Position = TPointF{R.Center.X + radius * std::cos(from + sweep),
                             R.Center.Y - radius * std::sin(from + sweep)};
  if (FInPath && FPath->FigureOpen) {
    for (const TPointF& p : FScratch) FPath->LineTo(p);
    return;
  }
  Figure(FScratch, false, false);
}

void TMetafilePlayer::operator()(const TSetPixel& R) {
  if (FInPath) return;
  const TPointF p = ToDevice(R.Point);
  const int x = RoundedWithin(p.X), y = RoundedWithin(p.Y);
  if (FState->Clip.Contains(x, y)) FTarget.Surface->At(x, y) = PixelOf(R.Color);
}

void TMetafilePlayer::FillPath() { FillFigures(FPath->Points, FPath->Counts); }

void TMetafilePlayer::StrokePath() {
  size_t start = 0;
  for (size_t i = 0; i < FPath->Counts.size(); ++i) {
    const uint32_t count = FPath->Counts[i];
    StrokeLine(std::span<const TPointF>(FPath->Points.data() + start, count), FPath->Closed[i]);
    start += count;
  }
}

// The path's bounding box becomes the clip region: exact for the rectangles writers mostly
// clip with, the box around anything else.
void TMetafilePlayer::ClipToPath(uint32_t Mode) {
  if (FPath->Points.empty()) return;
  double left = FPath->Points[0].X, right = left, top = FPath->Points[0].Y, bottom = top;
  for (const TPointF& p : FPath->Points) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  auto edge = [](double V) { return RoundedWithin(std::ceil(V)); };
  CombineClip(TClipRegion(TRect{edge(left), edge(top), edge(right), edge(bottom)}), Mode);
}

void TMetafilePlayer::operator()(const TPathOp& R) {
  switch (R.Kind) {
    case TPathKind::Begin:
      FPath->Clear();
      FInPath = true;
      return;
    case TPathKind::End:
      FInPath = false;
      return;
    case TPathKind::CloseFigure:
      FPath->Close();
      return;
    case TPathKind::Abort:
      FPath->Clear();
      FInPath = false;
      return;
    default:
      break;
  }
  FInPath = false;
  if (R.Kind == TPathKind::Fill || R.Kind == TPathKind::StrokeAndFill) FillPath();
  if (R.Kind == TPathKind::Stroke || R.Kind == TPathKind::StrokeAndFill) StrokePath();
  if (R.Kind == TPathKind::SelectClip) ClipToPath(R.Mode);
  FPath->Clear();
}
