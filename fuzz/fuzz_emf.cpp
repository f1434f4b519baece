// Feeds arbitrary bytes to the EMF reader and plays what it accepts (see MetafileFuzz.h).
#include "MetafileFuzz.h"
#include "imaging/EmfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  return DecodeAndPlay(DecodeEmf, Data, Size);
}
