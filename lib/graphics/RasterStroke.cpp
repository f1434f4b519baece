/*
 * Turns a polyline into overlapping polygons that together cover the track of a wide pen.
 * OutlineStroke first drops repeated points, then walks the segments, adding a rectangle for each
 * and a join where another follows, and finishes an open line with a cap at both ends. All pieces
 * go through TOutline, which appends them to the caller's vectors and evens out their orientation,
 * so the geometry code may list corners either way round.
 */
#include "graphics/RasterStroke.h"

#include <algorithm>
#include <cmath>

namespace Raster {
namespace {

class TOutline {
 public:
  TOutline(std::vector<TPointF>& Points, std::vector<uint32_t>& Counts)
      : FPoints(Points), FCounts(Counts) {}

  // Adds the piece, reversed if need be so that its signed area is positive.
  void Add(std::initializer_list<TPointF> Piece) { Add(std::span<const TPointF>(Piece)); }
  void Add(std::span<const TPointF> Piece) {
    double area = 0;
    for (size_t i = 0; i < Piece.size(); ++i)
      area += Cross(Piece[i], Piece[(i + 1) % Piece.size()]);
    // A piece without area is dropped whole, points and count alike, so the two vectors stay in
    // step.
    if (area == 0) return;
    if (area > 0)
      FPoints.insert(FPoints.end(), Piece.begin(), Piece.end());
    else
      FPoints.insert(FPoints.end(), Piece.rbegin(), Piece.rend());
    FCounts.push_back(uint32_t(Piece.size()));
  }

  void Disc(TPointF Center, double Radius) {
    // Enough sides that no edge strays more than a quarter pixel inside the circle.
    const double ratio = std::clamp(1 - 0.25 / Radius, -1.0, 1.0);
    // With n sides an edge strays Radius * (1 - cos(pi / n)) from the circle, solved here for n:
    // radius 50 gives acos(0.995), about 0.1, and so 32 sides. Tiny radii, whose ratio is clamped
    // to keep acos defined, are raised to 8.
    const int sides = std::clamp(int(std::ceil(M_PI / std::acos(ratio))), 8, 256);
    FDisc.clear();
    for (int i = 0; i < sides; ++i) {
      const double t = 2 * M_PI * i / sides;
      FDisc.push_back(Center + TPointF{std::cos(t), std::sin(t)} * Radius);
    }
    Add(FDisc);
  }

 private:
  std::vector<TPointF>& FPoints;
  std::vector<uint32_t>& FCounts;
  std::vector<TPointF> FDisc;
};

TPointF Normal(TPointF Direction, double HalfWidth) {
  return TPointF{-Direction.Y, Direction.X} * HalfWidth;
}

// The join at Vertex between a segment arriving along In and one leaving along Out (unit
// directions). Its inner side lies under the segments already, so only the outer one counts.
void Join(TOutline& Outline, TPointF Vertex, TPointF In, TPointF Out, const TStrokeStyle& Style) {
  const double half = Style.Width / 2;
  const double turn = Cross(In, Out);
  if (Style.Join == TLineJoin::Round) return Outline.Disc(Vertex, half);
  // Going straight on, the two rectangles already meet without a gap. A line doubling back has no
  // turn either, so the dot product tells them apart.
  if (std::fabs(turn) < 1e-12 && Dot(In, Out) > 0) return;
  const double side = turn > 0 ? -1 : 1;
  const TPointF a = Vertex + Normal(In, half * side), b = Vertex + Normal(Out, half * side);
  if (Style.Join == TLineJoin::Miter) {
    const TPointF bisector = Normal(In, side) + Normal(Out, side);
    const double length = Length(bisector);
    const double cosine = length / 2;  // of half the angle between the two normals
    // The tip lies half / cosine from Vertex along the bisector. At (0, 0) with width 2, turning
    // from (1, 0) to (0, 1) gives a = (0, -1), b = (1, 0), a ratio of 1.41 and the tip (1, -1).
    if (length > 1e-12 && 1 / cosine <= Style.MiterLimit) {
      const TPointF tip = Vertex + bisector * (half / (cosine * length));
      return Outline.Add({Vertex, a, tip, b});
    }
  }
  Outline.Add({Vertex, a, b});
}

void Cap(TOutline& Outline, TPointF End, TPointF Outward, const TStrokeStyle& Style) {
  const double half = Style.Width / 2;
  if (Style.Cap == TLineCap::Round) return Outline.Disc(End, half);
  if (Style.Cap == TLineCap::Flat) return;
  const TPointF n = Normal(Outward, half), d = Outward * half;
  Outline.Add({End + n, End - n, End - n + d, End + n + d});
}

}  // namespace

void OutlineStroke(std::span<const TPointF> Line, bool Closed, const TStrokeStyle& Style,
                   std::vector<TPointF>& Points, std::vector<uint32_t>& Counts) {
  if (Line.empty() || !(Style.Width > 0)) return;
  // Repeated points would have no direction.
  std::vector<TPointF> line;
  line.reserve(Line.size());
  for (const TPointF& p : Line)
    if (line.empty() || Length(p - line.back()) > 1e-9) line.push_back(p);
  // A closed line ending on its first point would get a closing segment of no length, for which
  // direction divides by zero.
  if (Closed && line.size() > 1 && Length(line.front() - line.back()) <= 1e-9) line.pop_back();
  TOutline outline(Points, Counts);
  const double half = Style.Width / 2;
  if (line.size() == 1) {
    if (Style.Cap == TLineCap::Round) outline.Disc(line[0], half);
    if (Style.Cap == TLineCap::Square) {
      const TPointF c = line[0];
      outline.Add({c + TPointF{-half, -half}, c + TPointF{half, -half}, c + TPointF{half, half},
                   c + TPointF{-half, half}});
    }
    return;
  }
  const size_t segments = Closed ? line.size() : line.size() - 1;
  auto direction = [&](size_t i) {
    const TPointF d = line[(i + 1) % line.size()] - line[i];
    return d * (1 / Length(d));
  };
  for (size_t i = 0; i < segments; ++i) {
    const TPointF a = line[i], b = line[(i + 1) % line.size()];
    const TPointF n = Normal(direction(i), half);
    outline.Add({a + n, b + n, b - n, a - n});
    const bool last = i + 1 == segments;
    // The modulo joins a closed line's last segment to its first; an open line's end is left to
    // Cap.
    if (!last || Closed) Join(outline, b, direction(i), direction((i + 1) % segments), Style);
  }
  if (!Closed) {
    Cap(outline, line.front(), direction(0) * -1, Style);
    Cap(outline, line.back(), direction(segments - 1), Style);
  }
}

}  // namespace Raster
