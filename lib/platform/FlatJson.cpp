/*
 * Reads a one-level JSON object into a map, and writes strings in a form the reader takes back.
 * Parse empties the map and runs a TParser, whose single cursor moves forward through the text
 * without backing up. The parsing helpers answer true or false and may leave a precise message in
 * FError; Object turns a failure into returned text, where an empty string means success. Quoted
 * escapes what String undoes, so a string written and read again keeps its bytes.
 */
#include "platform/FlatJson.h"

namespace FlatJson {
namespace {

class TParser {
 public:
  // Keeps a view, so the text must outlive the parser; cursor and error are not reset, so one
  // parser serves one parse.
  explicit TParser(std::string_view Text) : FText(Text) {}

  // Keys read before a failure stay in Object, so its content counts only after an empty answer. A
  // comma must be followed by another key: {"a":1,} fails at byte 8.
  std::string Object(TObject& Object) {
    Space();
    if (!Take('{')) return Wrong("an object does not start with {");
    Space();
    if (Take('}')) return End();
    for (;;) {
      std::string key;
      TValue value;
      Space();
      if (!String(key)) return FError.empty() ? Wrong("a key is not a string") : FError;
      Space();
      if (!Take(':')) return Wrong("a key is not followed by :");
      Space();
      if (!Value(value))
        return FError.empty() ? Wrong("a value is not a string, number or boolean") : FError;
      // Tested before the insertion, so the map cannot grow past the limit.
      if (Object.size() >= MaxKeys) return Wrong("more than " + std::to_string(MaxKeys) + " keys");
      if (!Object.emplace(std::move(key), std::move(value)).second)
        return Wrong("a key comes twice");
      Space();
      if (Take('}')) return End();
      if (!Take(',')) return Wrong("values are not separated by ,");
    }
  }

 private:
  std::string End() {
    Space();
    return FAt == FText.size() ? "" : Wrong("something follows the object");
  }
  std::string Wrong(const std::string& What) {
    return What + " at byte " + std::to_string(FAt + 1);
  }
  // A newline is not skipped, so a line must come without its final \n; a \r left from a CRLF
  // ending is accepted.
  void Space() {
    while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\r'))
      ++FAt;
  }
  bool Take(char C) {
    if (FAt < FText.size() && FText[FAt] == C) return ++FAt, true;
    return false;
  }
  // Near the end of the text substr gives a shorter piece, which then does not match. What follows
  // the word is left to the caller: truex passes here and fails at the separator.
  bool Literal(std::string_view Word) {
    if (FText.substr(FAt, Word.size()) != Word) return false;
    FAt += Word.size();
    return true;
  }

  bool Value(TValue& Value) {
    if (FAt >= FText.size()) return false;
    char c = FText[FAt];
    if (c == '"') return Value.Type = TType::String, String(Value.Text);
    if (Literal("true")) return Value.Type = TType::Bool, Value.Number = 1, true;
    if (Literal("false")) return Value.Type = TType::Bool, Value.Number = 0, true;
    Value.Type = TType::Number;
    return Number(Value.Number);
  }

  // A whole number of at most 18 digits, so that it never overflows.
  bool Number(int64_t& Value) {
    // The sign is taken before start is set, so it does not use up one of the 18 digits.
    bool negative = Take('-');
    size_t start = FAt;
    int64_t value = 0;
    while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') {
      if (FAt - start >= 18) return FError = Wrong("a number of more than 18 digits"), false;
      value = value * 10 + (FText[FAt++] - '0');
    }
    if (FAt == start) return false;
    if (FAt < FText.size() && (FText[FAt] == '.' || FText[FAt] == 'e' || FText[FAt] == 'E'))
      return FError = Wrong("a number that is not whole"), false;
    Value = negative ? -value : value;
    return true;
  }

  // Appends to Out, so the caller passes an empty string.
  bool String(std::string& Out) {
    if (!Take('"')) return false;
    while (FAt < FText.size()) {
      unsigned char c = static_cast<unsigned char>(FText[FAt++]);
      if (c == '"') return true;
      if (c < 0x20) return FError = Wrong("a control character in a string"), false;
      if (c != '\\') {
        Out += char(c);
        continue;
      }
      if (FAt >= FText.size()) break;
      char e = FText[FAt++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          Out += e;
          break;
        case 'n':
          Out += '\n';
          break;
        case 't':
          Out += '\t';
          break;
        case 'r':
          Out += '\r';
          break;
        case 'b':
          Out += '\b';
          break;
        case 'f':
          Out += '\f';
          break;
        case 'u': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            if (FAt >= FText.size()) return FError = Wrong("a string ends inside \\u"), false;
            char h = FText[FAt++];
            int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
            if (digit < 0) return FError = Wrong("\\u wants four hexadecimal digits"), false;
            code = code * 16 + unsigned(digit);
          }
          if (code > 0xFF) return FError = Wrong("a character above \\u00ff"), false;
          Out += char(code);
          break;
        }
        default:
          return FError = Wrong("an unknown escape in a string"), false;
      }
    }
    FError = Wrong("a string does not end");
    return false;
  }

  std::string_view FText;
  size_t FAt = 0;
  std::string FError;
};

}  // namespace

std::string Parse(std::string_view Text, TObject& Object) {
  Object.clear();
  return TParser(Text).Object(Object);
}

std::string Quoted(std::string_view Text) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : Text) {
    // A plain char may be signed: without the conversion the byte E9 would be negative and index
    // before the start of digits.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c > 0x7e) {
      out += "\\u00";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace FlatJson
