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
  FFace.reset();
}

const TFontFace& TFont::Face() {
  if (!FFace) {
    TFontSpec spec;
    spec.Name = FName.Str();
    spec.Height = FHeight;
    spec.Bold = FStyle & fsBold;
    spec.Italic = FStyle & fsItalic;
    spec.Underline = FStyle & fsUnderline;
    spec.StrikeOut = FStyle & fsStrikeOut;
    FFace = TFontFace::Get(spec);
  }
  return *FFace;
}
