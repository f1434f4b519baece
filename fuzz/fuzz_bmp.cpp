// Feeds arbitrary bytes to the bitmap reader: every input must decode or fail with one of
// the library's exceptions, never crash, hang or read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/BmpReader.h"
#include "objects/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::span<const uint8_t> bytes(Data, Size);
  try {
    TSurface surface = DecodeBmp(bytes);
    if (!surface.IsEmpty() && (surface.At(surface.Width() - 1, surface.Height() - 1) >> 24) != 0xFF)
      __builtin_trap();  // the reader promises opaque pixels
  } catch (const Exception&) {
  }
  // The same bytes as a bare DIB, as an icon reader passes them, with the icon options.
  try {
    TDibOptions options;
    options.HeightIncludesMask = Size % 2;
    options.KeepAlpha = true;
    DecodeDib(bytes, options);
  } catch (const Exception&) {
  }
  return 0;
}
