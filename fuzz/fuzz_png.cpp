// Feeds arbitrary bytes to the PNG reader (icons carry PNG images): every input must decode
// or fail with one of the library's exceptions, never crash or read outside the buffer.
#include <cstddef>
#include <cstdint>

#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"

// Pictures of more than 4 million pixels are skipped: the reader bounds them by what the
// data can inflate to (the unit tests hold it to that), and filling such a picture slows
// the search without reaching new code.
static bool IsHuge(const uint8_t* Data, size_t Size) {
  if (Size < 24) return false;
  auto big = [Data](size_t At) {
    return uint64_t(Data[At]) << 24 | uint64_t(Data[At + 1]) << 16 | uint64_t(Data[At + 2]) << 8 |
           Data[At + 3];
  };
  return big(16) * big(20) > (uint64_t(1) << 22);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (IsHuge(Data, Size)) return 0;
  try {
    TSurface surface = DecodePng(Data, Size);
    // A decoded picture goes through the writer too.
    if (!surface.IsEmpty()) EncodePng(surface);
  } catch (const Exception&) {
  }
  return 0;
}
