#pragma once
// Reading typed values out of a form definition's property values. Each throws
// EReadError("Invalid property value") when the value has the wrong kind or is unknown.
#include <string>

#include "forms/DefinitionParser.h"
#include "graphics/Color.h"

int ReadInteger(const TDefinitionValue& Value);
bool ReadBoolean(const TDefinitionValue& Value);
std::string ReadString(const TDefinitionValue& Value);
std::string ReadIdentifier(const TDefinitionValue& Value);
TColor ReadColor(const TDefinitionValue& Value);    // a number or a colour name (clRed, clBtnFace)
int ReadFontStyles(const TDefinitionValue& Value);  // a set of fsBold, fsItalic, ...
int ReadCharset(const TDefinitionValue& Value);

// a * b / c rounded to nearest, halves away from zero, as sizes are scaled.
int MulDiv(int A, int B, int C);
