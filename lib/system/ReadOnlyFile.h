#pragma once
// A regular file opened for reading whole: other readers may open it too, and writers are
// refused for as long as it is open (posix: an advisory shared lock; Windows: the share mode,
// which lets only readers in).
#include <cstddef>
#include <cstdint>
#include <string>

class TReadOnlyFile {
 public:
  // Opens FileName, a path as the system spells it (UTF-8). Not open when there is no such
  // file, it is not a regular file, or a writer holds it. Never waits, for a FIFO either.
  explicit TReadOnlyFile(const std::string& FileName);
  ~TReadOnlyFile();
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  bool IsOpen() const { return FOpen; }
  // The size when it was opened.
  uint64_t Size() const { return FSize; }
  // Reads up to Count bytes at the current position: how many were read, 0 at the end, -1
  // when reading fails.
  int64_t Read(void* Buffer, size_t Count);

 private:
  intptr_t FHandle = -1;  // the descriptor or the system's handle
  bool FOpen = false;
  uint64_t FSize = 0;
};

// True for an existing regular file; false for a directory, an empty name, or anything that
// cannot be looked up.
bool IsRegularFile(const std::string& FileName);
