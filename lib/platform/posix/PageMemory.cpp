#include "system/PageMemory.h"

#include <sys/mman.h>

void* MapPages(size_t Bytes) {
  void* pages = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void UnmapPages(void* Pages, size_t Bytes) { munmap(Pages, Bytes); }
