/*
 * Opens regular files for reading under a shared advisory lock, which lasts until the destructor
 * closes the descriptor. The constructor sets FOpen only after the open, the type check and the
 * lock have all succeeded.
 */
#include "system/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Non-blocking, so that naming a FIFO cannot wait for a writer; it is refused below anyway.
int OpenForReading(const std::string& FileName) {
  int descriptor;
  do {
    descriptor = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool LockShared(int Descriptor) {
  int result;
  do {
    // If another process holds an exclusive lock, this fails at once instead of waiting.
    result = flock(Descriptor, LOCK_SH | LOCK_NB);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

TReadOnlyFile::TReadOnlyFile(const std::string& FileName) {
  if (FileName.empty()) return;
  const int descriptor = OpenForReading(FileName);
  if (descriptor < 0) return;
  // Stored before the checks, so the destructor closes the descriptor even when one of them fails.
  FHandle = descriptor;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (!LockShared(descriptor)) return;
  FSize = uint64_t(status.st_size);
  FOpen = true;
}

TReadOnlyFile::~TReadOnlyFile() {
  if (FHandle >= 0) close(int(FHandle));
}

// May return fewer bytes than asked; 0 means the end of the file and -1 an error.
int64_t TReadOnlyFile::Read(void* Buffer, size_t Count) {
  ssize_t count;
  do {
    count = read(int(FHandle), Buffer, Count);
  } while (count < 0 && errno == EINTR);
  return count;
}

bool IsRegularFile(const std::string& FileName) {
  if (FileName.empty()) return false;
  struct stat status;
  // stat follows symbolic links, so a link to a regular file counts as one.
  return stat(FileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
