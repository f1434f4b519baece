// Feeds arbitrary bytes to the EMF reader and plays what it accepts at the screen's size, where
// a file that costs too much time or memory is a finding (see MetafileFuzz.h).
#include "MetafileFuzz.h"
#include "imaging/EmfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  return DecodeAndPlayOnScreen(DecodeEmf, Data, Size);
}
