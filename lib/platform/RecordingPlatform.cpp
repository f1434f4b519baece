#include "platform/RecordingPlatform.h"

#include <cstring>

#include "objects/Exception.h"

TRecordingPlatform::TRecordingPlatform(std::unique_ptr<IPlatform> Inner,
                                       const std::string& FileName)
    : TForwardingPlatform(std::move(Inner)),
      FFile(FileName),
      FPending(new char[PendingCapacity]),
      FStart(std::chrono::steady_clock::now()) {
  if (!FFile.IsOpen()) throw EFOpenError("Cannot create file " + FileName + ": " + FFile.Error());
  TRecordLine start;
  start.Kind = TRecordLine::TKind::Start;
  start.Screen = TForwardingPlatform::ScreenRect();
  start.PixelsPerInch = TForwardingPlatform::PixelsPerInch();
  start.WindowManager = FWindowManager = TForwardingPlatform::WindowSystemMovesWindows();
  Write(start);
  SetReadListener(this);
}

TRecordingPlatform::~TRecordingPlatform() {
  if (ReadListener() == this) SetReadListener(nullptr);
  Flush();
}

TNativeWindow TRecordingPlatform::CreateWindow(const TRect& Bounds, const std::string& Title) {
  return Numbered(TForwardingPlatform::CreateWindow(Bounds, Title));
}

TNativeWindow TRecordingPlatform::CreatePopupWindow(const TRect& Bounds) {
  return Numbered(TForwardingPlatform::CreatePopupWindow(Bounds));
}

TNativeWindow TRecordingPlatform::Numbered(TNativeWindow Window) {
  if (!Window) return Window;
  FNumbers[Window] = ++FCreated;
  if (Window == FLastWindow) FLastNumber = FCreated;
  return Window;
}

// 0 for a window the library never made.
int TRecordingPlatform::NumberOf(TNativeWindow Window) {
  if (Window == FLastWindow) return FLastNumber;
  auto found = FNumbers.find(Window);
  if (found == FNumbers.end()) return 0;
  FLastWindow = Window;
  return FLastNumber = found->second;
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
  // Within a batch, the batch's time: the lines' times never go back.
  line.Milliseconds = FTakenAt >= 0 ? FTakenAt : Milliseconds();
  Write(line);
}

// The library asks until the backend has nothing more before it handles any of what it got, so
// writing the lines out when the answer is "nothing" puts every event in the file before the
// program acts on it, all at once for a whole burst of input. The events it took in meanwhile
// came within microseconds of each other: they carry the time the first came, which saves
// reading the clock (dearer than formatting the line) at every event.
bool TRecordingPlatform::NextEvent(TPlatformEvent& Event, bool Block) {
  if (Block) Flush(), FTakenAt = -1;  // before waiting, which may be long
  if (!TForwardingPlatform::NextEvent(Event, Block)) {
    FTakenAt = -1;
    Flush();
    return false;
  }
  if (Event.Kind == TEventKind::MouseDown || Event.Kind == TEventKind::MouseMove)
    NoteWindowManager();
  int window = 0;
  // An event for a window the library never made goes nowhere; a replay could not name it.
  if (Event.Window && !(window = NumberOf(Event.Window))) return true;
  if (FTakenAt < 0) FTakenAt = Milliseconds();
  if (PendingCapacity - FPendingSize < MaxEventLineBytes) Flush();
  char* end = FormatEventLine(FPending.get() + FPendingSize, Event, window, FTakenAt);
  FPendingSize = size_t(end - FPending.get());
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

// The lines other than events: few, and handed to the system at once with the events before
// them. A picture file's line comes before the picture is decoded, so a decoder that crashes
// on it leaves the file's name and digest behind.
void TRecordingPlatform::Write(const TRecordLine& Line) {
  const std::string text = FormatRecordLine(Line);
  if (PendingCapacity - FPendingSize < text.size()) Flush();
  if (text.size() > PendingCapacity) {
    if (!FStopped) FStopped = !FFile.Append(text.data(), text.size());
    return;
  }
  std::memcpy(FPending.get() + FPendingSize, text.data(), text.size());
  FPendingSize += text.size();
  Flush();
}

// After a write the system refused (a full disk) the recording stops where it was: what the
// file holds stays a true account of the start of the session, never one with lines missing,
// and nothing piles up in memory meanwhile.
void TRecordingPlatform::Flush() {
  if (FPendingSize == 0) return;
  if (!FStopped) FStopped = !FFile.Append(FPending.get(), FPendingSize);
  FPendingSize = 0;
}
