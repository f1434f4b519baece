#include "imaging/FileBytes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "imaging/ReadNotice.h"
#include "objects/Exception.h"
#include "objects/Format.h"

namespace {

// Closes the descriptor on every way out of ReadFileBytes.
class TFileHandle {
 public:
  explicit TFileHandle(int Descriptor) : FDescriptor(Descriptor) {}
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() {
    if (FDescriptor >= 0) close(FDescriptor);
  }
  int Descriptor() const { return FDescriptor; }

 private:
  int FDescriptor;
};

[[noreturn]] void ThrowCannotOpen(const std::string& FileName) {
  throw EFOpenError(Format(Messages::CannotOpenFile, FileName.c_str()));
}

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
    result = flock(Descriptor, LOCK_SH | LOCK_NB);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

// Reads up to Bytes.size() bytes; the result is shorter only if the file shrank meanwhile.
void ReadAll(int Descriptor, TFileBytes& Bytes) {
  size_t done = 0;
  while (done < Bytes.size()) {
    ssize_t count = read(Descriptor, Bytes.data() + done, Bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw EReadError(Messages::StreamRead);
    if (count == 0) break;
    done += size_t(count);
  }
  Bytes.resize(done);
}

}  // namespace

bool FileExists(const std::string& FileName) {
  if (FileName.empty()) return false;
  struct stat status;
  return stat(FileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

TFileBytes ReadFileBytes(const std::string& FileName) {
  if (FileName.empty()) ThrowCannotOpen(FileName);
  TFileHandle file(OpenForReading(FileName));
  if (file.Descriptor() < 0) ThrowCannotOpen(FileName);
  struct stat status;
  if (fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) ThrowCannotOpen(FileName);
  if (!LockShared(file.Descriptor())) ThrowCannotOpen(FileName);
  if (uint64_t(status.st_size) > MaxFileBytes) throw EReadError(Messages::StreamRead);
  TFileBytes bytes(size_t(status.st_size));
  ReadAll(file.Descriptor(), bytes);
  if (IReadListener* listener = ReadListener())
    listener->PictureFileRead(FileName, bytes.data(), bytes.size());
  return bytes;
}
