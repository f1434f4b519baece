#pragma once
// A file written only at its end, through the system's own write call with no buffer of the
// C library in between: once Append returns, the bytes are the system's, and they stay in the
// file when the process ends in a crash (they are in the system's cache; no flush to the disk
// is asked for, which a crash of the process does not need).
#include <cstddef>
#include <cstdint>
#include <string>

class TAppendFile {
 public:
  // Creates FileName (a path as the system spells it, UTF-8), or empties it when it exists.
  explicit TAppendFile(const std::string& FileName);
  ~TAppendFile();
  TAppendFile(const TAppendFile&) = delete;
  TAppendFile& operator=(const TAppendFile&) = delete;

  bool IsOpen() const { return FHandle != -1; }
  // The system's reason when the file could not be created.
  const std::string& Error() const { return FError; }
  // Writes all Count bytes at the end; false when the system refused some (a full disk).
  bool Append(const void* Bytes, size_t Count);

 private:
  intptr_t FHandle = -1;  // the descriptor or the system's handle
  std::string FError;
};
