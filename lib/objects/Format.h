#pragma once
// printf-style formatting into a std::string, for the library's message templates.
#include <cstdarg>
#include <string>

std::string Format(const char* Template, ...) __attribute__((format(printf, 1, 2)));
