#include "system/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

void* MapPages(size_t Bytes) {
  void* pages = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void UnmapPages(void* Pages, size_t Bytes) { munmap(Pages, Bytes); }

void AdviseLargePages(void* Memory, size_t Bytes) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages inside the block: advice must start on a page boundary, and a
  // large page that reached past the block would take in memory the heap gives to others.
  constexpr uintptr_t Large = uintptr_t(2) << 20;
  const uintptr_t first = (uintptr_t(Memory) + Large - 1) & ~(Large - 1);
  const uintptr_t end = (uintptr_t(Memory) + Bytes) & ~(Large - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)Memory;
  (void)Bytes;
#endif
}
