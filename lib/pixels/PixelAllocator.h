#pragma once
// The memory beneath a surface's pixels, handed out uninitialised. Two kinds: the C library's
// heap, for decoded pictures and scratch surfaces, where a picture made and freed again and
// again reuses the same pages; and, for windows' retained pictures (hundreds of kilobytes
// each), a mapping of its own from the system, unmapped when freed, so that closing a window
// gives its memory back at once instead of leaving it in the heap. A third kind is lent: pixels
// that someone else owns (a window system's buffer), which the buffer never frees.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "system/PageMemory.h"

enum class TPixelMemory { Heap, Mapped, Lent };

class TPixelBuffer {
 public:
  // Mapped memory below this size comes from the heap too: a mapping costs a system call.
  static constexpr size_t MappedFromBytes = 64 * 1024;
  // Heap memory from this size is fresh from the system at every allocation (the C library
  // maps blocks this large of their own), so each of its pages is a fault when first written.
  static constexpr size_t LargePagesFromBytes = 32 * 1024 * 1024;

  TPixelBuffer() = default;
  // Zero asks for zeroed memory: mapped memory is zeroed by the system, heap memory cleared.
  // Memory of its own is never lent: asked for lent memory, it comes from the heap.
  TPixelBuffer(size_t Count, TPixelMemory Memory, bool Zero = false)
      : FMemory(Memory == TPixelMemory::Lent ? TPixelMemory::Heap : Memory) {
    if (Count == 0) return;
    if (Count > size_t(-1) / sizeof(uint32_t)) throw std::bad_alloc();
    FBytes = Count * sizeof(uint32_t);
    FMapped = Memory == TPixelMemory::Mapped && FBytes >= MappedFromBytes;
    void* memory = FMapped ? MapPages(FBytes)
                           : (Zero ? std::calloc(Count, sizeof(uint32_t)) : std::malloc(FBytes));
    if (!memory) throw std::bad_alloc();
    if (!FMapped && FBytes >= LargePagesFromBytes) AdviseLargePages(memory, FBytes);
    FData = static_cast<uint32_t*>(memory);
  }
  // Count pixels at Data, owned by someone else; they must outlive the buffer.
  static TPixelBuffer Lend(uint32_t* Data, size_t Count) {
    TPixelBuffer buffer;
    buffer.FData = Data;
    buffer.FBytes = Count * sizeof(uint32_t);
    buffer.FMemory = TPixelMemory::Lent;
    return buffer;
  }
  TPixelBuffer(TPixelBuffer&& Other) noexcept { Swap(Other); }
  TPixelBuffer& operator=(TPixelBuffer&& Other) noexcept {
    TPixelBuffer taken(std::move(Other));
    Swap(taken);
    return *this;
  }
  TPixelBuffer(const TPixelBuffer&) = delete;
  TPixelBuffer& operator=(const TPixelBuffer&) = delete;
  ~TPixelBuffer() {
    if (FMapped)
      UnmapPages(FData, FBytes);
    else if (FMemory != TPixelMemory::Lent)
      std::free(FData);
  }

  uint32_t* Data() const { return FData; }
  TPixelMemory Memory() const { return FMemory; }
  // How many pixels the memory holds.
  size_t Capacity() const { return FBytes / sizeof(uint32_t); }

 private:
  void Swap(TPixelBuffer& Other) noexcept {
    std::swap(FData, Other.FData);
    std::swap(FBytes, Other.FBytes);
    std::swap(FMapped, Other.FMapped);
    std::swap(FMemory, Other.FMemory);
  }

  uint32_t* FData = nullptr;
  size_t FBytes = 0;
  bool FMapped = false;
  TPixelMemory FMemory = TPixelMemory::Heap;
};
