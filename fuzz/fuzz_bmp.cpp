// Feeds arbitrary bytes to the bitmap reader: every input must decode or fail with one of
// the library's exceptions, never crash, hang or read outside the buffer. Pictures of every
// legal size are decoded: uncompressed rows must all be in the input, and a run-length
// picture is allocated only once its stream checks out, its untouched pages costing nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/BmpReader.h"
#include "objects/Exception.h"

// Above this many pixels only the corners are checked, so that a huge run-length picture
// is not read through, page by page, on every input.
static constexpr uint64_t MaxCheckedPixels = uint64_t(1) << 22;

// A bitmap file's pixels are opaque, except the 0x00000000 of pixels no run set.
static bool IsAllowed(TPixel Pixel, bool HasTransparentPixels) {
  return (Pixel >> 24) == 0xFF || (HasTransparentPixels && Pixel == 0);
}

static void CheckPixels(const TBmpImage& Image) {
  const TSurface& pixels = Image.Pixels;
  if (pixels.IsEmpty()) return;
  const uint64_t count = uint64_t(pixels.Width()) * uint64_t(pixels.Height());
  if (count > MaxCheckedPixels) {
    if (!IsAllowed(pixels.At(0, 0), Image.HasTransparentPixels) ||
        !IsAllowed(pixels.At(pixels.Width() - 1, pixels.Height() - 1), Image.HasTransparentPixels))
      __builtin_trap();
    return;
  }
  bool anyTransparent = false;
  for (uint64_t i = 0; i < count; ++i) {
    const TPixel pixel = pixels.Data()[i];
    if (!IsAllowed(pixel, Image.HasTransparentPixels)) __builtin_trap();
    anyTransparent |= pixel == 0;
  }
  if (anyTransparent != Image.HasTransparentPixels) __builtin_trap();  // the flag tells the truth
}

static void DecodeFile(std::span<const uint8_t> Bytes) {
  try {
    CheckPixels(DecodeBmp(Bytes));
  } catch (const Exception&) {
  }
}

// The same bytes as a bare DIB, the way an icon reader passes them.
static void DecodeBare(std::span<const uint8_t> Bytes) {
  try {
    TDibOptions options;
    options.HeightIncludesMask = Bytes.size() % 2;
    options.KeepAlpha = true;
    DecodeDib(Bytes, options);
  } catch (const Exception&) {
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::span<const uint8_t> bytes(Data, Size);
  DecodeFile(bytes);
  DecodeBare(bytes);
  return 0;
}
