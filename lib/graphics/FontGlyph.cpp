#include "graphics/FontGlyph.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <array>

namespace {

// Windows-1252 in 0x80-0x9F; zero marks the five positions it leaves undefined.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Glyph bitmaps beyond this edge length are not kept: the em is capped far below it, so only a
// broken outline could ask for one.
constexpr unsigned MaxBitmapEdge = 4096;

bool LoadGlyph(FT_Face Face, FT_UInt& Index) {
  if (FT_Load_Glyph(Face, Index, GlyphLoadFlags) == 0) return true;
  if (Index == 0) return false;
  Index = 0;
  return FT_Load_Glyph(Face, 0, GlyphLoadFlags) == 0;
}

// Applies the synthetic styles to the loaded outline; returns the extra advance in 26.6.
FT_Pos ApplyStyle(FT_Face Face, const TGlyphStyle& Style) {
  FT_GlyphSlot slot = Face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
  if (Style.Shear != 0) {
    FT_Matrix shear{0x10000, FT_Fixed(Style.Shear * 0x10000), 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (!Style.Embolden) return 0;
  // The same strength FreeType's own emboldening uses: a 24th of the em.
  FT_Pos strength = FT_MulFix(Face->units_per_EM, Face->size->metrics.y_scale) / 24;
  FT_Outline_EmboldenXY(&slot->outline, strength, strength);
  return strength;
}

void CopyCoverage(const FT_Bitmap& Bitmap, TGlyph& Glyph) {
  if (Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !Bitmap.buffer) return;
  if (Bitmap.width > MaxBitmapEdge || Bitmap.rows > MaxBitmapEdge) return;
  Glyph.Width = int(Bitmap.width);
  Glyph.Height = int(Bitmap.rows);
  Glyph.Coverage.resize(size_t(Glyph.Width) * Glyph.Height);
  int pitch = Bitmap.pitch;
  const unsigned char* top =
      pitch >= 0 ? Bitmap.buffer : Bitmap.buffer + (Glyph.Height - 1) * -pitch;
  for (int row = 0; row < Glyph.Height; ++row)
    std::copy_n(top + row * pitch, Glyph.Width, Glyph.Coverage.begin() + size_t(row) * Glyph.Width);
}

}  // namespace

char32_t CodePointOfByte(uint8_t Byte) {
  if (Byte < 0x20 || Byte == 0x7F) return 0;
  if (Byte >= 0x80 && Byte < 0xA0) return HighControlRange[Byte - 0x80];
  return Byte;
}

TGlyph RenderGlyph(FT_Face Face, uint8_t Byte, const TGlyphStyle& Style) {
  TGlyph glyph;
  char32_t codePoint = CodePointOfByte(Byte);
  if (codePoint == 0) return glyph;
  FT_UInt index = FT_Get_Char_Index(Face, codePoint);
  if (!LoadGlyph(Face, index)) return glyph;
  FT_Pos extra = ApplyStyle(Face, Style);
  FT_GlyphSlot slot = Face->glyph;
  glyph.Index = index;
  glyph.Advance = std::max(0, int((slot->advance.x + extra + 32) >> 6));
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  CopyCoverage(slot->bitmap, glyph);
  return glyph;
}
