#pragma once
// What the process asks of the system about its memory.

// Hands pages the C library's heap holds free back to the system, so that memory freed by a
// closed window shows as given back rather than kept for later.
void ReturnFreedMemory();
