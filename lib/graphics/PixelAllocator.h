#pragma once
// The allocator of surfaces' pixels. Large pictures (a window's is hundreds of kilobytes) are
// mapped from the system on their own and unmapped when freed, so closing windows gives their
// memory back at once instead of leaving it in the C library's heap; small ones use new.
#include <sys/mman.h>

#include <cstddef>
#include <new>

template <class T>
class TPixelAllocator {
 public:
  using value_type = T;
  static constexpr size_t MappedFromBytes = 64 * 1024;

  TPixelAllocator() = default;
  template <class U>
  TPixelAllocator(const TPixelAllocator<U>&) {}

  T* allocate(size_t Count) {
    if (Count > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    size_t bytes = Count * sizeof(T);
    if (bytes < MappedFromBytes) return static_cast<T*>(::operator new(bytes));
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }

  void deallocate(T* Memory, size_t Count) noexcept {
    size_t bytes = Count * sizeof(T);
    if (bytes < MappedFromBytes)
      ::operator delete(Memory);
    else
      munmap(Memory, bytes);
  }

  // A pixel made without a value is left as allocate returned it, instead of being written
  // with zero: TSurface::Zeroed relies on that to keep fresh mapped pages untouched.
  template <class U>
  void construct(U* Pointer) noexcept {
    ::new (static_cast<void*>(Pointer)) U;
  }

  template <class U>
  bool operator==(const TPixelAllocator<U>&) const {
    return true;
  }
};
