#include "system/AppendFile.h"

#include <windows.h>

#include "WidePath.h"

namespace {

HANDLE HandleOf(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

std::string SystemMessage(DWORD Code) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                Code, 0, text, sizeof text, nullptr);
  while (length > 0 &&
         (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
    --length;
  return length ? std::string(text, length) : "error " + std::to_string(Code);
}

}  // namespace

// Readers may open the file while it is written (a recording can be looked at as it grows);
// WriteFile hands the bytes to the system's cache, which writes them out after the process
// is gone too.
TAppendFile::TAppendFile(const std::string& FileName) {
  HANDLE handle = CreateFileW(WidePath(FileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FError = SystemMessage(GetLastError());
    return;
  }
  FHandle = reinterpret_cast<intptr_t>(handle);
}

TAppendFile::~TAppendFile() {
  if (FHandle != -1) CloseHandle(HandleOf(FHandle));
}

bool TAppendFile::Append(const void* Bytes, size_t Count) {
  if (FHandle == -1) return false;
  const char* next = static_cast<const char*>(Bytes);
  while (Count > 0) {
    // One call writes at most what a DWORD counts; the rest goes in the next.
    const DWORD ask = Count > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(Count);
    DWORD written = 0;
    if (!WriteFile(HandleOf(FHandle), next, ask, &written, nullptr) || written == 0) return false;
    next += written;
    Count -= written;
  }
  return true;
}
