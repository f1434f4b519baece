#pragma once
// Reads the text of a form definition into a tree of objects, each with a name, a class, its
// properties and its children in the order the text gives them. A definition looks like
//
//   # a comment line
//   object frmMain: TfrmMain
//     Caption = "frmMain"
//     Font.Style = [fsBold]
//     object btnOk: TButton
//       OnClick = btnOkClick
//     end
//   end
//
// Values are 32-bit integers, double-quoted strings (with \" and \\ as the only escapes),
// identifiers and sets of identifiers. Any fault throws EReadError naming the resource and
// the line. Hostile text is bounded: depth, object count and statement length are limited.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TDefinitionValue {
  // Scoped, so that the kind Integer and the field Integer can share the name.
  enum class TKind { Integer, String, Identifier, Set } Kind = TKind::Integer;
  int32_t Integer = 0;
  std::string Text;                // the string without its quotes and escapes, or the identifier
  std::vector<std::string> Items;  // the identifiers of a set
};

struct TDefinitionProperty {
  std::string Name;  // an identifier or a dotted path such as Font.Height
  TDefinitionValue Value;
  int Line = 0;
};

struct TDefinitionObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TDefinitionProperty> Properties;
  std::vector<TDefinitionObject> Children;
};

namespace DefinitionLimits {
inline constexpr int MaxDepth = 32;
inline constexpr int MaxObjects = 10000;
inline constexpr size_t MaxLineBytes = 4096;
}  // namespace DefinitionLimits

// Parses Text, the definition stored as ResourceName, which only names it in messages.
TDefinitionObject ParseDefinition(std::string_view Text, const std::string& ResourceName);
