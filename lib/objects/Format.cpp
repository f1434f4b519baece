/*
 * Measures the text with one vsnprintf pass and writes it with a second; a formatting error gives
 * an empty string.
 */
#include "objects/Format.h"

#include <cstdio>

std::string Format(const char* Template, ...) {
  va_list args;
  va_start(args, Template);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, Template, copy);
  va_end(copy);
  std::string text(length > 0 ? length : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, Template, args);
  va_end(args);
  return text;
}
