/*
 * Measures and draws 8-bit text from the glyphs a face's source supplies. Measuring, fitting and
 * drawing walk the bytes alike: fetch the glyph, add the kerning against the previous glyph's
 * index, then add the advance, so widths and drawn positions agree. Drawing cuts the clip to the
 * surface first, blends each coverage bitmap inside it and lays the decoration lines over the text
 * last. Pen positions are summed in 64 bits and narrowed only at the end, so long text or extreme
 * coordinates do not wrap.
 */
#include "graphics/FontEngine.h"

#include <algorithm>
#include <climits>

#include "graphics/FontSource.h"
#include "graphics/Raster.h"

namespace {

// Blends Color over Under with coverage Alpha (0-255), channel by channel, rounding to nearest.
TPixel BlendPixel(TPixel Under, TPixel Color, unsigned Alpha) {
  TPixel result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned under = (Under >> shift) & 0xFF, over = (Color >> shift) & 0xFF;
    // Channels 200 over 100 at Alpha 128 give (25600 + 12700 + 127) / 255 = 150. The top byte is
    // blended like the other three.
    result |= TPixel((over * Alpha + under * (255 - Alpha) + 127) / 255) << shift;
  }
  return result;
}

// Clip must already lie within the surface, because rows and columns are not checked again here. A
// glyph wholly outside it leaves an empty range and draws nothing.
void BlendGlyph(TSurface& Surface, const TRect& Clip, int64_t Left, int64_t Top,
                const TGlyph& Glyph, TPixel Color) {
  int64_t x0 = std::max<int64_t>(Left, Clip.Left),
          x1 = std::min<int64_t>(Left + Glyph.Width, Clip.Right);
  int64_t y0 = std::max<int64_t>(Top, Clip.Top),
          y1 = std::min<int64_t>(Top + Glyph.Height, Clip.Bottom);
  for (int64_t y = y0; y < y1; ++y) {
    // Shifted by Left so that the surface column indexes the bitmap row directly: with Left at 10,
    // x = 12 reads the glyph's third column.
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

TFontFace::TFontFace(std::unique_ptr<TFontSource> Source) : FSource(std::move(Source)) {}
TFontFace::~TFontFace() = default;

const TFontRequest& TFontFace::Request() const { return FSource->Request; }
std::string TFontFace::FamilyName() const { return FSource->FamilyName(); }
std::string TFontFace::FilePath() const { return FSource->FilePath(); }
bool TFontFace::IsBuiltin() const { return FSource->FilePath().empty(); }
int TFontFace::EmPixels() const { return FSource->Em; }
int TFontFace::Ascent() const { return FSource->Ascent; }
int TFontFace::Descent() const { return FSource->Descent; }
int TFontFace::TextHeight() const { return FSource->Ascent + FSource->Descent; }
size_t TFontFace::GlyphBytes() const { return FSource->GlyphBytes(); }

int TFontFace::TextWidth(std::string_view Text) const {
  int64_t width = 0;
  // Zero means no left neighbour, so the first glyph is not kerned.
  FT_UInt previous = 0;
  for (unsigned char c : Text) {
    const TGlyph& glyph = FSource->Glyph(c);
    width += FSource->Kerning(previous, glyph.Index) + glyph.Advance;
    previous = glyph.Index;
  }
  // Negative kerning could pull the sum below zero, which is reported as 0.
  return int(std::clamp<int64_t>(width, 0, INT_MAX));
}

int TFontFace::CharsThatFit(std::string_view Text, int MaxWidth) const {
  int64_t width = 0;
  FT_UInt previous = 0;
  size_t count = 0;
  for (; count < Text.size(); ++count) {
    const TGlyph& glyph = FSource->Glyph(static_cast<unsigned char>(Text[count]));
    width += FSource->Kerning(previous, glyph.Index) + glyph.Advance;
    // A width equal to MaxWidth still fits. With advances of 6 and a MaxWidth of 20, three
    // characters fit (18) and the fourth would reach 24.
    if (width > MaxWidth) break;
    previous = glyph.Index;
  }
  return int(std::min<size_t>(count, INT_MAX));
}

void TFontFace::DrawText(TSurface& Surface, const TRect& Clip, int X, int Y, std::string_view Text,
                         TPixel Color) const {
  TRect clip = Intersect(Clip, Surface.BoundsRect());
  if (clip.IsEmpty() || Text.empty()) return;
  const TFontSource& source = *FSource;
  int64_t pen = X, baseline = int64_t(Y) + source.Ascent;
  // No glyph reaches further left of its pen position than this, so past it nothing shows.
  int64_t lastPen = int64_t(clip.Right) + 2 * source.Em;
  FT_UInt previous = 0;
  for (unsigned char c : Text) {
    const TGlyph& glyph = source.Glyph(c);
    pen += source.Kerning(previous, glyph.Index);
    if (pen > lastPen) break;
    previous = glyph.Index;
    BlendGlyph(Surface, clip, pen + glyph.Left, baseline - glyph.Top, glyph, Color);
    pen += glyph.Advance;
  }
  if (!source.Request.Underline && !source.Request.StrikeOut) return;
  // Measured afresh rather than taken from pen, since the loop above may have stopped early at the
  // clip's right edge.
  int64_t right = int64_t(X) + TextWidth(Text);
  if (source.Request.Underline) {
    int64_t top = baseline + source.UnderlineOffset;
    FillLine(Surface, clip, X, top, right, source.LineThickness, Color);
  }
  if (source.Request.StrikeOut) {
    int64_t top = baseline - source.StrikeOutOffset;
    FillLine(Surface, clip, X, top, right, source.LineThickness, Color);
  }
}
