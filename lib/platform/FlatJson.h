#pragma once
// The JSON of one recording line: an object whose values are strings, whole numbers or
// booleans, nothing nested. Parsing is strict (no duplicate keys, nothing after the object)
// and bounded by the text it is given.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace FlatJson {

enum class TType { String, Number, Bool };
struct TValue {
  TType Type = TType::Number;
  int64_t Number = 0;  // Number, and Bool as 0 or 1
  std::string Text;    // String, Latin-1: \u escapes above 00FF are refused
};
using TObject = std::map<std::string, TValue>;

inline constexpr size_t MaxKeys = 32;

// Fills Object from Text; on failure returns what is wrong and where (a byte offset).
std::string Parse(std::string_view Text, TObject& Object);
// Text as a JSON string, quotes included; bytes above 127 and controls as \u escapes.
std::string Quoted(std::string_view Text);

}  // namespace FlatJson
