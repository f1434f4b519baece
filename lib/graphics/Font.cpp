/*
 * Holds a font description and looks up its face on demand, keeping it until name, height or style
 * changes.
 */
#include "graphics/Font.h"

#include "graphics/FontEngine.h"

TESSERA_PLAIN_CLASS(TFont)

TFont::TFont() : FName("MS Sans Serif") {}
TFont::~TFont() = default;

void TFont::Assign(const TFont& Source) {
  FName = Source.FName;
  FHeight = Source.FHeight;
  FStyle = Source.FStyle;
  FColor = Source.FColor;
  FCharset = Source.FCharset;
  // Face() looks up again after this; colour and charset are not part of its request.
  FFace.reset();
}

const TFontFace& TFont::Face() {
  if (!FFace) {
    TFontRequest request;
    request.Name = FName.Str();
    request.Height = FHeight;
    request.Bold = FStyle & fsBold;
    request.Italic = FStyle & fsItalic;
    request.Underline = FStyle & fsUnderline;
    request.StrikeOut = FStyle & fsStrikeOut;
    FFace = TFontFace::Get(request);
  }
  return *FFace;
}
