// Feeds arbitrary bytes to the icon reader: every input must decode or fail with one of the
// library's exceptions, never crash, hang or read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/IcoReader.h"
#include "objects/Exception.h"

static bool IsConsistent(const TIconImage& Image) {
  return !Image.Pixels.IsEmpty() && Image.Width == Image.Pixels.Width() &&
         Image.Height == Image.Pixels.Height();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::span<const uint8_t> bytes(Data, Size);
  std::vector<TIconImage> images;
  try {
    images = DecodeIconFile(bytes);
  } catch (const Exception&) {
    return 0;
  }
  if (images.empty()) __builtin_trap();  // a file without images is refused
  for (const TIconImage& image : images)
    if (!IsConsistent(image)) __builtin_trap();
  // A file that decodes whole must also give one chosen image, of a size it holds.
  TSurface chosen = DecodeIcon(bytes, Size > 0 ? Data[0] : 32);
  bool found = false;
  for (const TIconImage& image : images)
    found = found || (image.Width == chosen.Width() && image.Height == chosen.Height());
  if (!found) __builtin_trap();
  return 0;
}
