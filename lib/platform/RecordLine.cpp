/*
 * Converts recording lines between TRecordLine and one line of JSON, and computes digests of byte
 * blocks. An event is written by TEventWriter straight into the caller's buffer, while the other
 * kinds of line are joined as strings. Reading checks the length, lets FlatJson split the text
 * into keys and values, then has TLineReader choose the kind of line by its telling key, check
 * types and ranges and refuse leftover keys. Event names come from one table for both directions.
 * Reading reports a failure as text, and an empty string means success.
 */
#include "platform/RecordLine.h"

#include <array>
#include <charconv>
#include <cstring>
#include <map>

#include "platform/FlatJson.h"

namespace {

struct TKindName {
  TEventKind Kind;
  std::string_view Name;
};
// The order of entries is free, since both lookups go by content. A kind without an entry, such as
// None, is written as "none", which the reader refuses.
constexpr TKindName KindNames[] = {
    {TEventKind::MouseDown, "mousedown"}, {TEventKind::MouseUp, "mouseup"},
    {TEventKind::MouseMove, "mousemove"}, {TEventKind::KeyDown, "keydown"},
    {TEventKind::KeyUp, "keyup"},         {TEventKind::CloseRequest, "close"},
    {TEventKind::Moved, "moved"},         {TEventKind::Resized, "resized"},
    {TEventKind::Activated, "activated"}, {TEventKind::Deactivated, "deactivated"},
    {TEventKind::Minimized, "minimized"}, {TEventKind::Restored, "restored"},
    {TEventKind::Maximized, "maximized"}, {TEventKind::Unmaximized, "unmaximized"},
    {TEventKind::Quit, "quit"},
};

// The same names by kind, looked up at every event without a search.
constexpr auto NamesByKind = [] {
  // Sized by Quit, which must therefore stay the last kind: a table entry for a later one would
  // index past the array and fail to compile.
  std::array<std::string_view, size_t(TEventKind::Quit) + 1> names{};
  for (std::string_view& name : names) name = "none";
  for (const TKindName& entry : KindNames) names[size_t(entry.Kind)] = entry.Name;
  return names;
}();

std::string_view KindName(TEventKind Kind) {
  return size_t(Kind) < NamesByKind.size() ? NamesByKind[size_t(Kind)] : "none";
}

bool KindFromName(const std::string& Name, TEventKind& Kind) {
  for (const TKindName& entry : KindNames)
    if (Name == entry.Name) return Kind = entry.Kind, true;
  return false;
}

// The comma comes first, so a field has to follow a member already written. Key is not escaped.
// Field("ppi", 96) gives ,"ppi":96.
std::string Field(const char* Key, int64_t Value) {
  return std::string(",\"") + Key + "\":" + std::to_string(Value);
}

// Writes an event's line straight into memory: the recording writes one at every event, so
// nothing here allocates, and each key is copied with a length known when compiled.
class TEventWriter {
 public:
  // Out must have room for the whole line: nothing here checks for space, and no terminating zero
  // is written.
  explicit TEventWriter(char* Out) : FOut(Out) {}
  char* End() const { return FOut; }

  template <size_t N>
  void Text(const char (&Literal)[N]) {
    std::memcpy(FOut, Literal, N - 1);
    FOut += N - 1;
  }
  void Name(std::string_view Name) {
    std::memcpy(FOut, Name.data(), Name.size());
    FOut += Name.size();
  }
  // Key comes with its comma, quotes and colon.
  template <size_t N>
  void Field(const char (&Key)[N], int64_t Value) {
    Text(Key);
    Number(Value);
  }

 private:
  // Nearly every number of an event is a coordinate, a count or a window's number, a few
  // digits long: those are written here, inline; the rest as the standard library writes them.
  void Number(int64_t Value) {
    if (Value < 0 || Value >= 100000) {
      FOut = std::to_chars(FOut, FOut + 20, Value).ptr;
      return;
    }
    unsigned v = unsigned(Value);
    // FOut jumps past the number first, then the digits are filled in backwards. For 345 the
    // length is 1 + 1 + 1 = 3, and 5, 4, 3 are written from the right; for 0 the do loop still
    // writes one digit.
    char* at = FOut += 1 + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000);
    do {
      *--at = char('0' + v % 10);
      v /= 10;
    } while (v);
  }

  char* FOut;
};

// The keys each kind of line may have, and what they fill.
class TLineReader {
 public:
  TLineReader(const FlatJson::TObject& Object, TRecordLine& Line) : FObject(Object), FLine(Line) {}

  // The order matters: a start line also has a "wm" key, so "recording" must be looked for before
  // "wm".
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
    // The version is judged before the other keys are read, so a newer recording is refused for
    // its version and not for a key unknown here.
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
    // Filled in even when a check failed, so Line is meaningful only after an empty answer. The
    // limits keep the sums within 2 * 1048576, well inside the range of int.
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
    // The window number goes to FLine.Window, and e.Window stays 0. The optional keys do not
    // depend on the kind of event, so a "mousemove" with a "key" is accepted.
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

  // A lookup that finds its key adds one to FUsed, so a key must be taken a single time per line
  // or the count in Unknown no longer works.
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
    // The range is tested on the 64-bit value before it is narrowed; otherwise 4294967297 would
    // turn into 1 and pass.
    if (!v || v->Type != FlatJson::TType::Number || v->Number < Low || v->Number > High)
      return Wants(Key,
                   "a whole number from " + std::to_string(Low) + " to " + std::to_string(High));
    Value = int(v->Number);
    return "";
  }
  // A missing key is no failure and leaves Value alone. The presence test uses count and not Take,
  // so that FUsed rises once, in Number.
  std::string Optional(const char* Key, int& Value, int Low, int High) {
    return FObject.count(Key) ? Number(Key, Value, Low, High) : "";
  }
  static std::string Wants(const char* Key, const std::string& What) {
    return "\"" + std::string(Key) + "\" wants " + What;
  }
  // The first of several checks that failed, or empty.
  static std::string First(std::initializer_list<std::string> Checks) {
    // Building the list has already run the checks, left to right, so fields after a failed one
    // may be filled too.
    for (const std::string& check : Checks)
      if (!check.empty()) return check;
    return "";
  }
  // Keys no kind of line knows: a newer writer of the same version would be a fault.
  std::string Unknown() {
    // Must run after the fields are read: as many keys taken as the object holds means none is
    // left over. An "event" line that also has a "digest" has one too many, and since that key is
    // known elsewhere it gets the last message.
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

// Returns the position after the newline and writes no terminating zero, so the length is the
// result minus Out. The Window parameter is the number written; Event.Window is not used.
char* FormatEventLine(char* Out, const TPlatformEvent& Event, int Window, int64_t Milliseconds) {
  const TPlatformEvent& e = Event;
  TEventWriter out(Out);
  out.Text("{\"event\":\"");
  out.Name(KindName(e.Kind));
  out.Text("\"");
  out.Field(",\"ms\":", Milliseconds);
  out.Field(",\"window\":", Window);
  // Only what the kind carries, so that lines stay short and say what matters.
  switch (e.Kind) {
    case TEventKind::MouseDown:
      out.Field(",\"button\":", e.Button);
      out.Field(",\"clicks\":", e.Clicks);
      break;
    case TEventKind::MouseUp:
      out.Field(",\"button\":", e.Button);
      break;
    case TEventKind::KeyDown:
    case TEventKind::KeyUp:
      out.Field(",\"key\":", e.Key);
      break;
    case TEventKind::Resized:
      out.Field(",\"width\":", e.Width);
      out.Field(",\"height\":", e.Height);
      break;
    default:
      break;
  }
  if (e.Kind == TEventKind::MouseDown || e.Kind == TEventKind::MouseUp ||
      e.Kind == TEventKind::MouseMove || e.Kind == TEventKind::Moved) {
    out.Field(",\"x\":", e.X);
    out.Field(",\"y\":", e.Y);
  }
  if (e.Shift) out.Field(",\"shift\":", e.Shift);
  out.Text("}\n");
  return out.End();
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
      char text[MaxEventLineBytes];
      // Two char pointers make a string from the range between them, so text needs no terminator.
      return std::string(text, FormatEventLine(text, Line.Event, Line.Window, Line.Milliseconds));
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

// Text must come without the newline that FormatRecordLine appends: the parser takes it for
// something after the object.
std::string ParseRecordLine(std::string_view Text, TRecordLine& Line) {
  if (Text.size() > MaxRecordLineBytes)
    return "longer than " + std::to_string(MaxRecordLineBytes) + " bytes";
  FlatJson::TObject object;
  std::string wrong = FlatJson::Parse(Text, object);
  if (!wrong.empty()) return wrong;
  // A line that is too long or not valid JSON leaves Line untouched; from here on a failure may
  // leave it partly filled.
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
    // Copied because Bytes need not be aligned for a 64-bit read. The word has the machine's byte
    // order, so digests of eight bytes or more depend on it.
    std::memcpy(&word, Bytes + i, 8);
    hash = (hash ^ word) * prime;
    // Multiplication carries a change upwards only; the shift brings high bits back down to the
    // low ones.
    hash ^= hash >> 29;
  }
  for (; i < Size; ++i) hash = (hash ^ Bytes[i]) * prime;
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // The lowest four bits go into the last place, so the text starts with the highest digit and
  // keeps leading zeros.
  for (int d = 15; d >= 0; --d, hash >>= 4) text[size_t(d)] = digits[hash & 15];
  return text;
}
