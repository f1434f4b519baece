#pragma once
// Checks that guard memory: kept in every build, release builds included, because what they
// stop is a write or read outside a buffer. A failed check is a fault of the library, not of
// its input; it says where and stops the program before the memory is touched.
#include <cstdio>
#include <cstdlib>

namespace Tessera {
[[noreturn]] inline void VerifyFailed(const char* Condition, const char* File, int Line) {
  std::fprintf(stderr, "tessera: internal check failed: %s (%s:%d)\n", Condition, File, Line);
  std::abort();
}
}  // namespace Tessera

#define TESSERA_VERIFY(Condition) \
  ((Condition) ? void(0) : ::Tessera::VerifyFailed(#Condition, __FILE__, __LINE__))
