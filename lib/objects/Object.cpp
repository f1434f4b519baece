/*
 * Supplies the parentless metadata that ends the ancestor walks, and zero-filled object storage
 * from calloc, released with free.
 */
#include "objects/Object.h"

#include <cstdlib>
#include <new>

const TClass& TObject::StaticClass() {
  static const TClass info("TObject", nullptr);
  return info;
}

void* TObject::operator new(size_t Size) {
  void* memory = std::calloc(1, Size ? Size : 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void TObject::operator delete(void* Memory) noexcept { std::free(Memory); }
