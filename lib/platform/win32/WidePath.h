#pragma once
// The library's UTF-8 paths as the system's UTF-16 ones, and back.
#include <string>

std::wstring WidePath(const std::string& Path);
std::string Utf8Path(const std::wstring& Path);
