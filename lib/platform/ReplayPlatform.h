#pragma once
// A backend that replays a recording: every call goes on to the real backend, but the events
// the program gets are the recorded ones, with each window number turned back into the handle
// of the window created in that place here. A recorded event is handed over only when the
// program waits for input, so everything the one before it caused has been handled and
// painted, as on the desktop where a person cannot act faster than the program shows.
//
// The real backend's own input is dropped while the replay runs (but a request to quit is
// kept); once the recording is over, the replay steps aside and the real backend's events come
// through as they are.
//
// What the picture depends on is compared with the recording: the screen and its density at
// the start, the picture and font files read at the end. Each difference is named.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "imaging/ReadNotice.h"
#include "platform/ForwardingPlatform.h"
#include "platform/RecordingReader.h"

class TReplayPlatform : public TForwardingPlatform, private IReadListener {
 public:
  struct TOptions {
    int64_t Until = -1;  // stop after this many events; -1 for all of them
    bool Paced = false;  // hand each event over no sooner than its time in the recording
    std::function<void()> Finished;  // once the replay is over, while the program still waits
  };

  // Reader must have opened cleanly (its Error() empty).
  TReplayPlatform(std::unique_ptr<IPlatform> Inner, std::unique_ptr<TRecordingReader> Reader,
                  TOptions Options);
  ~TReplayPlatform() override;

  // Why the recording could not be replayed to its end (a bad line, an event for a window
  // that never opened); empty when it could.
  const std::string& Error() const { return FError; }
  // Each thing the picture depends on that is not as it was in the recording.
  const std::vector<std::string>& Differences() const { return FDifferences; }
  bool Over() const { return FOver; }
  int64_t EventsReplayed() const { return FEvents; }

  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override;
  TNativeWindow CreatePopupWindow(const TRect& Bounds) override;
  bool WindowSystemMovesWindows() override;
  bool NextEvent(TPlatformEvent& Event, bool Block) override;

 private:
  void PictureFileRead(const std::string& FileName, const uint8_t* Bytes, size_t Size) override;
  void FontFileOpened(const std::string& FilePath) override;
  bool RealQuit(TPlatformEvent& Event);
  bool WaitUntil(int64_t Milliseconds, TPlatformEvent& Quit);
  // The next recorded event, with the lines before it taken in; false when there is none.
  bool NextRecorded(TRecordLine& Line);
  void TakeIn(const TRecordLine& Line);
  void Finish();
  void CompareScreen();
  void CompareFiles();

  std::unique_ptr<TRecordingReader> FReader;
  TOptions FOptions;
  std::chrono::steady_clock::time_point FStart;
  std::vector<TNativeWindow> FCreated;
  bool FWindowManager;
  int64_t FEvents = 0;
  bool FOver = false;
  std::string FError;
  std::vector<std::string> FDifferences;
  // File name to the digests it had, in the recording and here.
  std::map<std::string, std::set<std::string>> FRecordedFiles, FReadFiles;
  std::set<std::string> FRecordedFonts, FOpenedFonts;
};
