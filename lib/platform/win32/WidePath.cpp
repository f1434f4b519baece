/*
 * Converts paths between UTF-8 and UTF-16 with two system calls each: the first measures, the
 * second fills a string of that size.
 */
#include "WidePath.h"

#include <windows.h>

std::wstring WidePath(const std::string& Path) {
  // The system call fails on a length of zero, so an empty path returns early.
  if (Path.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, Path.data(), int(Path.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Path.data(), int(Path.size()), wide.data(), length);
  return wide;
}

std::string Utf8Path(const std::wstring& Path) {
  if (Path.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, Path.data(), int(Path.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Path.data(), int(Path.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}
