/*
 * Turns definition text into an object tree in one forward pass, one statement per line.
 * ParseDefinition pulls lines from the reader, skips blank and '#' lines and gives each other line
 * to a fresh scanner; ParseStatement decides what the line means and drives the builder. The
 * builder keeps unfinished objects on a stack and moves each into its parent when its 'end'
 * arrives. Faults leave through Fail as an exception, so a caller never receives a partial tree.
 * The helpers hold views and references into the arguments of ParseDefinition and must not outlive
 * that call.
 */
#include "forms/DefinitionParser.h"

#include <climits>
#include <optional>

#include "objects/Exception.h"
#include "objects/Format.h"

namespace {

[[noreturn]] void Fail(const std::string& Resource, int Line, const std::string& What) {
  throw EReadError(
      Format("Error in form definition %s at line %d: %s", Resource.c_str(), Line, What.c_str()));
}

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
// Plain ASCII ranges make names independent of the locale; bytes of a multi-byte UTF-8 character
// match none of them.
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsIdentifierPart(char C) { return IsLetter(C) || IsDigit(C); }

// Hands out the lines of the text one at a time without their "\n" or "\r\n", numbered
// from 1. A line may hold anything; only statements are checked.
class TLineReader {
 public:
  TLineReader(std::string_view Text, const std::string& Resource)
      : FText(Text), FResource(Resource) {
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FText.remove_prefix(3);  // a UTF-8 mark
  }

  bool Next(std::string_view& Line) {
    // A final newline does not produce an extra empty line: after "a\n" the position is 2, the
    // size of the text, and reading stops.
    if (FPosition >= FText.size()) return false;
    if (FNumber == INT_MAX) Fail(FResource, FNumber, "too many lines");
    size_t newline = FText.find('\n', FPosition);
    size_t stop = newline == std::string_view::npos ? FText.size() : newline;
    Line = FText.substr(FPosition, stop - FPosition);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    // Without a newline, stop is the size of the text and this lands one past it, which is why the
    // test above uses >= and not ==.
    FPosition = stop + 1;
    ++FNumber;
    return true;
  }

  // The number of the line last handed out; 1 before the first, so that errors about an
  // empty text still name a line.
  int Number() const { return FNumber > 0 ? FNumber : 1; }

 private:
  std::string_view FText;
  const std::string& FResource;
  size_t FPosition = 0;
  int FNumber = 0;
};

// A cursor over one statement. Every read skips the blanks before it; a fault names the
// resource and the line of the statement.
class TStatementScanner {
 public:
  TStatementScanner(std::string_view Text, const std::string& Resource, int Line)
      : FText(Text), FResource(Resource), FLine(Line) {}

  // The leading :: is needed because this member hides the free function of the same name; without
  // it the call would not reach that function.
  [[noreturn]] void Fail(const std::string& What) const { ::Fail(FResource, FLine, What); }

  bool AtEnd() {
    SkipBlanks();
    return FPosition >= FText.size();
  }

  // Consumes C only on a match. On a mismatch only blanks are skipped, so the caller can try
  // another character or report the fault.
  bool Accept(char C) {
    SkipBlanks();
    if (FPosition < FText.size() && FText[FPosition] == C) return ++FPosition, true;
    return false;
  }

  bool AtIdentifier() {
    SkipBlanks();
    return FPosition < FText.size() && IsLetter(FText[FPosition]);
  }

  // An identifier, or a failure with Missing as the message when there is none.
  std::string ReadIdentifier(const char* Missing) {
    if (!AtIdentifier()) Fail(Missing);
    size_t start = FPosition;
    while (FPosition < FText.size() && IsIdentifierPart(FText[FPosition])) ++FPosition;
    return std::string(FText.substr(start, FPosition - start));
  }

  // Identifiers joined by dots with nothing between them, as in Font.Height.
  std::string ReadPath() {
    std::string path = ReadIdentifier("expected a property name");
    while (FPosition < FText.size() && FText[FPosition] == '.') {
      ++FPosition;
      // Tested here because ReadIdentifier skips blanks first and would let "Font. Height" through
      // as one path.
      if (FPosition >= FText.size() || !IsLetter(FText[FPosition]))
        Fail("expected a name after '.' in the property name");
      path += '.';
      path += ReadIdentifier("expected a name after '.' in the property name");
    }
    return path;
  }

  TDefinitionValue ReadValue() {
    TDefinitionValue value;
    // AtEnd has also skipped the blanks, so the position is on a real character, which alone picks
    // the kind of value.
    if (AtEnd()) Fail("expected a value after '='");
    char first = FText[FPosition];
    if (first == '-' || IsDigit(first)) {
      value.Kind = TDefinitionValue::TKind::Integer;
      value.Integer = ReadInteger();
    } else if (first == '"') {
      value.Kind = TDefinitionValue::TKind::String;
      value.Text = ReadString();
    } else if (first == '[') {
      value.Kind = TDefinitionValue::TKind::Set;
      value.Items = ReadSet();
    } else if (IsLetter(first)) {
      value.Kind = TDefinitionValue::TKind::Identifier;
      value.Text = ReadIdentifier("expected a value after '='");
    } else {
      Fail("expected a number, string, identifier or set after '='");
    }
    return value;
  }

  void ExpectEnd(const char* Message) {
    if (!AtEnd()) Fail(Message);
  }

 private:
  void SkipBlanks() {
    while (FPosition < FText.size() && IsBlank(FText[FPosition])) ++FPosition;
  }

  // Expects the position on '-' or a digit and stops at the first non-digit. For "12ab" it returns
  // 12, and the caller's ExpectEnd then rejects the rest.
  int32_t ReadInteger() {
    bool negative = FText[FPosition] == '-';
    if (negative) ++FPosition;
    if (FPosition >= FText.size() || !IsDigit(FText[FPosition])) Fail("expected a digit after '-'");
    // The limit is checked digit by digit, so the sum never grows past 11 digits.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    while (FPosition < FText.size() && IsDigit(FText[FPosition])) {
      // For 2147483648 the tenth digit takes the magnitude past the positive limit and fails; with
      // a minus sign the limit is one higher, so the lowest 32-bit value is accepted.
      magnitude = magnitude * 10 + (FText[FPosition++] - '0');
      if (magnitude > limit) Fail("integer out of range");
    }
    // The sign is applied while the number is still 64 bits wide, since 2147483648 itself does not
    // fit the result type.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
  }

  std::string ReadString() {
    std::string text;
    ++FPosition;  // the opening quote
    for (;;) {
      if (FPosition >= FText.size()) Fail("unterminated string");
      char c = FText[FPosition++];
      // Only an unescaped quote gets here, because the escape branch consumes the character after
      // a backslash itself.
      if (c == '"') return text;
      if (c == '\\') {
        if (FPosition >= FText.size()) Fail("unterminated string");
        c = FText[FPosition++];
        if (c != '"' && c != '\\')
          Fail("unknown escape in string (only \\\" and \\\\ are allowed)");
      } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        // The unsigned cast in the condition keeps UTF-8 bytes out of this branch; where char is
        // signed they would be negative and count as below 0x20.
        Fail("control character in string");
      }
      text += c;
    }
  }

  // Accepts "[]" as an empty set and keeps order and duplicates. "[a,]" fails, because an
  // identifier must follow each comma. The set has to close on its own line, as the scanner sees
  // no other.
  std::vector<std::string> ReadSet() {
    std::vector<std::string> items;
    ++FPosition;  // the opening bracket
    if (Accept(']')) return items;
    for (;;) {
      if (AtEnd()) Fail("unterminated set");
      items.push_back(ReadIdentifier("expected an identifier in set"));
      if (Accept(']')) return items;
      // Asked before the comma so that "[a" is reported as unterminated, while "[a b]" gets the
      // message about the separator.
      if (AtEnd()) Fail("unterminated set");
      if (!Accept(',')) Fail("expected ',' or ']' in set");
    }
  }

  std::string_view FText;
  const std::string& FResource;
  int FLine;
  size_t FPosition = 0;
};

// Builds the tree from statements, keeping the open objects on a stack of its own so that
// nesting never becomes recursion here.
class TDefinitionBuilder {
 public:
  explicit TDefinitionBuilder(const std::string& Resource) : FResource(Resource) {}

  bool Finished() const { return FRoot.has_value(); }
  bool InsideObject() const { return !FOpen.empty(); }

  void Open(std::string Name, std::string ClassName, int Line) {
    // Tested before the push, so 32 objects may be open at once and the 33rd fails. The bound
    // matters beyond this class: destroying the tree recurses through Children.
    if (static_cast<int>(FOpen.size()) >= DefinitionLimits::MaxDepth)
      Fail(FResource, Line, Format("objects nested deeper than %d", DefinitionLimits::MaxDepth));
    if (FObjectCount >= DefinitionLimits::MaxObjects)
      Fail(FResource, Line, Format("more than %d objects", DefinitionLimits::MaxObjects));
    // Never lowered by Close, so the limit covers the whole definition and not just the open
    // objects.
    ++FObjectCount;
    TDefinitionObject object;
    object.Name = std::move(Name);
    object.ClassName = std::move(ClassName);
    object.Line = Line;
    FOpen.push_back(std::move(object));
  }

  // Needs an open object, since back() on an empty stack is undefined; ParseStatement checks
  // InsideObject first.
  void AddProperty(TDefinitionProperty Property) {
    FOpen.back().Properties.push_back(std::move(Property));
  }

  // The object is moved out before the pop destroys its slot; what is then on top is its parent.
  // With nothing left on the stack it was the outermost object and becomes the root, which makes
  // Finished true.
  void Close() {
    TDefinitionObject object = std::move(FOpen.back());
    FOpen.pop_back();
    if (FOpen.empty())
      FRoot = std::move(object);
    else
      FOpen.back().Children.push_back(std::move(object));
  }

  TDefinitionObject Finish(int LastLine) {
    // Comes before the root test, because an unclosed object also leaves FRoot unset and would be
    // reported as an empty definition. The innermost open object is the one named.
    if (!FOpen.empty()) {
      const TDefinitionObject& open = FOpen.back();
      Fail(FResource, LastLine,
           Format("missing 'end' for object %s (opened at line %d)", open.Name.c_str(), open.Line));
    }
    if (!FRoot) Fail(FResource, LastLine, "empty definition");
    // Moves the tree out, so this is to be called once, at the end.
    return std::move(*FRoot);
  }

 private:
  const std::string& FResource;
  std::vector<TDefinitionObject> FOpen;
  std::optional<TDefinitionObject> FRoot;
  int FObjectCount = 0;
};

void ParseObjectHeader(TStatementScanner& Scanner, TDefinitionBuilder& Builder, int Line) {
  std::string name = Scanner.ReadIdentifier("expected an object name after 'object'");
  if (!Scanner.Accept(':')) Scanner.Fail("expected ':' after the object name");
  std::string className = Scanner.ReadIdentifier("expected a class name after ':'");
  Scanner.ExpectEnd("unexpected text after the class name");
  Builder.Open(std::move(name), std::move(className), Line);
}

void ParseStatement(TStatementScanner& Scanner, TDefinitionBuilder& Builder, int Line) {
  if (!Scanner.AtIdentifier()) Scanner.Fail("expected 'object', 'end' or a property name");
  TDefinitionProperty property;
  property.Name = Scanner.ReadPath();
  property.Line = Line;
  // Keywords are compared exactly and as whole paths: "Object" or "object.X" is taken as a
  // property name. This test precedes the InsideObject check because the outermost object opens
  // while the stack is empty.
  if (property.Name == "object") return ParseObjectHeader(Scanner, Builder, Line);
  if (!Builder.InsideObject()) {
    if (property.Name == "end") Scanner.Fail("'end' without a matching 'object'");
    Scanner.Fail("expected 'object' before the first property");
  }
  if (property.Name == "end") {
    Scanner.ExpectEnd("unexpected text after 'end'");
    return Builder.Close();
  }
  if (!Scanner.Accept('=')) Scanner.Fail("expected '=' after property name");
  property.Value = Scanner.ReadValue();
  Scanner.ExpectEnd("unexpected text after the value");
  Builder.AddProperty(std::move(property));
}

}  // namespace

TDefinitionObject ParseDefinition(std::string_view Text, const std::string& ResourceName) {
  TLineReader reader(Text, ResourceName);
  TDefinitionBuilder builder(ResourceName);
  std::string_view line;
  while (reader.Next(line)) {
    size_t first = line.find_first_not_of(" \t");
    // Skipping comes before the checks below, so blank and comment lines may be of any length and
    // may follow the last 'end'. A '#' later in a line starts no comment.
    if (first == std::string_view::npos || line[first] == '#') continue;
    int number = reader.Number();
    if (line.size() > DefinitionLimits::MaxLineBytes)
      Fail(ResourceName, number,
           Format("line longer than %zu bytes", DefinitionLimits::MaxLineBytes));
    // One definition holds one outermost object; a second 'object' after its 'end' fails here too.
    if (builder.Finished()) Fail(ResourceName, number, "unexpected text after the last 'end'");
    TStatementScanner scanner(line, ResourceName, number);
    ParseStatement(scanner, builder, number);
  }
  return builder.Finish(reader.Number());
}
