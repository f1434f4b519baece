/*
 * Keeps the one backend in a function-local static that starts out empty; Platform() throws until
 * SetPlatform has filled it.
 */
#include "platform/Platform.h"

#include "objects/Exception.h"

namespace {
std::unique_ptr<IPlatform>& Current() {
  static std::unique_ptr<IPlatform> backend;
  return backend;
}
}  // namespace

IPlatform& Platform() {
  if (!Current()) throw EPlatformError("No display backend has been chosen");
  return *Current();
}

void SetPlatform(std::unique_ptr<IPlatform> Backend) { Current() = std::move(Backend); }

bool HasPlatform() { return Current() != nullptr; }
