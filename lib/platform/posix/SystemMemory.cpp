/*
 * Asks the C library to give free heap memory back to the system, with no spare kept at the heap's
 * top.
 */
#include "system/SystemMemory.h"

#include <malloc.h>

void ReturnFreedMemory() { malloc_trim(0); }
