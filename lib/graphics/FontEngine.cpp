#include "graphics/FontEngine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <tuple>

#include "graphics/FontSource.h"
#include "graphics/Raster.h"
#include "imaging/ReadNotice.h"

namespace {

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

using TFaceKey = std::tuple<std::string, int, bool, bool, bool, bool>;

std::map<TFaceKey, std::shared_ptr<TFontFace>>& LoadedFaces() {
  static std::map<TFaceKey, std::shared_ptr<TFontFace>> faces;
  return faces;
}

TFontFace::TSources& Sources() {
  static TFontFace::TSources sources = TFontFace::TSources::System;
  return sources;
}

std::unique_ptr<TFontSource> FirstThatLoads(const TFontRequest& Request,
                                            const std::vector<TFontLocation>& Candidates) {
  for (const TFontLocation& where : Candidates)
    if (auto source = OpenFontFileSource(Request, where)) return source;
  return nullptr;
}

std::unique_ptr<TFontSource> SystemSource(const TFontRequest& Request) {
  // Files at known places first: they spare the program fontconfig's start-up.
  if (auto source =
          FirstThatLoads(Request, KnownFontFiles(Request.Name, Request.Bold, Request.Italic)))
    return source;
  return FirstThatLoads(Request, LocateFont(Request.Name, Request.Bold, Request.Italic));
}

void SayBuiltinFaceIsUsed() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "tessera: no fonts found; using the built-in face\n");
}

}  // namespace

std::shared_ptr<TFontFace> TFontFace::Get(const TFontRequest& Request) {
  TFaceKey key{Request.Name,   Request.Height,    Request.Bold,
               Request.Italic, Request.Underline, Request.StrikeOut};
  auto found = LoadedFaces().find(key);
  if (found != LoadedFaces().end()) return found->second;

  std::unique_ptr<TFontSource> source;
  if (Sources() == TSources::System) source = SystemSource(Request);
  if (!source) {
    SayBuiltinFaceIsUsed();
    source = BuiltinFontSource(Request);
  }
  auto face = std::make_shared<TFontFace>(std::move(source));
  if (IReadListener* listener = ReadListener(); listener && !face->IsBuiltin())
    listener->FontFileOpened(face->FilePath());
  // Faces no font holds any more are kept for the next request, but only so many: file after
  // file asking for new names and heights must not grow the program for good.
  if (LoadedFaces().size() >= MaxUnusedFaces)
    std::erase_if(LoadedFaces(), [](const auto& entry) { return entry.second.use_count() == 1; });
  LoadedFaces().emplace(key, face);
  return face;
}

void TFontFace::UseSources(TSources Value) {
  if (Sources() == Value) return;
  Sources() = Value;
  LoadedFaces().clear();
}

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

int TFontFace::TextWidth(std::string_view Text) const {
  int64_t width = 0;
  FT_UInt previous = 0;
  for (unsigned char c : Text) {
    const TGlyph& glyph = FSource->Glyph(c);
    width += FSource->Kerning(previous, glyph.Index) + glyph.Advance;
    previous = glyph.Index;
  }
  return int(std::clamp<int64_t>(width, 0, INT_MAX));
}

int TFontFace::CharsThatFit(std::string_view Text, int MaxWidth) const {
  int64_t width = 0;
  FT_UInt previous = 0;
  size_t count = 0;
  for (; count < Text.size(); ++count) {
    const TGlyph& glyph = FSource->Glyph(static_cast<unsigned char>(Text[count]));
    width += FSource->Kerning(previous, glyph.Index) + glyph.Advance;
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
