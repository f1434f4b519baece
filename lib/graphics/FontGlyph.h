#pragma once
// Single glyphs of an 8-bit character set, rasterised by FreeType into coverage bitmaps.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

// Light hinting for every glyph, so the same text gives the same pixels on every run.
inline constexpr FT_Int32 GlyphLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

struct TGlyph {
  FT_UInt Index = 0;  // the face's glyph index; 0 takes no part in kerning
  int Advance = 0;    // pen movement in whole pixels
  int Left = 0;       // bitmap's left edge, from the pen position
  int Top = 0;        // bitmap's top row, in pixels above the baseline
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Coverage;  // Width * Height, top row first, 0 = none, 255 = full
};

// Synthetic styles for files that lack a real bold or italic.
struct TGlyphStyle {
  bool Embolden = false;
  double Shear = 0;
};

// The Unicode code point an 8-bit character stands for (Windows-1252, which is Latin-1 with
// printable characters in 0x80-0x9F), or 0 for a control character, which draws nothing.
char32_t CodePointOfByte(uint8_t Byte);

// The glyph for Byte at the face's active size. A character the face lacks gets its
// "missing" glyph; a glyph FreeType cannot load comes back empty, never as an error.
TGlyph RenderGlyph(FT_Face Face, uint8_t Byte, const TGlyphStyle& Style);
