#pragma once
// A backend that records: every call goes on to the real backend, and every event that
// backend delivers is written to a file, one line each (see RecordLine.h), flushed before the
// program handles it, so that a run that crashes keeps what led up to the crash. Native windows
// are written by their number in the order they were created, which a replay can find again.
// Picture and font files read while it records are written too, as what the picture
// depends on.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>

#include "imaging/ReadNotice.h"
#include "platform/ForwardingPlatform.h"
#include "platform/RecordLine.h"

class TRecordingPlatform : public TForwardingPlatform, private IReadListener {
 public:
  // Throws EFOpenError when FileName cannot be written.
  TRecordingPlatform(std::unique_ptr<IPlatform> Inner, const std::string& FileName);
  ~TRecordingPlatform() override;

  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override;
  TNativeWindow CreatePopupWindow(const TRect& Bounds) override;
  bool WindowSystemMovesWindows() override;
  bool NextEvent(TPlatformEvent& Event, bool Block) override;

 private:
  void PictureFileRead(const std::string& FileName, const uint8_t* Bytes, size_t Size) override;
  void FontFileOpened(const std::string& FilePath) override;
  TNativeWindow Numbered(TNativeWindow Window);
  void NoteWindowManager();
  int64_t Milliseconds() const;
  void Write(const TRecordLine& Line);
  void Flush();

  std::FILE* FFile = nullptr;
  std::string FPending;  // lines not yet written out
  std::chrono::steady_clock::time_point FStart;
  std::unordered_map<TNativeWindow, int> FNumbers;  // a handle used again takes a new number
  int FCreated = 0;
  bool FWindowManager = false;
  std::set<std::string> FFonts;
};
