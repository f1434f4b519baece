// The built-in face: the bitmap glyphs of FontBuiltinGlyphs at any em. A glyph is resampled
// from its design size with 4 by 4 samples per pixel, so whole multiples of the design em stay
// crisp and other sizes get antialiased edges; an em one pixel from a multiple is drawn at that
// multiple, as a bitmap face has no better size to offer there. Bold thickens each row by a column
// at the design size without closing one-column gaps; italic slants the samples by a fifth of their
// height above the baseline.
#include <algorithm>
#include <cstdlib>

#include "graphics/FontBuiltinGlyphs.h"
#include "graphics/FontSource.h"

namespace {

using BuiltinGlyphs::Baseline;
using BuiltinGlyphs::CellHeight;
using BuiltinGlyphs::DesignEm;

constexpr int Samples = 4;      // per pixel, in each direction
constexpr int ItalicSlant = 5;  // one column of slant for this many rows of height

// Rounds A / B to the nearest integer, halves up; B > 0.
int64_t RoundDivide(int64_t A, int64_t B) {
  return A >= 0 ? (2 * A + B) / (2 * B) : -((-2 * A + B) / (2 * B));
}
int64_t FloorDivide(int64_t A, int64_t B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

// The em the glyphs are drawn at for a requested em.
int DrawnEm(int Em) {
  int multiple = std::max(1, int(RoundDivide(Em, DesignEm))) * DesignEm;
  return std::abs(Em - multiple) <= 1 ? multiple : Em;
}

int AscentAt(int Em) { return int(RoundDivide(int64_t(Baseline) * DrawnEm(Em), DesignEm)); }
int DescentAt(int Em) {
  return int(RoundDivide(int64_t(CellHeight - Baseline) * DrawnEm(Em), DesignEm));
}

// The largest em whose cell is at most Height pixels tall (1 when even that is taller).
int EmForCellHeight(int Height) {
  int em = std::clamp(Height * DesignEm / CellHeight + 1, 1, TFontFace::MaxEmPixels);
  while (em > 1 && AscentAt(em) + DescentAt(em) > Height) --em;
  while (em < TFontFace::MaxEmPixels && AscentAt(em + 1) + DescentAt(em + 1) <= Height) ++em;
  return em;
}

int EmForHeight(int Height) {
  if (Height == 0) return TFontFace::DefaultEmPixels;
  if (Height < 0) return int(std::clamp<int64_t>(-int64_t(Height), 1, TFontFace::MaxEmPixels));
  return EmForCellHeight(std::min(Height, TFontFace::MaxEmPixels * 4));
}

// The design glyph standing for an 8-bit character: printable ASCII is drawn, a no-break
// space is a space, any other character the missing glyph's box.
const BuiltinGlyphs::TBitmapGlyph& DesignGlyph(uint8_t Byte) {
  if (Byte == 0xA0) Byte = ' ';
  if (Byte >= BuiltinGlyphs::FirstChar && Byte <= BuiltinGlyphs::LastChar)
    return BuiltinGlyphs::Glyphs[Byte - BuiltinGlyphs::FirstChar];
  return BuiltinGlyphs::Glyphs.back();
}

class TBuiltinSource : public TFontSource {
 public:
  explicit TBuiltinSource(const TFontRequest& Wanted) {
    Request = Wanted;
    Em = EmForHeight(Wanted.Height);
    FDrawnEm = DrawnEm(Em);
    Ascent = AscentAt(Em);
    Descent = DescentAt(Em);
    LineThickness = std::max(1, int(RoundDivide(FDrawnEm, DesignEm)));
    UnderlineOffset = std::clamp(LineThickness, 0, std::max(0, Descent - LineThickness));
    StrikeOutOffset = std::max(LineThickness, (Ascent * 3 + 5) / 10);
  }

  std::string FamilyName() const override { return "Built-in"; }
  std::string FilePath() const override { return ""; }

 private:
  TGlyph Render(uint8_t Byte) const override;
  bool Inked(const BuiltinGlyphs::TBitmapGlyph& Glyph, int64_t X, int64_t Row) const;

  int FDrawnEm = DesignEm;
};

// Whether the design glyph has ink at column X of Row, bold included.
bool TBuiltinSource::Inked(const BuiltinGlyphs::TBitmapGlyph& Glyph, int64_t X, int64_t Row) const {
  if (Row < 0 || Row >= CellHeight || X < 0) return false;
  unsigned bits = Glyph.Rows[size_t(Row)];
  // Each run of ink grows by a column to its right, unless that would join it to the next
  // run: "m" stays three stems, not a block.
  if (Request.Bold) bits |= (bits << 1) & ~(bits >> 1);
  return X < 16 && ((bits >> X) & 1);
}

TGlyph TBuiltinSource::Render(uint8_t Byte) const {
  TGlyph glyph;
  if (CodePointOfByte(Byte) == 0) return glyph;
  const BuiltinGlyphs::TBitmapGlyph& design = DesignGlyph(Byte);
  int columns = design.Width + (Request.Bold ? 1 : 0);
  int slant = Request.Italic ? (Baseline + ItalicSlant - 1) / ItalicSlant : 0;
  const int em = FDrawnEm;
  glyph.Advance = int(RoundDivide(int64_t(columns + 1) * em, DesignEm));
  glyph.Top = Ascent;
  glyph.Height = Ascent + Descent;
  glyph.Width = int((int64_t(columns + slant) * em + DesignEm - 1) / DesignEm) + 1;
  glyph.Coverage.assign(size_t(glyph.Width) * glyph.Height, 0);
  // Sample positions in units of 1 / (2 * Samples * Em) design pixels.
  const int64_t unit = 2 * Samples * int64_t(em);
  for (int y = 0; y < glyph.Height; ++y)
    for (int x = 0; x < glyph.Width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        int64_t down = (int64_t(y - Ascent) * 2 * Samples + 2 * sy + 1) * DesignEm;
        int64_t row = Baseline + FloorDivide(down, unit);
        for (int sx = 0; sx < Samples; ++sx) {
          int64_t across = (int64_t(x) * 2 * Samples + 2 * sx + 1) * DesignEm;
          if (Request.Italic) across += down / ItalicSlant;
          hits += Inked(design, FloorDivide(across, unit), row);
        }
      }
      glyph.Coverage[size_t(y) * glyph.Width + x] = uint8_t(hits * 255 / (Samples * Samples));
    }
  return glyph;
}

}  // namespace

std::unique_ptr<TFontSource> BuiltinFontSource(const TFontRequest& Request) {
  return std::make_unique<TBuiltinSource>(Request);
}
