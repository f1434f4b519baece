// The records that draw shapes by their bounding box: rectangles, rounded rectangles,
// ellipses, arcs, chords and pies.
#include <algorithm>
#include <cmath>

#include "graphics/Curves.h"
#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/Raster.h"

using namespace Meta;

// Rectangle and Ellipse through the rasteriser's own shapes where their rules apply: no path,
// no rotation, a solid or inside-frame pen (or none) and a solid brush (or none).
bool TMetafilePlayer::RasterShape(const TMetaRect& Box, bool IsEllipse) {
  const TState& s = *FState;
  const uint32_t style = s.Pen->Style & Gdi::PsStyleMask;
  const int width = PenWidthPixels();
  const bool plainPen = !PenVisible() || style == 0 || style == Gdi::PsInsideFrame || width > 1;
  const bool plainJoin =
      !s.Pen->Extended || width <= 1 || (s.Pen->Style & Gdi::PsJoinMask) == Gdi::PsJoinMiter;
  Raster::TPaint paint;
  const bool brush = BrushPaint(paint);
  if (FInPath || !FToDevice.KeepsAxes() || !plainPen || !plainJoin || (brush && paint.Tile))
    return false;
  Raster::TShapeStyle shape;
  shape.PenWidth = width;
  shape.PenVisible = PenVisible();
  shape.InsideFrame = style == Gdi::PsInsideFrame;
  shape.Pen = MixedColor(s.Rop2, PixelOf(s.Pen->Color));
  shape.BrushVisible = brush;
  shape.Brush = paint.Color;
  const TRect r = ToDeviceRect(Box);
  TRect reach = r;
  InflateRect(&reach, width, width);
  for (const TRect& clip : ClipMeeting(reach)) {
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
