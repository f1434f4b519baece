#include "system/AppendFile.h"

#include <windows.h>

#include <cstring>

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

// Readers may open the file while it is written (a recording can be looked at as it grows).
// The pages of a mapped view belong to the system's cache of the file, which writes them out
// after the process is gone too.
TAppendFile::TAppendFile(const std::string& FileName) {
  HANDLE handle =
      CreateFileW(WidePath(FileName).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FError = SystemMessage(GetLastError());
    return;
  }
  FHandle = reinterpret_cast<intptr_t>(handle);
  FMapped = GetFileType(handle) == FILE_TYPE_DISK;
}

TAppendFile::~TAppendFile() {
  if (FHandle == -1) return;
  HANDLE handle = HandleOf(FHandle);
  if (FView) UnmapViewOfFile(FView);
  if (FMapping) CloseHandle(reinterpret_cast<HANDLE>(FMapping));
  if (FMapped) {
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(FSize);
    if (SetFilePointerEx(handle, end, nullptr, FILE_BEGIN)) SetEndOfFile(handle);
  }
  CloseHandle(handle);
}

void TAppendFile::EmptyForWritingThrough() {
  LARGE_INTEGER start{};
  if (SetFilePointerEx(HandleOf(FHandle), start, nullptr, FILE_BEGIN))
    SetEndOfFile(HandleOf(FHandle));
}

// A mapping object as long as the file up to the end of the next view extends the file to
// that length, its clusters taken at once (a full disk refuses it here); the view is then
// mapped at its place, a multiple of the system's 64 KiB granularity.
bool TAppendFile::MapNextView() {
  if (FView) {
    UnmapViewOfFile(FView);
    FView = nullptr;
    FViewStart += ViewBytes;
  }
  if (FMapping) {
    CloseHandle(reinterpret_cast<HANDLE>(FMapping));
    FMapping = 0;
  }
  const uint64_t end = FViewStart + ViewBytes;
  HANDLE mapping = CreateFileMappingW(HandleOf(FHandle), nullptr, PAGE_READWRITE, DWORD(end >> 32),
                                      DWORD(end), nullptr);
  if (!mapping) return false;
  void* view =
      MapViewOfFile(mapping, FILE_MAP_WRITE, DWORD(FViewStart >> 32), DWORD(FViewStart), ViewBytes);
  if (!view) {
    CloseHandle(mapping);
    return false;
  }
  std::memset(view, '\n', ViewBytes);
  FMapping = reinterpret_cast<intptr_t>(mapping);
  FView = static_cast<char*>(view);
  return true;
}

bool TAppendFile::WriteThrough(const char* Bytes, size_t Count) {
  while (Count > 0) {
    // One call writes at most what a DWORD counts; the rest goes in the next.
    const DWORD ask = Count > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(Count);
    DWORD written = 0;
    if (!WriteFile(HandleOf(FHandle), Bytes, ask, &written, nullptr) || written == 0) return false;
    Bytes += written;
    Count -= written;
    FSize += written;
  }
  return true;
}
