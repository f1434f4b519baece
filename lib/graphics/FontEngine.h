#pragma once
// Text: faces found through fontconfig, measured and rasterised by FreeType, and a small
// bitmap face of the library's own for machines without any usable font. Text is 8-bit
// (Windows-1252); heights follow the classic convention, negative for an em size in pixels
// and positive for a cell height.
#include <memory>
#include <string>
#include <string_view>

#include "objects/Rect.h"
#include "pixels/Surface.h"

class TFontSource;

struct TFontRequest {
  std::string Name;  // family; empty means the classic interface font
  int Height = -11;  // < 0: em size in pixels; > 0: cell height (ascent + descent); 0: default
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  friend bool operator==(const TFontRequest&, const TFontRequest&) = default;
};

class TFontFace {
 public:
  // Ems are kept within this, whatever height is asked for, so that no request can make a
  // glyph cache of unbounded size.
  static constexpr int MaxEmPixels = 400;
  static constexpr int DefaultEmPixels = 11;
  // Faces that no font holds stay loaded for later requests, at most this many, holding at
  // most this many bytes of glyphs together: a few dozen faces of interface text, or one of
  // the largest em that a file asked for. Those asked for longest ago go first.
  static constexpr size_t MaxUnusedFaces = 32;
  static constexpr size_t MaxUnusedGlyphBytes = size_t(16) << 20;

  // The face for Request, loaded on first use and shared while any font holds it. A missing family
  // falls back to the default sans, and where no font file can be loaded at all to the built-in
  // face; the first time that happens the run says so once on standard error.
  static std::shared_ptr<TFontFace> Get(const TFontRequest& Request);

  // Which faces Get may load: the machine's font files (the default), or none of them, so
  // that every request gets the built-in face as on a machine without fonts (for tools and
  // tests). Changing it forgets the faces loaded so far; fonts keep those they hold.
  enum class TSources { System, BuiltinOnly };
  static void UseSources(TSources Sources);

  // Lets go at once of every face that no font holds, with its glyphs: for a picture that is
  // freed, whose text may have asked for many large faces.
  static void ReleaseUnused();
  // The bytes of glyphs that the loaded faces hold, used or not.
  static size_t LoadedGlyphBytes();

  explicit TFontFace(std::unique_ptr<TFontSource> Source);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  const TFontRequest& Request() const;
  std::string FamilyName() const;
  std::string FilePath() const;  // empty for the built-in face
  bool IsBuiltin() const;
  int EmPixels() const;
  int Ascent() const;         // whole pixels above the baseline
  int Descent() const;        // whole pixels below it
  int TextHeight() const;     // Ascent + Descent
  size_t GlyphBytes() const;  // what the glyphs drawn or measured so far hold

  // Advance width of Text in pixels, kerned when the face has kerning.
  int TextWidth(std::string_view Text) const;
  // How many leading bytes of Text fit in MaxWidth pixels.
  int CharsThatFit(std::string_view Text, int MaxWidth) const;

  // Draws Text with the top of its cell at (X, Y), so the baseline is at Y + Ascent, blending
  // antialiased coverage of Color over the surface, only inside Clip and the surface.
  void DrawText(TSurface& Surface, const TRect& Clip, int X, int Y, std::string_view Text,
                TPixel Color) const;

 private:
  std::unique_ptr<TFontSource> FSource;
};
