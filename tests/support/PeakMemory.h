#pragma once
// How far the resident memory of this process rose above where it stood when the object was
// made, at its highest: the kernel's peak is reset to the present on construction (Linux).
#include <cstddef>

class TPeakMemory {
 public:
  TPeakMemory();
  // False when the kernel lets the peak neither be reset nor read.
  bool Available() const { return FStart != 0; }
  size_t GrowthBytes() const;

 private:
  size_t FStart = 0;
};
