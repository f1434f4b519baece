// The recording backend on its own, driven as the library drives a backend: what is in the
// file when the program dies handling a burst of input, and how windows are named when the
// system hands out a handle again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "imaging/FileBytes.h"
#include "platform/FlatJson.h"
#include "platform/RecordingPlatform.h"
#include "platform/RecordingReader.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

std::string FileNamed(const char* Name) {
  std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
  return (std::filesystem::path(TESSERA_TEST_OUTPUT) / Name).string();
}

// The lines of a recording, without the blank ones a crash leaves at its end (a reader skips
// them).
std::vector<std::string> Lines(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TPlatformEvent Event(TEventKind Kind, TNativeWindow Window, int X = 0) {
  TPlatformEvent event;
  event.Kind = Kind;
  event.Window = Window;
  event.X = X;
  return event;
}

// Events that came in one at a time and in a burst, each taken in as the library takes them
// (until the backend has nothing more), and the process killed while it handles the last
// burst, just after reading a picture file, as a decoder that crashes on it would: every
// event is in the file, and the picture file with its digest.
TEST(RecordingPlatformDeathTest, ACrashWhileHandlingKeepsTheEventsThatLedToIt) {
  const std::string file = FileNamed("recording_crash.jsonl");
  const std::string picture = FileNamed("recording_crash.bmp");
  std::ofstream(picture, std::ios::binary) << "BM not much of a bitmap";
  EXPECT_DEATH(
      {
        auto headless = std::make_unique<THeadlessPlatform>();
        THeadlessPlatform& script = *headless;
        TRecordingPlatform recorder(std::move(headless), file);
        const TNativeWindow window = recorder.CreateWindow(TRect{0, 0, 100, 100}, "w");
        TPlatformEvent taken;
        script.QueueEvent(Event(TEventKind::Activated, window));
        while (recorder.NextEvent(taken, false)) {
        }
        for (int x = 1; x <= 3; ++x) script.QueueEvent(Event(TEventKind::MouseMove, window, x));
        while (recorder.NextEvent(taken, false)) {
        }
        ReadFileBytes(picture);
        std::abort();  // decoding it
      },
      "");
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("{\"recording\":\"tessera\",\"version\":1,", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find("\"event\":\"activated\""), std::string::npos) << lines[1];
  for (int x = 1; x <= 3; ++x)
    EXPECT_NE(lines[size_t(x) + 1].find("\"window\":1,\"x\":" + std::to_string(x) + ","),
              std::string::npos)
        << lines[size_t(x) + 1];
  // The blank lines after them are no fault: the recording replays to its end.
  TRecordingReader reader(file);
  ASSERT_EQ(reader.Error(), "");
  int read = 0;
  for (TRecordLine line; reader.Next(line);) ++read;
  EXPECT_EQ(reader.Error(), "");
  EXPECT_EQ(read, 5);
  const std::string bytes = "BM not much of a bitmap";
  EXPECT_EQ(lines[5],
            "{\"file\":" + FlatJson::Quoted(picture) + ",\"digest\":\"" +
                BytesDigest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) + "\"}");
}

// A backend that hands out the handle of a destroyed window again, as a window system may.
class THandleReusingPlatform : public THeadlessPlatform {
 public:
  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override {
    THeadlessPlatform::CreateWindow(Bounds, Title);
    return Title == "again" ? 77 : Title == "first" ? 77 : 88;
  }
};

TEST(RecordingPlatform, AHandleGivenAgainIsTheNewWindowsNumberAndAStrangeWindowIsLeftOut) {
  const std::string file = FileNamed("recording_handles.jsonl");
  {
    auto inner = std::make_unique<THandleReusingPlatform>();
    THeadlessPlatform& script = *inner;
    TRecordingPlatform recorder(std::move(inner), file);
    TPlatformEvent taken;
    auto takeIn = [&] {
      while (recorder.NextEvent(taken, false)) {
      }
    };
    recorder.CreateWindow(TRect{0, 0, 10, 10}, "first");   // 77 is window 1
    recorder.CreateWindow(TRect{0, 0, 10, 10}, "second");  // 88 is window 2
    script.QueueEvent(Event(TEventKind::MouseMove, 77, 1));
    script.QueueEvent(Event(TEventKind::MouseMove, 88, 2));
    script.QueueEvent(Event(TEventKind::MouseMove, 77, 3));
    takeIn();
    recorder.CreateWindow(TRect{0, 0, 10, 10}, "again");  // 77 again: window 3
    script.QueueEvent(Event(TEventKind::MouseMove, 77, 4));
    script.QueueEvent(Event(TEventKind::MouseMove, 99, 5));  // never made by the library
    script.QueueEvent(Event(TEventKind::MouseMove, 0, 6));   // for the window under the point
    takeIn();
  }
  std::ostringstream windows;
  for (const std::string& line : Lines(file)) {
    const size_t at = line.find("\"window\":");
    if (at != std::string::npos)
      windows << line.substr(at + 9, line.find(',', at) - at - 9) << "@"
              << line.substr(line.find("\"x\":") + 4, 1) << " ";
  }
  EXPECT_EQ(windows.str(), "1@1 2@2 1@3 3@4 0@6 ");
}

}  // namespace
