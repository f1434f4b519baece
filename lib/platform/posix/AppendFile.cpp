#include "system/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TAppendFile::TAppendFile(const std::string& FileName) {
  int descriptor;
  do {
    descriptor = open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    FError = std::strerror(errno);
    return;
  }
  FHandle = descriptor;
}

TAppendFile::~TAppendFile() {
  if (FHandle != -1) close(int(FHandle));
}

bool TAppendFile::Append(const void* Bytes, size_t Count) {
  if (FHandle == -1) return false;
  const char* next = static_cast<const char*>(Bytes);
  while (Count > 0) {
    const ssize_t written = write(int(FHandle), next, Count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    Count -= size_t(written);
  }
  return true;
}
