#pragma once
// Double clicks on a caption the window manager moves. The manager takes each press there,
// so SDL never counts them; the backend pairs them itself, with SDL's own limits, and hands
// the second press of a pair to the library as a double click.
#include "objects/Rect.h"
#include "platform/Platform.h"

class TCaptionClicks {
 public:
  // The longest time between the two presses and the farthest the second may lie from the
  // first; the backend gives SDL the same for the clicks it counts.
  static constexpr unsigned long DoubleClickMilliseconds = 500;
  static constexpr int DoubleClickRadius = 2;

  // A press of the left button on Window's caption at screen point At, at the X server's
  // Time in milliseconds. True when it is the second press of a double click; the press
  // after that starts a new pair.
  bool Press(TNativeWindow Window, TPoint At, unsigned long Time);
  // A press anywhere else: the next one on a caption is a first press.
  void Forget() { FPending = false; }

 private:
  bool FPending = false;
  TNativeWindow FWindow = 0;
  TPoint FAt;
  unsigned long FTime = 0;
};
