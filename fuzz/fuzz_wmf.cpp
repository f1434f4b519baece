// Feeds arbitrary bytes to the WMF reader and plays what it accepts (see MetafileFuzz.h).
#include "MetafileFuzz.h"
#include "imaging/WmfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  return DecodeAndPlay(DecodeWmf, Data, Size);
}
