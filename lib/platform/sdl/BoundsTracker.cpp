/*
 * Tracks position and size separately, each with its own queue of expected confirmations. Request
 * queues what changed and moves the tracked bounds at once; the Accept methods match reports
 * against the queue first and the bounds second.
 */
#include "platform/sdl/BoundsTracker.h"

#include <algorithm>

void TBoundsTracker::Expect(std::deque<TPoint>& Pending, TPoint Value) {
  // Only a repeat of the newest is skipped: A, B, A stays three entries.
  if (!Pending.empty() && Pending.back() == Value) return;
  Pending.push_back(Value);
  if (Pending.size() > MaxPending) Pending.pop_front();
}

// A confirmation also retires every older request: the window system answers in order,
// so those were overtaken.
bool TBoundsTracker::Retire(std::deque<TPoint>& Pending, TPoint Value) {
  auto found = std::find(Pending.begin(), Pending.end(), Value);
  if (found == Pending.end()) return false;
  // With 10, 20, 30 pending, a report of 20 leaves only 30.
  Pending.erase(Pending.begin(), found + 1);
  return true;
}

void TBoundsTracker::Request(const TRect& Bounds) {
  if (Bounds.Left != FBounds.Left || Bounds.Top != FBounds.Top)
    Expect(FPendingMoves, TPoint{Bounds.Left, Bounds.Top});
  if (Bounds.Width() != FBounds.Width() || Bounds.Height() != FBounds.Height())
    Expect(FPendingSizes, TPoint{Bounds.Width(), Bounds.Height()});
  FBounds = Bounds;
}

bool TBoundsTracker::AcceptMove(TPoint TopLeft) {
  // Must come first: a late confirmation of an older request differs from FBounds and would pass
  // for a user's move.
  if (Retire(FPendingMoves, TopLeft)) return false;
  if (TopLeft.X == FBounds.Left && TopLeft.Y == FBounds.Top) return false;
  FBounds = ::Bounds(TopLeft.X, TopLeft.Y, FBounds.Width(), FBounds.Height());
  FPendingMoves.clear();
  return true;
}

bool TBoundsTracker::AcceptSize(int Width, int Height) {
  if (Retire(FPendingSizes, TPoint{Width, Height})) return false;
  if (Width == FBounds.Width() && Height == FBounds.Height()) return false;
  FBounds = ::Bounds(FBounds.Left, FBounds.Top, Width, Height);
  FPendingSizes.clear();
  return true;
}
