// Faces from font files: FreeType sizes, metrics and glyphs.
#include <ft2build.h>
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "graphics/FontFile.h"
#include "graphics/FontSource.h"

namespace {

// 26.6 fixed point counts 64ths of a pixel, so adding 32 rounds to nearest: 95 gives 1 and 96
// gives 2.
int RoundPixels(FT_Pos Value26_6) { return int((Value26_6 + 32) >> 6); }

// Resizes the face's active FT_Size as a side effect, so the size being set up must be active and
// the final em must be set again afterwards. Returns -1 when FreeType refuses the em.
int CellHeightAt(FT_Face Face, int Em) {
  if (FT_Set_Pixel_Sizes(Face, 0, FT_UInt(Em)) != 0) return -1;
  const FT_Size_Metrics& metrics = Face->size->metrics;
  return RoundPixels(metrics.ascender) + RoundPixels(-metrics.descender);
}

// The largest em whose cell is at most Height pixels tall (1 when even that is taller).
int EmForCellHeight(FT_Face Face, int Height) {
  int64_t units = int64_t(Face->ascender) - Face->descender;
  int64_t estimate = units > 0 ? int64_t(Height) * Face->units_per_EM / units : Height;
  // Rounded metrics make the estimate inexact, so the search starts two above it and steps down.
  // With 1000 units per em, a 1100-unit cell and Height 22, the estimate is 20 and the search
  // starts at 22.
  int em = int(std::clamp<int64_t>(estimate + 2, 1, TFontFace::MaxEmPixels));
  while (em > 1 && CellHeightAt(Face, em) > Height) --em;
  while (em < TFontFace::MaxEmPixels) {
    int next = CellHeightAt(Face, em + 1);
    if (next < 0 || next > Height) break;
    ++em;
  }
  return em;
}

int EmForHeight(FT_Face Face, int Height) {
  if (Height == 0) return TFontFace::DefaultEmPixels;
  // Widened before negation, because the lowest int has no positive counterpart.
  if (Height < 0) return int(std::clamp<int64_t>(-int64_t(Height), 1, TFontFace::MaxEmPixels));
  return EmForCellHeight(Face, std::min(Height, TFontFace::MaxEmPixels * 4));
}

// One file at one em. The FT_Face is shared with other sources on the same file, but the FT_Size
// is this object's own, so Activate must precede each load or kerning call.
class TFreeTypeSource : public TFontSource {
 public:
  ~TFreeTypeSource() override {
    // Runs before FFile is released; closing the face would free its sizes too, leaving FSize
    // dangling.
    if (FSize) FT_Done_Size(FSize);
  }

  bool Load(const TFontRequest& Wanted, const TFontLocation& Where);

  std::string FamilyName() const override {
    const char* name = Face()->family_name;
    return name ? name : "";
  }
  std::string FilePath() const override { return FFile->Path(); }

  int Kerning(FT_UInt Left, FT_UInt Right) const override {
    if (Left == 0 || Right == 0 || !FT_HAS_KERNING(Face())) return 0;
    // Kerning reads the face's active size, which another source on the same file may have set.
    Activate();
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(Face(), Left, Right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return RoundPixels(delta.x);
  }

 private:
  TGlyph Render(uint8_t Byte) const override {
    Activate();
    return RenderGlyph(Face(), Byte, FStyle);
  }
  FT_Face Face() const { return FFile->Face(); }
  void Activate() const { FT_Activate_Size(FSize); }
  void MeasureLines();

  std::shared_ptr<TFontFile> FFile;
  FT_Size FSize = nullptr;
  TGlyphStyle FStyle;
};

bool TFreeTypeSource::Load(const TFontRequest& Wanted, const TFontLocation& Where) {
  Request = Wanted;
  FFile = TFontFile::Open(Where.FilePath, Where.Index);
  if (!FFile) return false;
  FT_Face face = Face();
  if (FT_New_Size(face, &FSize) != 0) {
    FSize = nullptr;
    return false;
  }
  // FT_New_Size does not activate what it creates. Without this, the em search would resize
  // another source's size.
  Activate();
  Em = EmForHeight(face, Wanted.Height);
  // The search may leave the size at the last em it tried, so the chosen one is set before the
  // metrics are read.
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(Em)) != 0) return false;
  Ascent = RoundPixels(face->size->metrics.ascender);
  Descent = RoundPixels(-face->size->metrics.descender);
  FStyle = TGlyphStyle{Where.Embolden, Where.Shear};
  MeasureLines();
  return true;
}

// Underline and strike-out positions from the font's own tables, kept inside the cell.
void TFreeTypeSource::MeasureLines() {
  FT_Face face = Face();
  FT_Fixed scale = face->size->metrics.y_scale;
  LineThickness = std::max(1, RoundPixels(FT_MulFix(face->underline_thickness, scale)));
  if (face->underline_position != 0)
    UnderlineOffset = RoundPixels(FT_MulFix(-face->underline_position, scale));
  // Keeps the whole line within the descent where it fits: Descent 3 and thickness 1 allow offsets
  // 0 to 2.
  UnderlineOffset = std::clamp(UnderlineOffset, 0, std::max(0, Descent - LineThickness));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0)
    StrikeOutOffset = RoundPixels(FT_MulFix(os2->yStrikeoutPosition, scale));
  else
    StrikeOutOffset = (Ascent * 3 + 5) / 10;
  // The lower bound keeps the line from crossing the baseline, the upper one keeps its top inside
  // the ascent.
  StrikeOutOffset = std::clamp(StrikeOutOffset, LineThickness, std::max(LineThickness, Ascent));
}

}  // namespace

std::unique_ptr<TFontSource> OpenFontFileSource(const TFontRequest& Request,
                                                const TFontLocation& Where) {
  auto source = std::make_unique<TFreeTypeSource>();
  if (!source->Load(Request, Where)) return nullptr;
  return source;
}
