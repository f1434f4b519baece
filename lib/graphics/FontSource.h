#pragma once
// What a face is drawn from: a font file through FreeType, or the library's built-in bitmap
// face. A source holds one face at one size and answers its metrics and glyphs; TFontFace
// measures and draws text with them.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "graphics/FontEngine.h"
#include "graphics/FontGlyph.h"
#include "graphics/FontLocator.h"

class TFontSource {
 public:
  virtual ~TFontSource() = default;

  virtual std::string FamilyName() const = 0;
  virtual std::string FilePath() const = 0;  // empty for the built-in face
  // The glyph for an 8-bit character, rendered on first use and kept.
  const TGlyph& Glyph(uint8_t Byte) const {
    std::optional<TGlyph>& slot = FGlyphs[Byte];
    if (!slot) {
      slot = Render(Byte);
      FGlyphBytes += sizeof(TGlyph) + slot->Coverage.capacity();
    }
    return *slot;
  }
  // What the glyphs kept so far hold, in bytes.
  size_t GlyphBytes() const { return FGlyphBytes; }
  // The pen adjustment between two glyphs, in whole pixels.
  virtual int Kerning(FT_UInt Left, FT_UInt Right) const { return 0; }

  TFontRequest Request;
  int Em = 0, Ascent = 0, Descent = 0;
  // Pixels from the baseline: down to the underline, up to the strike-out line.
  int UnderlineOffset = 1, StrikeOutOffset = 0, LineThickness = 1;

 protected:
  virtual TGlyph Render(uint8_t Byte) const = 0;

 private:
  mutable std::array<std::optional<TGlyph>, 256> FGlyphs;
  mutable size_t FGlyphBytes = 0;
};

// Request at Where through FreeType; null when the file cannot be opened or sized.
std::unique_ptr<TFontSource> OpenFontFileSource(const TFontRequest& Request,
                                                const TFontLocation& Where);

// Request in the built-in face, which every machine has.
std::unique_ptr<TFontSource> BuiltinFontSource(const TFontRequest& Request);
