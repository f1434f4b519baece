/*
 * Keeps one process-wide listener pointer, null until set; it is stored, not owned.
 */
#include "imaging/ReadNotice.h"

namespace {
IReadListener*& Current() {
  static IReadListener* listener = nullptr;
  return listener;
}
}  // namespace

void SetReadListener(IReadListener* Listener) { Current() = Listener; }
IReadListener* ReadListener() { return Current(); }
