#include "system/PageMemory.h"

#include <windows.h>

void* MapPages(size_t Bytes) {
  return VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// A release names the whole reservation: the size must be zero.
void UnmapPages(void* Pages, size_t) { VirtualFree(Pages, 0, MEM_RELEASE); }
