/*
 * Turns parsed definition values into typed ones by checking the value's kind first and then, for
 * symbolic values, searching a name table. Colours and charsets accept either a plain integer or
 * an identifier, while font styles need a set. Bad input ends in Invalid, which throws, so no
 * reader returns a fallback value. MulDiv stands apart: it reports failure through its result
 * instead of an exception.
 */
#include "forms/PropertyValues.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "graphics/Font.h"
#include "objects/Class.h"
#include "objects/Exception.h"

namespace {

[[noreturn]] void Invalid() { throw EReadError(Messages::InvalidPropertyValue); }

struct TNamedValue {
  const char* Name;
  int Value;
};

const TNamedValue ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clBlue", clBlue},
    {"clWhite", clWhite},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clHighlight", clHighlight},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
};

const TNamedValue CharsetNames[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}};

const TNamedValue FontStyleNames[] = {{"fsBold", fsBold},
                                      {"fsItalic", fsItalic},
                                      {"fsUnderline", fsUnderline},
                                      {"fsStrikeOut", fsStrikeOut}};

// N is deduced from the array, so a table can grow without a separate count. An unknown name
// throws, which is why no return follows.
template <size_t N>
int Lookup(const TNamedValue (&Table)[N], const std::string& Name) {
  for (const TNamedValue& entry : Table)
    if (SameText(entry.Name, Name)) return entry.Value;
  Invalid();
}

}  // namespace

int ReadInteger(const TDefinitionValue& Value) {
  if (Value.Kind != TDefinitionValue::TKind::Integer) Invalid();
  return Value.Integer;
}

bool ReadBoolean(const TDefinitionValue& Value) {
  std::string name = ReadIdentifier(Value);
  if (SameText(name, "true")) return true;
  if (SameText(name, "false")) return false;
  Invalid();
}

std::string ReadString(const TDefinitionValue& Value) {
  if (Value.Kind != TDefinitionValue::TKind::String) Invalid();
  return Value.Text;
}

std::string ReadIdentifier(const TDefinitionValue& Value) {
  if (Value.Kind != TDefinitionValue::TKind::Identifier) Invalid();
  return Value.Text;
}

TColor ReadColor(const TDefinitionValue& Value) {
  // An integer is passed through unchecked; only names are held to the table.
  if (Value.Kind == TDefinitionValue::TKind::Integer) return Value.Integer;
  return Lookup(ColorNames, ReadIdentifier(Value));
}

int ReadFontStyles(const TDefinitionValue& Value) {
  if (Value.Kind != TDefinitionValue::TKind::Set) Invalid();
  int styles = 0;
  // The styles combine as bits, so order and repeats do not matter and an empty set gives 0.
  for (const std::string& item : Value.Items) styles |= Lookup(FontStyleNames, item);
  return styles;
}

int ReadCharset(const TDefinitionValue& Value) {
  if (Value.Kind == TDefinitionValue::TKind::Integer) return Value.Integer;
  return Lookup(CharsetNames, ReadIdentifier(Value));
}

int MulDiv(int A, int B, int C) {
  // -1 stands for division by zero and for overflow, and a caller can't tell it from a true result
  // of -1.
  if (C == 0) return -1;
  int64_t product = int64_t(A) * B;
  bool negative = (product < 0) != (C < 0);
  // Adding half the divisor to the magnitude before dividing rounds halves away from zero: 5 * 1 /
  // 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. The 64-bit product can't overflow for two
  // 32-bit factors.
  int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(C)) / 2) / std::llabs(int64_t(C));
  int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return int(result);
}
