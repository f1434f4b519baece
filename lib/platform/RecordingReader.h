#pragma once
// Reads a recording line by line, never more than one line's worth of memory at a time. The
// first line must say it is a recording of a version this program replays; every error names
// the file and the line.
#include <cstdio>
#include <string>

#include "platform/RecordLine.h"

class TRecordingReader {
 public:
  explicit TRecordingReader(const std::string& FileName);
  ~TRecordingReader();
  TRecordingReader(const TRecordingReader&) = delete;
  TRecordingReader& operator=(const TRecordingReader&) = delete;

  // Why the recording cannot be read any further; empty while it can.
  const std::string& Error() const { return FError; }
  const TRecordLine& Start() const { return FStart; }  // valid when the file opened cleanly

  // The next line after the start; false at the end of the file or at an error.
  bool Next(TRecordLine& Line);

 private:
  bool ReadLine(TRecordLine& Line);
  void Fail(const std::string& Why);

  std::string FFileName;
  std::FILE* FFile = nullptr;
  int FLineNumber = 0;
  TRecordLine FStart;
  std::string FError;
  std::string FBuffer;
};
