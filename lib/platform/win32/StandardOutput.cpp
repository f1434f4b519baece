/*
 * Switches stdout to binary, so "\n" is not written as "\r\n".
 */
#include "system/StandardOutput.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void WriteStandardOutputAsBytes() { _setmode(_fileno(stdout), _O_BINARY); }
