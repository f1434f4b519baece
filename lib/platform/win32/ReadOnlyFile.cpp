#include "system/ReadOnlyFile.h"

#include <windows.h>

#include "WidePath.h"

namespace {

HANDLE HandleOf(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

}  // namespace

// Share mode read only: the open fails while anyone holds the file open for writing, and
// nobody can open it for writing until it is closed. Binary by nature: no text translation.
TReadOnlyFile::TReadOnlyFile(const std::string& FileName) {
  if (FileName.empty()) return;
  HANDLE handle = CreateFileW(WidePath(FileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  FHandle = reinterpret_cast<intptr_t>(handle);
  // A directory cannot be opened this way; a device, pipe or console can, and is refused.
  LARGE_INTEGER size;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) return;
  FSize = uint64_t(size.QuadPart);
  FOpen = true;
}

TReadOnlyFile::~TReadOnlyFile() {
  if (FHandle != -1) CloseHandle(HandleOf(FHandle));
}

int64_t TReadOnlyFile::Read(void* Buffer, size_t Count) {
  // One call reads at most what a DWORD counts; the caller asks again for the rest.
  const DWORD ask = Count > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(Count);
  DWORD got = 0;
  if (!ReadFile(HandleOf(FHandle), Buffer, ask, &got, nullptr)) return -1;
  return int64_t(got);
}

bool IsRegularFile(const std::string& FileName) {
  if (FileName.empty()) return false;
  const DWORD attributes = GetFileAttributesW(WidePath(FileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}
