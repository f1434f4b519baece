// Feeds arbitrary bytes to the bitmap reader: every input must decode or fail with one of
// the library's exceptions, never crash, hang or read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/BmpHeader.h"
#include "imaging/BmpReader.h"
#include "objects/Exception.h"

// Pictures of more than 4 million pixels are skipped. The size limit is checked before the
// reader allocates (the unit tests hold it to that), and decoding a huge run-length picture
// only fills up to 1 GiB with one colour: it slows the search without reaching new code.
static bool IsHuge(std::span<const uint8_t> Dib) {
  try {
    TDibHeader header = ReadDibHeader(Dib);
    return uint64_t(header.Width) * uint64_t(header.Height) > (uint64_t(1) << 22);
  } catch (const Exception&) {
    return false;
  }
}

static void DecodeFile(std::span<const uint8_t> Bytes) {
  if (Bytes.size() > 14 && IsHuge(Bytes.subspan(14))) return;
  try {
    TSurface surface = DecodeBmp(Bytes);
    if (!surface.IsEmpty() && (surface.At(surface.Width() - 1, surface.Height() - 1) >> 24) != 0xFF)
      __builtin_trap();  // the reader promises opaque pixels
  } catch (const Exception&) {
  }
}

// The same bytes as a bare DIB, the way an icon reader passes them.
static void DecodeBare(std::span<const uint8_t> Bytes) {
  if (IsHuge(Bytes)) return;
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
