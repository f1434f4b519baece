#pragma once
// Reading picture files from disk: whole, read-only, other readers allowed and writers kept
// out (system/ReadOnlyFile.h), closed again before anything is decoded.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The allocator of file buffers: std::allocator's memory, but a byte made without a value is
// left as allocated, so sizing a buffer for read() does not first write it with zeros.
template <class T>
struct TUninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUninitializedAllocator<U>;
  };
  TUninitializedAllocator() = default;
  template <class U>
  TUninitializedAllocator(const TUninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* Pointer) noexcept {
    ::new (static_cast<void*>(Pointer)) U;
  }
  template <class U, class... TArgs>
  void construct(U* Pointer, TArgs&&... Args) {
    ::new (static_cast<void*>(Pointer)) U(std::forward<TArgs>(Args)...);
  }
};

using TFileBytes = std::vector<uint8_t, TUninitializedAllocator<uint8_t>>;

// True for an existing regular file; false for a directory, an empty name, or anything that
// cannot be looked up. Never throws.
bool FileExists(const std::string& FileName);

// The largest file ReadFileBytes reads: 1.5 GiB.
inline constexpr uint64_t MaxFileBytes = uint64_t(3) << 29;

// The whole content of a regular file. Throws EFOpenError ("Cannot open file NAME") when the
// file cannot be opened, is not a regular file, or is locked by a writer; EReadError when it
// is larger than MaxFileBytes or reading fails.
TFileBytes ReadFileBytes(const std::string& FileName);
