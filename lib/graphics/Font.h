#pragma once
// A font as the program describes it: family name, height, style, colour. The face behind
// it is found and cached on first use after a change.
#include <memory>

#include "graphics/Color.h"
#include "objects/Object.h"

class TFontFace;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;
inline constexpr int DEFAULT_CHARSET = 1;

class TFont : public TObject {
  TESSERA_CLASS(TFont, TObject)
 public:
  TFont();
  ~TFont() override;

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& Value) { FName = Value, FFace.reset(); }
  // Negative: the em size in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value, FFace.reset(); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value, FFace.reset(); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  int Charset() const { return FCharset; }
  void SetCharset(int Value) { FCharset = Value; }
  void Assign(const TFont& Source);

  const TFontFace& Face();

 private:
  AnsiString FName;
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  int FCharset = DEFAULT_CHARSET;
  std::shared_ptr<TFontFace> FFace;
};
