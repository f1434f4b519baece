/*
 * Keeps a clip area as a list of disjoint, non-empty rectangles and rebuilds that list for each
 * operation. Exclude and Unite both rest on AddDifference, which splits a rectangle around a hole;
 * the intersections cut piece by piece. Results gather in a separate vector, so the list being
 * read stays unchanged until the loop ends.
 */
#include "graphics/ClipRegion.h"

#include <algorithm>

namespace {

// The parts of R outside Hole: up to four rectangles, the bands above and below the hole and
// the pieces left and right of it.
void AddDifference(const TRect& R, const TRect& Hole, std::vector<TRect>& Out) {
  const TRect cut = Intersect(R, Hole);
  if (cut.IsEmpty()) {
    Out.push_back(R);
    return;
  }
  auto add = [&](TRect Piece) {
    if (!Piece.IsEmpty()) Out.push_back(Piece);
  };
  // The bands take the full width and the side pieces only the cut's height, so none overlap. R
  // (0,0,10,10) with cut (2,3,5,6) gives (0,0,10,3), (0,6,10,10), (0,3,2,6) and (5,3,10,6).
  add(TRect{R.Left, R.Top, R.Right, cut.Top});
  add(TRect{R.Left, cut.Bottom, R.Right, R.Bottom});
  add(TRect{R.Left, cut.Top, cut.Left, cut.Bottom});
  add(TRect{cut.Right, cut.Top, R.Right, cut.Bottom});
}

}  // namespace

void TClipRegion::Set(const TRect& R) {
  FRects.clear();
  if (!R.IsEmpty()) FRects.push_back(R);
}

void TClipRegion::Intersect(const TRect& R) {
  std::vector<TRect> kept;
  for (const TRect& piece : FRects) {
    // The :: is needed because the member functions named Intersect hide the free one.
    const TRect cut = ::Intersect(piece, R);
    if (!cut.IsEmpty()) kept.push_back(cut);
  }
  FRects = std::move(kept);
}

void TClipRegion::Intersect(const TClipRegion& Other) {
  std::vector<TRect> kept;
  for (const TRect& piece : FRects) {
    for (const TRect& other : Other.FRects) {
      const TRect cut = ::Intersect(piece, other);
      if (!cut.IsEmpty()) kept.push_back(cut);
    }
  }
  FRects = std::move(kept);
}

void TClipRegion::Exclude(const TRect& R) {
  if (R.IsEmpty()) return;
  std::vector<TRect> kept;
  for (const TRect& piece : FRects) AddDifference(piece, R, kept);
  FRects = std::move(kept);
}

void TClipRegion::Unite(const TRect& R) {
  if (R.IsEmpty()) return;
  // What R adds is R less every piece already there; the pieces stay disjoint.
  std::vector<TRect> added{R};
  // Each pass removes one existing piece from what is left of R; if R is already covered, nothing
  // remains to insert.
  for (const TRect& piece : FRects) {
    std::vector<TRect> next;
    for (const TRect& part : added) AddDifference(part, piece, next);
    added = std::move(next);
  }
  FRects.insert(FRects.end(), added.begin(), added.end());
}

TRect TClipRegion::Bounds() const {
  if (FRects.empty()) return TRect{};
  TRect bounds = FRects.front();
  for (const TRect& piece : FRects) {
    bounds.Left = std::min(bounds.Left, piece.Left);
    bounds.Top = std::min(bounds.Top, piece.Top);
    bounds.Right = std::max(bounds.Right, piece.Right);
    bounds.Bottom = std::max(bounds.Bottom, piece.Bottom);
  }
  return bounds;
}

bool TClipRegion::Contains(int X, int Y) const {
  return std::any_of(FRects.begin(), FRects.end(), [&](const TRect& R) {
    // Right and bottom edges are outside, so adjoining pieces never both claim a point.
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
  });
}
