#include "platform/RecordLine.h"

#include <charconv>
#include <cstring>
#include <map>

#include "platform/FlatJson.h"

namespace {

struct TKindName {
  TEventKind Kind;
  const char* Name;
};
constexpr TKindName KindNames[] = {
    {TEventKind::MouseDown, "mousedown"}, {TEventKind::MouseUp, "mouseup"},
    {TEventKind::MouseMove, "mousemove"}, {TEventKind::KeyDown, "keydown"},
    {TEventKind::KeyUp, "keyup"},         {TEventKind::CloseRequest, "close"},
    {TEventKind::Moved, "moved"},         {TEventKind::Resized, "resized"},
    {TEventKind::Activated, "activated"}, {TEventKind::Deactivated, "deactivated"},
    {TEventKind::Minimized, "minimized"}, {TEventKind::Restored, "restored"},
    {TEventKind::Quit, "quit"},
};

const char* KindName(TEventKind Kind) {
  for (const TKindName& entry : KindNames)
    if (entry.Kind == Kind) return entry.Name;
  return "none";
}

bool KindFromName(const std::string& Name, TEventKind& Kind) {
  for (const TKindName& entry : KindNames)
    if (Name == entry.Name) return Kind = entry.Kind, true;
  return false;
}

std::string Field(const char* Key, int64_t Value) {
  return std::string(",\"") + Key + "\":" + std::to_string(Value);
}

// Appends ,"Key":Value without a temporary: an event's line is written at every event.
void AppendField(std::string& Out, std::string_view Key, int64_t Value) {
  char number[24];
  auto end = std::to_chars(number, number + sizeof number, Value).ptr;
  Out += ",\"";
  Out += Key;
  Out += "\":";
  Out.append(number, size_t(end - number));
}

void AppendEvent(const TRecordLine& Line, std::string& Out) {
  const TPlatformEvent& e = Line.Event;
  Out += "{\"event\":\"";
  Out += KindName(e.Kind);
  Out += '"';
  AppendField(Out, "ms", Line.Milliseconds);
  AppendField(Out, "window", Line.Window);
  // Only what the kind carries, so that lines stay short and say what matters.
  switch (e.Kind) {
    case TEventKind::MouseDown:
      AppendField(Out, "button", e.Button);
      AppendField(Out, "clicks", e.Clicks);
      break;
    case TEventKind::MouseUp:
      AppendField(Out, "button", e.Button);
      break;
    case TEventKind::KeyDown:
    case TEventKind::KeyUp:
      AppendField(Out, "key", e.Key);
      break;
    case TEventKind::Resized:
      AppendField(Out, "width", e.Width);
      AppendField(Out, "height", e.Height);
      break;
    default:
      break;
  }
  if (e.Kind == TEventKind::MouseDown || e.Kind == TEventKind::MouseUp ||
      e.Kind == TEventKind::MouseMove || e.Kind == TEventKind::Moved) {
    AppendField(Out, "x", e.X);
    AppendField(Out, "y", e.Y);
  }
  if (e.Shift) AppendField(Out, "shift", e.Shift);
  Out += "}\n";
}

// The keys each kind of line may have, and what they fill.
class TLineReader {
 public:
  TLineReader(const FlatJson::TObject& Object, TRecordLine& Line) : FObject(Object), FLine(Line) {}

  std::string Read() {
    if (FObject.count("recording")) return Start();
    if (FObject.count("event")) return Event();
    if (FObject.count("file")) return File();
    if (FObject.count("font")) return Font();
    if (FObject.count("wm")) return WindowManager();
    return "neither an event nor a file, font or window-manager line";
  }

 private:
  std::string Start() {
    FLine.Kind = TRecordLine::TKind::Start;
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    std::string wrong =
        First({String("recording", name), Number("version", FLine.Version, 1, INT32_MAX)});
    if (!wrong.empty()) return wrong;
    if (name != "tessera") return "\"recording\" is \"" + name + "\", not \"tessera\"";
    if (FLine.Version > RecordingVersion)
      return "a recording of version " + std::to_string(FLine.Version) +
             "; this program replays version " + std::to_string(RecordingVersion) + " and older";
    wrong =
        First({Number("left", left, -MaxCoordinate, MaxCoordinate),
               Number("top", top, -MaxCoordinate, MaxCoordinate),
               Number("width", width, 1, MaxCoordinate), Number("height", height, 1, MaxCoordinate),
               Number("ppi", FLine.PixelsPerInch, 1, 10000), Bool("wm", FLine.WindowManager)});
    FLine.Screen = TRect{left, top, left + width, top + height};
    return wrong.empty() ? Unknown() : wrong;
  }

  std::string Event() {
    FLine.Kind = TRecordLine::TKind::Event;
    std::string kind;
    TPlatformEvent& e = FLine.Event;
    e = TPlatformEvent{};
    std::string wrong = First({String("event", kind)});
    if (!wrong.empty()) return wrong;
    if (!KindFromName(kind, e.Kind)) return "no event is called \"" + kind + "\"";
    int64_t ms = 0;
    wrong = First({Number64("ms", ms), Number("window", FLine.Window, 0, MaxWindows),
                   Optional("x", e.X, -MaxCoordinate, MaxCoordinate),
                   Optional("y", e.Y, -MaxCoordinate, MaxCoordinate),
                   Optional("width", e.Width, 0, MaxCoordinate),
                   Optional("height", e.Height, 0, MaxCoordinate),
                   Optional("button", e.Button, 0, 3), Optional("clicks", e.Clicks, 1, 3),
                   Optional("key", e.Key, 0, 255), Optional("shift", e.Shift, 0, 255)});
    FLine.Milliseconds = ms;
    return wrong.empty() ? Unknown() : wrong;
  }

  std::string File() {
    FLine.Kind = TRecordLine::TKind::File;
    std::string wrong = First({String("file", FLine.Name), String("digest", FLine.Digest)});
    return wrong.empty() ? Unknown() : wrong;
  }

  std::string Font() {
    FLine.Kind = TRecordLine::TKind::Font;
    std::string wrong = First({String("font", FLine.Name)});
    return wrong.empty() ? Unknown() : wrong;
  }

  std::string WindowManager() {
    FLine.Kind = TRecordLine::TKind::WindowManager;
    int64_t ms = 0;
    std::string wrong = First({Bool("wm", FLine.WindowManager), Number64("ms", ms)});
    FLine.Milliseconds = ms;
    return wrong.empty() ? Unknown() : wrong;
  }

  static constexpr int MaxCoordinate = 1 << 20;
  static constexpr int MaxWindows = 1 << 24;

  const FlatJson::TValue* Take(const char* Key) {
    auto found = FObject.find(Key);
    if (found == FObject.end()) return nullptr;
    FUsed++;
    return &found->second;
  }
  std::string String(const char* Key, std::string& Value) {
    const FlatJson::TValue* v = Take(Key);
    if (!v || v->Type != FlatJson::TType::String) return Wants(Key, "a string");
    Value = v->Text;
    return "";
  }
  std::string Bool(const char* Key, bool& Value) {
    const FlatJson::TValue* v = Take(Key);
    if (!v || v->Type != FlatJson::TType::Bool) return Wants(Key, "true or false");
    Value = v->Number != 0;
    return "";
  }
  std::string Number64(const char* Key, int64_t& Value) {
    const FlatJson::TValue* v = Take(Key);
    if (!v || v->Type != FlatJson::TType::Number || v->Number < 0)
      return Wants(Key, "a whole number from 0");
    Value = v->Number;
    return "";
  }
  std::string Number(const char* Key, int& Value, int Low, int High) {
    const FlatJson::TValue* v = Take(Key);
    if (!v || v->Type != FlatJson::TType::Number || v->Number < Low || v->Number > High)
      return Wants(Key,
                   "a whole number from " + std::to_string(Low) + " to " + std::to_string(High));
    Value = int(v->Number);
    return "";
  }
  std::string Optional(const char* Key, int& Value, int Low, int High) {
    return FObject.count(Key) ? Number(Key, Value, Low, High) : "";
  }
  static std::string Wants(const char* Key, const std::string& What) {
    return "\"" + std::string(Key) + "\" wants " + What;
  }
  // The first of several checks that failed, or empty.
  static std::string First(std::initializer_list<std::string> Checks) {
    for (const std::string& check : Checks)
      if (!check.empty()) return check;
    return "";
  }
  // Keys no kind of line knows: a newer writer of the same version would be a fault.
  std::string Unknown() {
    if (FUsed == FObject.size()) return "";
    for (const auto& [key, value] : FObject)
      if (!Known(key)) return "no line has a key \"" + key + "\"";
    return "a key that does not belong on this kind of line";
  }
  static bool Known(const std::string& Key) {
    static const char* keys[] = {"recording", "version", "left", "top",    "width",
                                 "height",    "ppi",     "wm",   "event",  "ms",
                                 "window",    "x",       "y",    "button", "clicks",
                                 "key",       "shift",   "file", "digest", "font"};
    for (const char* k : keys)
      if (Key == k) return true;
    return false;
  }

  const FlatJson::TObject& FObject;
  TRecordLine& FLine;
  size_t FUsed = 0;
};

}  // namespace

void AppendRecordLine(const TRecordLine& Line, std::string& Out) {
  if (Line.Kind == TRecordLine::TKind::Event) return AppendEvent(Line, Out);
  Out += FormatRecordLine(Line);
}

std::string FormatRecordLine(const TRecordLine& Line) {
  switch (Line.Kind) {
    case TRecordLine::TKind::Start:
      return "{\"recording\":\"tessera\"" + Field("version", Line.Version) +
             Field("left", Line.Screen.Left) + Field("top", Line.Screen.Top) +
             Field("width", Line.Screen.Width()) + Field("height", Line.Screen.Height()) +
             Field("ppi", Line.PixelsPerInch) +
             ",\"wm\":" + (Line.WindowManager ? "true" : "false") + "}\n";
    case TRecordLine::TKind::Event: {
      std::string text;
      AppendEvent(Line, text);
      return text;
    }
    case TRecordLine::TKind::File:
      return "{\"file\":" + FlatJson::Quoted(Line.Name) +
             ",\"digest\":" + FlatJson::Quoted(Line.Digest) + "}\n";
    case TRecordLine::TKind::Font:
      return "{\"font\":" + FlatJson::Quoted(Line.Name) + "}\n";
    case TRecordLine::TKind::WindowManager:
      return std::string("{\"wm\":") + (Line.WindowManager ? "true" : "false") +
             Field("ms", Line.Milliseconds) + "}\n";
  }
  return "";
}

std::string ParseRecordLine(std::string_view Text, TRecordLine& Line) {
  if (Text.size() > MaxRecordLineBytes)
    return "longer than " + std::to_string(MaxRecordLineBytes) + " bytes";
  FlatJson::TObject object;
  std::string wrong = FlatJson::Parse(Text, object);
  if (!wrong.empty()) return wrong;
  Line = TRecordLine{};
  return TLineReader(object, Line).Read();
}

std::string BytesDigest(const uint8_t* Bytes, size_t Size) {
  // FNV-1a over whole 64-bit words, then the tail byte by byte: fast enough to digest a
  // picture of megabytes in about a millisecond, and any changed byte changes the result.
  uint64_t hash = 0xcbf29ce484222325ull ^ Size;
  const uint64_t prime = 0x100000001b3ull;
  size_t i = 0;
  for (; i + 8 <= Size; i += 8) {
    uint64_t word;
    std::memcpy(&word, Bytes + i, 8);
    hash = (hash ^ word) * prime;
    hash ^= hash >> 29;
  }
  for (; i < Size; ++i) hash = (hash ^ Bytes[i]) * prime;
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int d = 15; d >= 0; --d, hash >>= 4) text[size_t(d)] = digits[hash & 15];
  return text;
}
