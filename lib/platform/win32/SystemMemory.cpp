#include "system/SystemMemory.h"

#include <malloc.h>

// The C runtime's heap keeps freed blocks; _heapmin decommits what it can of them.
void ReturnFreedMemory() { _heapmin(); }
