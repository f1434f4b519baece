#pragma once
// What the library believes a native window's bounds are, and which of the window system's
// move and size reports are news to it. Bounds the backend sets itself come back from the
// window system as confirmations, in the order they were asked for; those must not reach
// the library as if the user had moved the window. SDL itself drops a confirmation that
// matches the bounds last set, so an expectation may never be met: a real move by the
// window system settles all of them.
#include <deque>

#include "objects/Rect.h"

class TBoundsTracker {
 public:
  explicit TBoundsTracker(const TRect& Initial) : FBounds(Initial) {}

  const TRect& Bounds() const { return FBounds; }

  // The library set these bounds; their confirmations are expected.
  void Request(const TRect& Bounds);

  // True when the window system moved the window to TopLeft on its own; the tracked bounds
  // follow it. False for a confirmation of a request or a report of no change.
  bool AcceptMove(TPoint TopLeft);
  // The same for a new outer size.
  bool AcceptSize(int Width, int Height);

 private:
  // Confirmations of very old requests may never come (the window system merges them);
  // past this many, the oldest expectation is dropped.
  static constexpr size_t MaxPending = 32;

  static void Expect(std::deque<TPoint>& Pending, TPoint Value);
  static bool Retire(std::deque<TPoint>& Pending, TPoint Value);

  TRect FBounds;
  std::deque<TPoint> FPendingMoves;
  std::deque<TPoint> FPendingSizes;  // X = width, Y = height
};
