#include "system/AppendFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

TAppendFile::TAppendFile(const std::string& FileName) {
  int descriptor;
  do {
    descriptor = open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    FError = std::strerror(errno);
    return;
  }
  FHandle = descriptor;
  struct stat status;
  FMapped = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

TAppendFile::~TAppendFile() {
  if (FHandle == -1) return;
  if (FView) munmap(FView, ViewBytes);
  if (FMapped) (void)ftruncate(int(FHandle), off_t(FSize));
  close(int(FHandle));
}

void TAppendFile::EmptyForWritingThrough() { (void)ftruncate(int(FHandle), 0); }

// The view's part of the file is first written with newlines, in a few large writes: that
// puts its pages in the system's cache with their space on the disk taken (a full disk refuses
// the write, never a store into the view), and no page of the view is read from the disk.
bool TAppendFile::MapNextView() {
  const int descriptor = int(FHandle);
  if (FView) {
    munmap(FView, ViewBytes);
    FView = nullptr;
    FViewStart += ViewBytes;
  }
  static const auto newlines = [] {
    std::array<char, 64 * 1024> text;
    text.fill('\n');
    return text;
  }();
  static_assert(ViewBytes % newlines.size() == 0);
  for (size_t done = 0; done < ViewBytes;) {
    const size_t count = std::min(newlines.size(), ViewBytes - done);
    const ssize_t written = pwrite(descriptor, newlines.data(), count, off_t(FViewStart + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  void* view =
      mmap(nullptr, ViewBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, off_t(FViewStart));
  if (view == MAP_FAILED) return false;
  FView = static_cast<char*>(view);
  return true;
}

bool TAppendFile::WriteThrough(const char* Bytes, size_t Count) {
  while (Count > 0) {
    const ssize_t written = write(int(FHandle), Bytes, Count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    Bytes += written;
    Count -= size_t(written);
    FSize += uint64_t(written);
  }
  return true;
}
