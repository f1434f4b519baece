#pragma once
// A backend that records: every call goes on to the real backend, and every event that
// backend delivers is written to a file, one line each (see RecordLine.h), handed to the
// system before the program handles it, so that a run that crashes keeps what led up to the
// crash. Native windows are written by their number in the order they were created, which a
// replay can find again. Picture and font files read while it records are written too, as
// what the picture depends on.
//
// An event costs a line formatted into memory held for the purpose; the lines go to the
// file together when the program has taken in all the input there is (a copy into the
// system's cache of the file, see AppendFile.h), and the events taken in together carry the
// one time at which they were taken.
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "imaging/ReadNotice.h"
#include "platform/ForwardingPlatform.h"
#include "platform/RecordLine.h"
#include "system/AppendFile.h"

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
  int NumberOf(TNativeWindow Window);
  void NoteWindowManager();
  int64_t Milliseconds() const;
  void Write(const TRecordLine& Line);
  void Flush();

  static constexpr size_t PendingCapacity = 64 * 1024;

  TAppendFile FFile;
  std::unique_ptr<char[]> FPending;  // lines not yet written out, PendingCapacity bytes
  size_t FPendingSize = 0;
  bool FStopped = false;  // a write failed: nothing more is written
  std::chrono::steady_clock::time_point FStart;
  int64_t FTakenAt = -1;  // when the events since the backend last had none came; -1: not yet
  std::unordered_map<TNativeWindow, int> FNumbers;  // a handle used again takes a new number
  TNativeWindow FLastWindow = 0;  // the window of the last event, and its number: the next
  int FLastNumber = 0;            // event is nearly always for the same one
  int FCreated = 0;
  bool FWindowManager = false;
  std::set<std::string> FFonts;
};
