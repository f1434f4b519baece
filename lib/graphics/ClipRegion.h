#pragma once
// A clip region as disjoint rectangles in surface coordinates: what the metafile player's
// clipping records build (intersections with and exclusions of rectangles, and regions made
// of rectangles). Files hold a handful of these, so a list is plenty.
#include <span>
#include <vector>

#include "objects/Rect.h"

class TClipRegion {
 public:
  TClipRegion() = default;
  explicit TClipRegion(const TRect& R) { Set(R); }

  void Set(const TRect& R);
  void Intersect(const TRect& R);
  void Exclude(const TRect& R);
  void Unite(const TRect& R);
  void Intersect(const TClipRegion& Other);

  std::span<const TRect> Rects() const { return FRects; }
  bool IsEmpty() const { return FRects.empty(); }
  TRect Bounds() const;
  bool Contains(int X, int Y) const;

 private:
  std::vector<TRect> FRects;  // disjoint, none empty
};
