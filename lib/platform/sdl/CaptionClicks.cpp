#include "platform/sdl/CaptionClicks.h"

#include <cstdlib>

bool TCaptionClicks::Press(TNativeWindow Window, TPoint At, unsigned long Time) {
  // The server's clock is 32 bits of milliseconds and wraps; the difference still holds.
  unsigned long elapsed = (Time - FTime) & 0xFFFFFFFFul;
  bool second = FPending && Window == FWindow && elapsed <= DoubleClickMilliseconds &&
                std::abs(At.X - FAt.X) <= DoubleClickRadius &&
                std::abs(At.Y - FAt.Y) <= DoubleClickRadius;
  FPending = !second;
  FWindow = Window;
  FAt = At;
  FTime = Time;
  return second;
}
