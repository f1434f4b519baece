/*
 * Pulls a recording in one line at a time and hands each out parsed. The constructor opens the
 * file and takes the start line; Next then yields the lines after it. Both go through ReadLine,
 * and the first failure stays in FError, which stops every later Next.
 */
#include "platform/RecordingReader.h"

#include <cerrno>
#include <cstring>

TRecordingReader::TRecordingReader(const std::string& FileName) : FFileName(FileName) {
  FFile = std::fopen(FileName.c_str(), "rb");
  if (!FFile) {
    FError = "cannot open the recording " + FileName + ": " + std::strerror(errno);
    return;
  }
  // Room for the longest line, its newline and the NUL that fgets adds: 16384 + 2 bytes.
  FBuffer.resize(MaxRecordLineBytes + 2);
  if (!ReadLine(FStart)) {
    // ReadLine also returns false at a plain end of file, with FError still empty.
    if (FError.empty()) FError = FileName + ": the recording is empty";
  } else if (FStart.Kind != TRecordLine::TKind::Start) {
    Fail("a recording starts with {\"recording\":\"tessera\",\"version\":...}");
  }
}

TRecordingReader::~TRecordingReader() {
  if (FFile) std::fclose(FFile);
}

bool TRecordingReader::Next(TRecordLine& Line) {
  // Also keeps a null FFile from reaching fgets.
  if (!FError.empty()) return false;
  if (!ReadLine(Line)) return false;
  if (Line.Kind == TRecordLine::TKind::Start) return Fail("a second start line"), false;
  return true;
}

bool TRecordingReader::ReadLine(TRecordLine& Line) {
  for (;;) {
    if (!std::fgets(FBuffer.data(), int(FBuffer.size()), FFile)) {
      if (std::ferror(FFile)) Fail(std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    ++FLineNumber;
    size_t length = std::strlen(FBuffer.data());
    bool whole = length > 0 && FBuffer[length - 1] == '\n';
    if (!whole) {
      if (length > MaxRecordLineBytes)
        return Fail("longer than " + std::to_string(MaxRecordLineBytes) + " bytes"), false;
      // fgets stops only at a newline, a full buffer or the end: short of all three, the
      // line holds a NUL byte, where strlen stopped.
      if (!std::feof(FFile)) return Fail("a NUL byte in the line"), false;
      return Fail("cut short: the recording ends inside this line"), false;
    }
    std::string_view text(FBuffer.data(), length - 1);
    // Blank lines are skipped but already counted, so line numbers in errors match the file.
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string wrong = ParseRecordLine(text, Line);
    if (!wrong.empty()) return Fail(wrong), false;
    return true;
  }
}

void TRecordingReader::Fail(const std::string& Why) {
  FError = FFileName + " line " + std::to_string(FLineNumber) + ": " + Why;
}
