#include "platform/RecordingPlatform.h"

#include "objects/Exception.h"

TRecordingPlatform::TRecordingPlatform(std::unique_ptr<IPlatform> Inner,
                                       const std::string& FileName)
    : TForwardingPlatform(std::move(Inner)), FStart(std::chrono::steady_clock::now()) {
  FFile = std::fopen(FileName.c_str(), "w");
  if (!FFile) throw EFOpenError("Cannot create file " + FileName);
  TRecordLine start;
  start.Kind = TRecordLine::TKind::Start;
  start.Screen = TForwardingPlatform::ScreenRect();
  start.PixelsPerInch = TForwardingPlatform::PixelsPerInch();
  start.WindowManager = FWindowManager = TForwardingPlatform::WindowSystemMovesWindows();
  Write(start);
  Flush();
  SetReadListener(this);
}

TRecordingPlatform::~TRecordingPlatform() {
  if (ReadListener() == this) SetReadListener(nullptr);
  Flush();
  std::fclose(FFile);
}

TNativeWindow TRecordingPlatform::CreateWindow(const TRect& Bounds, const std::string& Title) {
  return Numbered(TForwardingPlatform::CreateWindow(Bounds, Title));
}

TNativeWindow TRecordingPlatform::CreatePopupWindow(const TRect& Bounds) {
  return Numbered(TForwardingPlatform::CreatePopupWindow(Bounds));
}

TNativeWindow TRecordingPlatform::Numbered(TNativeWindow Window) {
  if (Window) FNumbers[Window] = ++FCreated;
  return Window;
}

// The library asks at every press and move; a window manager that starts or stops in between
// changes how the presses that follow are handled, so the change is part of the input. It is
// looked at before each press and move is written, so that a replay, which reads the change
// before the event, hands it over before the library asks about that event.
bool TRecordingPlatform::WindowSystemMovesWindows() {
  NoteWindowManager();
  return FWindowManager;
}

void TRecordingPlatform::NoteWindowManager() {
  bool moves = TForwardingPlatform::WindowSystemMovesWindows();
  if (moves == FWindowManager) return;
  FWindowManager = moves;
  TRecordLine line;
  line.Kind = TRecordLine::TKind::WindowManager;
  line.WindowManager = moves;
  line.Milliseconds = Milliseconds();
  Write(line);
}

// The library asks until the backend has nothing more before it handles any of what it got, so
// writing the lines out when the answer is "nothing" puts every event in the file before the
// program acts on it, at one write for a whole burst of input.
bool TRecordingPlatform::NextEvent(TPlatformEvent& Event, bool Block) {
  if (Block) Flush();  // before waiting, which may be long
  if (!TForwardingPlatform::NextEvent(Event, Block)) return Flush(), false;
  if (Event.Kind == TEventKind::MouseDown || Event.Kind == TEventKind::MouseMove)
    NoteWindowManager();
  TRecordLine line;
  line.Kind = TRecordLine::TKind::Event;
  line.Event = Event;
  line.Milliseconds = Milliseconds();
  if (Event.Window) {
    auto found = FNumbers.find(Event.Window);
    // An event for a window the library never made goes nowhere; a replay could not name it.
    if (found == FNumbers.end()) return true;
    line.Window = found->second;
  }
  Write(line);
  return true;
}

void TRecordingPlatform::PictureFileRead(const std::string& FileName, const uint8_t* Bytes,
                                         size_t Size) {
  TRecordLine line;
  line.Kind = TRecordLine::TKind::File;
  line.Name = FileName;
  line.Digest = BytesDigest(Bytes, Size);
  Write(line);
}

void TRecordingPlatform::FontFileOpened(const std::string& FilePath) {
  if (!FFonts.insert(FilePath).second) return;
  TRecordLine line;
  line.Kind = TRecordLine::TKind::Font;
  line.Name = FilePath;
  Write(line);
}

int64_t TRecordingPlatform::Milliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               FStart)
      .count();
}

void TRecordingPlatform::Write(const TRecordLine& Line) { AppendRecordLine(Line, FPending); }

void TRecordingPlatform::Flush() {
  if (FPending.empty()) return;
  std::fwrite(FPending.data(), 1, FPending.size(), FFile);
  std::fflush(FFile);
  FPending.clear();
}
