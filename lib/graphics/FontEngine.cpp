#include "graphics/FontEngine.h"

#include <ft2build.h>
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <tuple>

#include "graphics/FontFile.h"
#include "graphics/FontGlyph.h"
#include "graphics/FontLocator.h"
#include "graphics/Raster.h"
#include "objects/Format.h"

namespace {

int RoundPixels(FT_Pos Value26_6) { return int((Value26_6 + 32) >> 6); }

int CellHeightAt(FT_Face Face, int Em) {
  if (FT_Set_Pixel_Sizes(Face, 0, FT_UInt(Em)) != 0) return -1;
  const FT_Size_Metrics& metrics = Face->size->metrics;
  return RoundPixels(metrics.ascender) + RoundPixels(-metrics.descender);
}

// The largest em whose cell is at most Height pixels tall (1 when even that is taller).
int EmForCellHeight(FT_Face Face, int Height) {
  int64_t units = int64_t(Face->ascender) - Face->descender;
  int64_t estimate = units > 0 ? int64_t(Height) * Face->units_per_EM / units : Height;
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
  if (Height < 0) return int(std::clamp<int64_t>(-int64_t(Height), 1, TFontFace::MaxEmPixels));
  return EmForCellHeight(Face, std::min(Height, TFontFace::MaxEmPixels * 4));
}

// Blends Color over Under with coverage Alpha (0-255), channel by channel, rounding to nearest.
TPixel BlendPixel(TPixel Under, TPixel Color, unsigned Alpha) {
  TPixel result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned under = (Under >> shift) & 0xFF, over = (Color >> shift) & 0xFF;
    result |= TPixel((over * Alpha + under * (255 - Alpha) + 127) / 255) << shift;
  }
  return result;
}

void BlendGlyph(TSurface& Surface, const TRect& Clip, int64_t Left, int64_t Top,
                const TGlyph& Glyph, TPixel Color) {
  int64_t x0 = std::max<int64_t>(Left, Clip.Left),
          x1 = std::min<int64_t>(Left + Glyph.Width, Clip.Right);
  int64_t y0 = std::max<int64_t>(Top, Clip.Top),
          y1 = std::min<int64_t>(Top + Glyph.Height, Clip.Bottom);
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* coverage = Glyph.Coverage.data() + (y - Top) * Glyph.Width - Left;
    TPixel* row = Surface.Row(int(y));
    for (int64_t x = x0; x < x1; ++x) {
      unsigned alpha = coverage[x];
      if (alpha == 255)
        row[x] = Color;
      else if (alpha != 0)
        row[x] = BlendPixel(row[x], Color, alpha);
    }
  }
}

// A horizontal line of the text's decorations, with 64-bit ends clamped to what a TRect holds.
void FillLine(TSurface& Surface, const TRect& Clip, int64_t Left, int64_t Top, int64_t Right,
              int64_t Height, TPixel Color) {
  auto clamp = [](int64_t Value) {
    return int32_t(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
  };
  Raster::FillRect(Surface, Clip, TRect{clamp(Left), clamp(Top), clamp(Right), clamp(Top + Height)},
                   Color);
}

}  // namespace

struct TFontFace::TState {
  TFontSpec FRequest;
  std::shared_ptr<TFontFile> FFile;
  FT_Size FSize = nullptr;
  TGlyphStyle FStyle;
  int FEm = 0, FAscent = 0, FDescent = 0;
  int FUnderlineOffset = 1, FStrikeOutOffset = 0, FLineThickness = 1;  // pixels from the baseline
  mutable std::array<std::optional<TGlyph>, 256> FGlyphs;

  ~TState() {
    if (FSize) FT_Done_Size(FSize);
  }

  FT_Face Face() const { return FFile->Face(); }
  void Activate() const { FT_Activate_Size(FSize); }

  const TGlyph& Glyph(uint8_t Byte) const {
    std::optional<TGlyph>& slot = FGlyphs[Byte];
    if (!slot) {
      Activate();
      slot = RenderGlyph(Face(), Byte, FStyle);
    }
    return *slot;
  }

  int Kerning(FT_UInt Left, FT_UInt Right) const {
    if (Left == 0 || Right == 0 || !FT_HAS_KERNING(Face())) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(Face(), Left, Right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return RoundPixels(delta.x);
  }

  void MeasureLines();
};

// Underline and strike-out positions from the font's own tables, kept inside the cell.
void TFontFace::TState::MeasureLines() {
  FT_Face face = Face();
  FT_Fixed scale = face->size->metrics.y_scale;
  FLineThickness = std::max(1, RoundPixels(FT_MulFix(face->underline_thickness, scale)));
  if (face->underline_position != 0)
    FUnderlineOffset = RoundPixels(FT_MulFix(-face->underline_position, scale));
  FUnderlineOffset = std::clamp(FUnderlineOffset, 0, std::max(0, FDescent - FLineThickness));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0)
    FStrikeOutOffset = RoundPixels(FT_MulFix(os2->yStrikeoutPosition, scale));
  else
    FStrikeOutOffset = (FAscent * 3 + 5) / 10;
  FStrikeOutOffset =
      std::clamp(FStrikeOutOffset, FLineThickness, std::max(FLineThickness, FAscent));
}

namespace {

std::unique_ptr<TFontFace::TState> LoadState(const TFontSpec& Request, const TFontLocation& Where) {
  auto state = std::make_unique<TFontFace::TState>();
  state->FRequest = Request;
  state->FFile = TFontFile::Open(Where.FilePath, Where.Index);
  if (!state->FFile) return nullptr;
  FT_Face face = state->FFile->Face();
  if (FT_New_Size(face, &state->FSize) != 0) {
    state->FSize = nullptr;
    return nullptr;
  }
  state->Activate();
  state->FEm = EmForHeight(face, Request.Height);
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(state->FEm)) != 0) return nullptr;
  state->FAscent = RoundPixels(face->size->metrics.ascender);
  state->FDescent = RoundPixels(-face->size->metrics.descender);
  state->FStyle = TGlyphStyle{Where.Embolden, Where.Shear};
  state->MeasureLines();
  return state;
}

}  // namespace

std::shared_ptr<TFontFace> TFontFace::Get(const TFontSpec& Request) {
  using TKey = std::tuple<std::string, int, bool, bool, bool, bool>;
  static std::map<TKey, std::shared_ptr<TFontFace>> faces;
  TKey key{Request.Name,   Request.Height,    Request.Bold,
           Request.Italic, Request.Underline, Request.StrikeOut};
  auto found = faces.find(key);
  if (found != faces.end()) return found->second;

  auto load = [&](const std::vector<TFontLocation>& Candidates) -> std::shared_ptr<TFontFace> {
    for (const TFontLocation& where : Candidates)
      if (auto state = LoadState(Request, where)) {
        auto face = std::make_shared<TFontFace>(std::move(state));
        faces.emplace(key, face);
        return face;
      }
    return nullptr;
  };
  // Files at known places first: they spare the program fontconfig's start-up.
  if (auto face = load(KnownFontFiles(Request.Name, Request.Bold, Request.Italic))) return face;
  if (auto face = load(LocateFont(Request.Name, Request.Bold, Request.Italic))) return face;
  throw EFontError(Format("No font could be loaded for \"%s\"", Request.Name.c_str()));
}

TFontFace::TFontFace(std::unique_ptr<TState> State) : FState(std::move(State)) {}
TFontFace::~TFontFace() = default;

const TFontSpec& TFontFace::Request() const { return FState->FRequest; }
std::string TFontFace::FilePath() const { return FState->FFile->Path(); }
int TFontFace::EmPixels() const { return FState->FEm; }
int TFontFace::Ascent() const { return FState->FAscent; }
int TFontFace::Descent() const { return FState->FDescent; }
int TFontFace::TextHeight() const { return FState->FAscent + FState->FDescent; }

std::string TFontFace::FamilyName() const {
  const char* name = FState->Face()->family_name;
  return name ? name : "";
}

int TFontFace::TextWidth(std::string_view Text) const {
  // Kerning reads the face's active size, which another face on the same file may have set.
  FState->Activate();
  int64_t width = 0;
  FT_UInt previous = 0;
  for (unsigned char c : Text) {
    const TGlyph& glyph = FState->Glyph(c);
    width += FState->Kerning(previous, glyph.Index) + glyph.Advance;
    previous = glyph.Index;
  }
  return int(std::clamp<int64_t>(width, 0, INT_MAX));
}

int TFontFace::CharsThatFit(std::string_view Text, int MaxWidth) const {
  FState->Activate();
  int64_t width = 0;
  FT_UInt previous = 0;
  size_t count = 0;
  for (; count < Text.size(); ++count) {
    const TGlyph& glyph = FState->Glyph(static_cast<unsigned char>(Text[count]));
    width += FState->Kerning(previous, glyph.Index) + glyph.Advance;
    if (width > MaxWidth) break;
    previous = glyph.Index;
  }
  return int(std::min<size_t>(count, INT_MAX));
}

void TFontFace::DrawText(TSurface& Surface, const TRect& Clip, int X, int Y, std::string_view Text,
                         TPixel Color) const {
  TRect clip = Intersect(Clip, Surface.BoundsRect());
  if (clip.IsEmpty() || Text.empty()) return;
  const TState& state = *FState;
  state.Activate();
  int64_t pen = X, baseline = int64_t(Y) + state.FAscent;
  // No glyph reaches further left of its pen position than this, so past it nothing shows.
  int64_t lastPen = int64_t(clip.Right) + 2 * state.FEm;
  FT_UInt previous = 0;
  for (unsigned char c : Text) {
    const TGlyph& glyph = state.Glyph(c);
    pen += state.Kerning(previous, glyph.Index);
    if (pen > lastPen) break;
    previous = glyph.Index;
    BlendGlyph(Surface, clip, pen + glyph.Left, baseline - glyph.Top, glyph, Color);
    pen += glyph.Advance;
  }
  if (!state.FRequest.Underline && !state.FRequest.StrikeOut) return;
  int64_t right = int64_t(X) + TextWidth(Text);
  if (state.FRequest.Underline) {
    int64_t top = baseline + state.FUnderlineOffset;
    FillLine(Surface, clip, X, top, right, state.FLineThickness, Color);
  }
  if (state.FRequest.StrikeOut) {
    int64_t top = baseline - state.FStrikeOutOffset;
    FillLine(Surface, clip, X, top, right, state.FLineThickness, Color);
  }
}
