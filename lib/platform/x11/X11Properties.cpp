/*
 * Copies a window property out of Xlib's buffer into a vector, so callers have nothing to free.
 */
#include "platform/x11/X11Properties.h"

#include <X11/Xlib.h>

std::vector<unsigned long> ReadProperty32(Display* Connection, unsigned long Of,
                                          unsigned long Property, unsigned long Type, long Most) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(Connection, Of, Property, 0, Most, False, Type, &type, &format, &count,
                         &after, &data) == Success &&
      type == Type && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  // Xlib can hand back a buffer even when the type differs and no items came, so the free stands
  // outside the branch.
  if (data) XFree(data);
  return items;
}
