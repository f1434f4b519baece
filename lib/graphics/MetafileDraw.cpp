// The records that draw lines, polygons, pixels and paths.
#include <algorithm>
#include <cmath>

#include "graphics/Curves.h"
#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"

using namespace Meta;

namespace {

// A stroked curve is drawn in pieces of about this many points, so that one record of many
// curves needs no unbounded buffer; only a wide pen's joins at the seams can tell.
constexpr size_t StrokeChunk = size_t(1) << 16;

TPointF ToPointF(TMetaPoint P) { return TPointF{double(P.X), double(P.Y)}; }

}  // namespace

void TMetafilePlayer::operator()(const TMoveTo& R) {
  // The position stays in logical units and is mapped only when a line starts from it, so it
  // follows a change of mapping in between.
  FState->Position = ToPointF(R.Point);
  if (FInPath) FPath->MoveTo(ToDevice(R.Point));
}

void TMetafilePlayer::operator()(const TLineTo& R) {
  // The start must be mapped before the next statement overwrites the position with the line's
  // end.
  const TPointF from = ToDevice(FState->Position), to = ToDevice(R.Point);
  FState->Position = ToPointF(R.Point);
  if (FInPath) {
    // With no figure open, the path does not hold the line's start yet; an open one is simply
    // continued.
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
      // A single polygon takes every point of the record as one figure and ignores the record's
      // own counts.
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
  // Read before the position moves below, or a "To" form would start at its own end.
  const TPointF start = FromCurrent ? ToDevice(FState->Position) : ToDevice(Points[0]);
  const std::span<const TMetaPoint> rest = FromCurrent ? Points : Points.subspan(1);
  // Points that do not complete a curve are dropped: 8 after the start give 8 / 3 * 3 = 6, so two
  // curves are drawn and the position ends on the sixth.
  const size_t usable = Bezier ? rest.size() / 3 * 3 : rest.size();
  if (FromCurrent && usable > 0) FState->Position = ToPointF(rest[usable - 1]);
  if (FInPath) {
    if (!FromCurrent || !FPath->FigureOpen) FPath->MoveTo(start);
  }
  // The scratch line begins with the point already reached, which lets each piece join the one
  // before it.
  FScratch.assign(1, start);
  auto flush = [&] {
    if (FInPath) {
      // The first point is skipped because the path already has it, from the MoveTo or the
      // previous piece.
      FPath->LineTo(std::span<const TPointF>(FScratch).subspan(1));
    } else {
      StrokeLine(FScratch, false);
    }
    // Copied out first, as the assign replaces the contents it comes from.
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
  // A lone start point means that nothing is left to draw, so a polyline of one point strokes
  // nothing.
  if (FScratch.size() > 1) flush();
}

// Figures lie end to end in Points, each found by adding up the counts before it, so Counts must
// not add up to more than Points holds.
void TMetafilePlayer::Polygons(std::span<const TMetaPoint> Points,
                               std::span<const uint32_t> Counts) {
  FScratch.clear();
  for (const TMetaPoint& p : Points) FScratch.push_back(ToDevice(p));
  size_t start = 0;
  if (FInPath) {
    for (uint32_t count : Counts) {
      // An empty figure has no first point to move to.
      if (count == 0) continue;
      FPath->MoveTo(FScratch[start]);
      for (uint32_t i = 1; i < count; ++i) FPath->LineTo(FScratch[start + i]);
      FPath->Close();
      start += count;
    }
    return;
  }
  // All figures go into one fill, so the fill rule sees them together: under the alternate rule, a
  // square inside a larger one leaves a hole. The outlines follow, on top of the fill.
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
    // Neither reads nor moves the current position, since each figure starts at its own first
    // point.
    if (count > 0) Polyline(Points.subspan(start, count), false, false);
    start += count;
  }
}

// Adds a figure to the path, or fills (when Filled) and strokes it.
void TMetafilePlayer::Figure(std::vector<TPointF>& Points, bool Closed, bool Filled) {
  if (Points.empty()) return;
  // Filled has no effect here: the record that later ends the path decides whether it is filled.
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

void TMetafilePlayer::operator()(const TSetPixel& R) {
  if (FInPath) return;
  const TPointF p = ToDevice(R.Point);
  const int x = RoundedWithin(p.X), y = RoundedWithin(p.Y);
  if (FState->Clip->Contains(x, y)) FTarget.Surface->At(x, y) = PixelOf(R.Color);
}

// The path's points were mapped to device units as they were added, so a later change of mapping
// does not move them.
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
  // An empty path has no box and leaves the clip as it was.
  if (FPath->Points.empty()) return;
  double left = FPath->Points[0].X, right = left, top = FPath->Points[0].Y, bottom = top;
  for (const TPointF& p : FPath->Points) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  // Pixel centres lie on whole coordinates and the right and bottom edges are exclusive, so
  // rounding up keeps the centres inside: 2.3 to 5.7 becomes 3 to 6, which is pixels 3, 4 and 5.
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
      // Only the recording stops; the points stay for the fill, stroke or clip record that
      // follows.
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
  // Painting a path also ends its recording, even when no End record came first.
  FInPath = false;
  // The fill comes before the stroke, so that the pen's inner half is not painted over.
  if (R.Kind == TPathKind::Fill || R.Kind == TPathKind::StrokeAndFill) FillPath();
  if (R.Kind == TPathKind::Stroke || R.Kind == TPathKind::StrokeAndFill) StrokePath();
  if (R.Kind == TPathKind::SelectClip) ClipToPath(R.Mode);
  // A path serves one operation; a second fill or stroke needs a new one.
  FPath->Clear();
}
