#pragma once
// The glyphs of the built-in face, as scripts/make_fallback_font.py draws them: one bitmap per
// printable ASCII character at an 11-pixel em, and a box for every other character.
#include <array>
#include <cstdint>

namespace BuiltinGlyphs {

inline constexpr int CellHeight = 13;  // rows of every glyph, top first
inline constexpr int Baseline = 10;    // rows above the baseline: the design size's ascent
inline constexpr int DesignEm = 11;
inline constexpr int FirstChar = 0x20, LastChar = 0x7E;
inline constexpr int GlyphCount = LastChar - FirstChar + 2;  // the last is the missing glyph

struct TBitmapGlyph {
  uint8_t Width;                         // columns of ink; the pen moves one more
  std::array<uint8_t, CellHeight> Rows;  // bit 0 is the leftmost column
};

extern const std::array<TBitmapGlyph, GlyphCount> Glyphs;

}  // namespace BuiltinGlyphs
