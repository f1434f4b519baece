#include "system/StandardOutput.h"

// POSIX streams never translate line ends.
void WriteStandardOutputAsBytes() {}
