#pragma once
// A file written only at its end, straight into the system's keeping: once Append returns,
// the bytes are the system's, and they stay in the file when the process ends in a crash (no
// flush to the disk is asked for, which a crash of the process does not need).
//
// A regular file is written through a mapping of the part ahead of its end, so that an
// Append is a copy into the system's cache of the file with no call into the system. The file
// is extended a view at a time, filled with newlines, with its space on the disk taken then:
// a full disk shows as a refused Append, never as a fault during a copy. The part of the view
// not yet written reads as blank lines; closing cuts the file to what was appended, and a
// process that crashes leaves those blank lines after it. Anything else (a pipe, a terminal)
// is written with the system's write call.
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // Bytes of each view of a mapped file: what a crash may leave of blank lines at most. A
  // multiple of every system's mapping granularity.
  static constexpr size_t ViewBytes = 256 * 1024;

 private:
  bool MapNextView();
  // Cuts the file back to nothing, for writing it through from the start.
  void EmptyForWritingThrough();
  bool WriteThrough(const char* Bytes, size_t Count);

  intptr_t FHandle = -1;  // the descriptor or the system's handle
  intptr_t FMapping = 0;  // Windows: the mapping object behind the view
  char* FView = nullptr;  // mapped: the part of the file from FViewStart, ViewBytes long
  uint64_t FViewStart = 0;
  uint64_t FSize = 0;    // bytes appended
  bool FMapped = false;  // false: written through
  std::string FError;
};

// The same on every system: the bytes are copied into the views one after the other.
inline bool TAppendFile::Append(const void* Bytes, size_t Count) {
  if (FHandle == -1) return false;
  const char* next = static_cast<const char*>(Bytes);
  while (Count > 0) {
    if (!FMapped) return WriteThrough(next, Count);
    if (!FView || FSize == FViewStart + ViewBytes) {
      if (!MapNextView()) {
        // A file the system cannot map (some network and user-space file systems) is
        // written through from the start; one that could be mapped once has a full disk.
        if (FSize != 0) return false;
        FMapped = false;
        EmptyForWritingThrough();
        continue;
      }
    }
    const size_t room = size_t(FViewStart + ViewBytes - FSize);
    const size_t count = Count < room ? Count : room;
    std::memcpy(FView + (FSize - FViewStart), next, count);
    FSize += count;
    next += count;
    Count -= count;
  }
  return true;
}
