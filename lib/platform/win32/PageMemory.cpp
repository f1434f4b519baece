#include "system/PageMemory.h"

#include <windows.h>

void* MapPages(size_t Bytes) {
  return VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// A release names the whole reservation: the size must be zero.
void UnmapPages(void* Pages, size_t) { VirtualFree(Pages, 0, MEM_RELEASE); }

// Windows gives large pages only to a process holding the right to lock memory, and only
// for memory asked for as such; the heap's blocks stay in ordinary pages.
void AdviseLargePages(void*, size_t) {}
