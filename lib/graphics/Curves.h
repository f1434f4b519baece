#pragma once
// Curves as straight segments: cubic Béziers flattened to within a fraction of a pixel, and
// elliptic arcs as Béziers, in whatever coordinates the caller works in (the metafile player
// uses pixels, so the flattening fits what is seen).
#include <vector>

#include "graphics/Geometry.h"

namespace Curves {

// Appends the points of the Bézier P0 P1 P2 P3 after P0, ending with P3, close enough that no
// point of the curve lies more than 0.3 units from the segments. At most 256 segments.
void FlattenBezier(TPointF P0, TPointF P1, TPointF P2, TPointF P3, std::vector<TPointF>& Out);

// An ellipse as the affine image of the unit circle: E(t) = Center + U cos t + V sin t.
struct TEllipse {
  TPointF Center;
  TPointF U;
  TPointF V;
  TPointF At(double T) const;
  // The parameter t of the ray from the centre through P.
  double ParameterOf(TPointF P) const;
};

// Appends Béziers (three points each, the start point left out) along E from parameter From
// to To, in quarter turns or less.
void AppendArc(const TEllipse& E, double From, double To, std::vector<TPointF>& Out);

}  // namespace Curves
