#pragma once
// How far the memory of this test process rose, at its highest, above where it stood when the
// object was made. On Linux the kernel's peak resident size is reset to the present one first,
// so that the growth is this object's own; where it cannot be reset (Windows, a /proc that
// refuses) the growth is that of the process's lifetime peak, which an earlier, higher peak
// can hide: a check of it may pass where it should fail, never the other way round.
#include <cstddef>

class TPeakMemory {
 public:
  TPeakMemory();
  size_t GrowthBytes() const;

 private:
  bool FReset = false;  // the peak was set back to the present
  size_t FStart = 0;    // the resident size then, or else the lifetime peak
};
