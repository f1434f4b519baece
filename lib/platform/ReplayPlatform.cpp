/*
 * Feeds a recorded session back through NextEvent in place of live input. A blocking call drains
 * the real backend, reads lines up to the next event and returns it with its window number turned
 * into a handle from FCreated. File, font and window-manager lines met on the way are stored,
 * while the listener callbacks collect what this run reads. When the events run out, the limit is
 * reached or an error occurs, Finish compares both sides and the real backend takes over.
 */
#include "platform/ReplayPlatform.h"

#include <thread>

namespace {

std::string ScreenText(const TRect& Screen) {
  return std::to_string(Screen.Width()) + "x" + std::to_string(Screen.Height()) + " at " +
         std::to_string(Screen.Left) + "," + std::to_string(Screen.Top);
}

std::string Joined(const std::set<std::string>& Texts) {
  std::string out;
  for (const std::string& text : Texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

}  // namespace

// FWindowManager is initialised through FReader, since Reader has been moved from by then; FReader
// must stay declared before it. The clock for a paced replay starts here, not at the first event.
TReplayPlatform::TReplayPlatform(std::unique_ptr<IPlatform> Inner,
                                 std::unique_ptr<TRecordingReader> Reader, TOptions Options)
    : TForwardingPlatform(std::move(Inner)),
      FReader(std::move(Reader)),
      FOptions(std::move(Options)),
      FStart(std::chrono::steady_clock::now()),
      FWindowManager(FReader->Start().WindowManager) {
  CompareScreen();
  SetReadListener(this);
}

TReplayPlatform::~TReplayPlatform() {
  if (ReadListener() == this) SetReadListener(nullptr);
}

void TReplayPlatform::CompareScreen() {
  const TRecordLine& start = FReader->Start();
  TRect screen = TForwardingPlatform::ScreenRect();
  if (!(screen == start.Screen))
    FDifferences.push_back("the screen is " + ScreenText(screen) + "; in the recording it was " +
                           ScreenText(start.Screen));
  int ppi = TForwardingPlatform::PixelsPerInch();
  if (ppi != start.PixelsPerInch)
    FDifferences.push_back("the screen has " + std::to_string(ppi) +
                           " pixels per inch; in the recording it had " +
                           std::to_string(start.PixelsPerInch));
}

TNativeWindow TReplayPlatform::CreateWindow(const TRect& Bounds, const std::string& Title) {
  TNativeWindow window = TForwardingPlatform::CreateWindow(Bounds, Title);
  // Position is all that ties a recorded number to a handle, so entries are appended and never
  // removed.
  FCreated.push_back(window);
  return window;
}

TNativeWindow TReplayPlatform::CreatePopupWindow(const TRect& Bounds) {
  TNativeWindow window = TForwardingPlatform::CreatePopupWindow(Bounds);
  FCreated.push_back(window);
  return window;
}

// As the recording had it while it runs: the library handles presses as it did then.
bool TReplayPlatform::WindowSystemMovesWindows() {
  return FOver ? TForwardingPlatform::WindowSystemMovesWindows() : FWindowManager;
}

bool TReplayPlatform::NextEvent(TPlatformEvent& Event, bool Block) {
  if (FOver) return TForwardingPlatform::NextEvent(Event, Block);
  // Done on polls too, so real input is drained and a quit gets through at once. Such a quit
  // returns without Finish: FOver stays false and the files are not compared.
  if (RealQuit(Event)) return true;
  if (!Block) return false;
  if (FOptions.Until >= 0 && FEvents >= FOptions.Until) {
    Finish();
    return TForwardingPlatform::NextEvent(Event, Block);
  }
  TRecordLine line;
  if (!NextRecorded(line)) {
    Finish();
    return TForwardingPlatform::NextEvent(Event, Block);
  }
  // With two windows created, numbers 1 and 2 map to FCreated[0] and FCreated[1]; 3 has no handle
  // and ends the replay.
  if (line.Window > int(FCreated.size())) {
    FError = "an event for window " + std::to_string(line.Window) + ", which never opened (" +
             std::to_string(FCreated.size()) + " had opened by then)";
    Finish();
    return TForwardingPlatform::NextEvent(Event, Block);
  }
  // If a quit arrives during the wait, the line already read is dropped and not counted.
  if (FOptions.Paced && WaitUntil(line.Milliseconds, Event)) return true;
  Event = line.Event;
  Event.Window = line.Window ? FCreated[size_t(line.Window - 1)] : 0;
  ++FEvents;
  return true;
}

// The real backend's input means nothing during a replay, except a request to end it.
bool TReplayPlatform::RealQuit(TPlatformEvent& Event) {
  TPlatformEvent real;
  while (TForwardingPlatform::NextEvent(real, false))
    if (real.Kind == TEventKind::Quit) return Event = real, true;
  return false;
}

// Sleeps until Milliseconds after the replay began, keeping the real backend's events
// flowing; true (with Quit filled) when it was asked to end meanwhile.
bool TReplayPlatform::WaitUntil(int64_t Milliseconds, TPlatformEvent& Quit) {
  const auto due = FStart + std::chrono::milliseconds(Milliseconds);
  for (;;) {
    if (RealQuit(Quit)) return true;
    auto now = std::chrono::steady_clock::now();
    // An event already due goes out at once; as due is counted from FStart, one late event does
    // not push back those after it.
    if (now >= due) return false;
    // Short sleeps bound how long a real quit goes unnoticed: 25 ms left is slept as about 10, 10
    // and 5.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(due - now, std::chrono::milliseconds(10)));
  }
}

bool TReplayPlatform::NextRecorded(TRecordLine& Line) {
  while (FReader->Next(Line)) {
    if (Line.Kind == TRecordLine::TKind::Event) return true;
    TakeIn(Line);
  }
  // Next returns false at the end as well as on a bad line; only the latter leaves a text.
  if (!FReader->Error().empty()) FError = FReader->Error();
  return false;
}

void TReplayPlatform::TakeIn(const TRecordLine& Line) {
  switch (Line.Kind) {
    case TRecordLine::TKind::File:
      FRecordedFiles[Line.Name].insert(Line.Digest);
      break;
    case TRecordLine::TKind::Font:
      FRecordedFonts.insert(Line.Name);
      break;
    case TRecordLine::TKind::WindowManager:
      FWindowManager = Line.WindowManager;
      break;
    default:
      break;
  }
}

void TReplayPlatform::Finish() {
  // The files and fonts the last event made the program read were written after it.
  if (FError.empty() && FOptions.Until >= 0) {
    // With Until at 2, this reads past the second event up to the third, whose line is used up
    // without being replayed.
    TRecordLine line;
    while (FReader->Next(line) && line.Kind != TRecordLine::TKind::Event) TakeIn(line);
  }
  FOver = true;
  CompareFiles();
  // The comparison is done, so later reads no longer matter. Finished runs last and finds Over()
  // true and the file differences in place.
  if (ReadListener() == this) SetReadListener(nullptr);
  if (FOptions.Finished) FOptions.Finished();
}

void TReplayPlatform::CompareFiles() {
  for (const auto& [name, digests] : FRecordedFiles) {
    auto read = FReadFiles.find(name);
    if (read == FReadFiles.end()) {
      FDifferences.push_back(name + " was read in the recording but not in the replay");
      continue;
    }
    // A file that changed during the session has several digests: a and b recorded against only a
    // here gives one difference, for b.
    for (const std::string& digest : digests)
      if (!read->second.count(digest))
        FDifferences.push_back(name + " differs from the recording: digest " +
                               Joined(read->second) + ", in the recording " + digest);
  }
  for (const auto& [name, digests] : FReadFiles)
    if (!FRecordedFiles.count(name))
      FDifferences.push_back(name + " was read in the replay but not in the recording");
  for (const std::string& font : FRecordedFonts)
    if (!FOpenedFonts.count(font))
      FDifferences.push_back("the font " + font + " of the recording is not used in the replay");
  for (const std::string& font : FOpenedFonts)
    if (!FRecordedFonts.count(font))
      FDifferences.push_back("the font " + font +
                             " is used in the replay but not in the recording");
}

void TReplayPlatform::PictureFileRead(const std::string& FileName, const uint8_t* Bytes,
                                      size_t Size) {
  FReadFiles[FileName].insert(BytesDigest(Bytes, Size));
}

void TReplayPlatform::FontFileOpened(const std::string& FilePath) { FOpenedFonts.insert(FilePath); }
