/*
 * Loads a whole regular file into memory and shows the bytes to a listener, if one is set, before
 * returning them. The size limit is checked before the buffer is allocated.
 */
#include "imaging/FileBytes.h"

#include "imaging/ReadNotice.h"
#include "objects/Exception.h"
#include "objects/Format.h"
#include "system/ReadOnlyFile.h"

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& FileName) {
  throw EFOpenError(Format(Messages::CannotOpenFile, FileName.c_str()));
}

// Reads up to Bytes.size() bytes; the result is shorter only if the file shrank meanwhile.
void ReadAll(TReadOnlyFile& File, TFileBytes& Bytes) {
  size_t done = 0;
  while (done < Bytes.size()) {
    // One call may deliver less than asked, so done serves as both the count and the next write
    // position.
    const int64_t count = File.Read(Bytes.data() + done, Bytes.size() - done);
    if (count < 0) throw EReadError(Messages::StreamRead);
    if (count == 0) break;
    done += size_t(count);
  }
  // Cuts off the unread tail, whose bytes were never initialised.
  Bytes.resize(done);
}

}  // namespace

bool FileExists(const std::string& FileName) { return IsRegularFile(FileName); }

TFileBytes ReadFileBytes(const std::string& FileName) {
  TReadOnlyFile file(FileName);
  if (!file.IsOpen()) ThrowCannotOpen(FileName);
  if (file.Size() > MaxFileBytes) throw EReadError(Messages::StreamRead);
  TFileBytes bytes(size_t(file.Size()));
  ReadAll(file, bytes);
  if (IReadListener* listener = ReadListener())
    listener->PictureFileRead(FileName, bytes.data(), bytes.size());
  return bytes;
}
