/*
 * Finds the font file for a family and style by asking fontconfig. FindFontFile starts the library
 * on first use, builds a pattern, takes the best match and, if asked, checks its family before
 * reading the file's location from it. Patterns are owned by hand here: whatever path is taken,
 * each one made must be destroyed once.
 */
#include "system/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
  // Names of different lengths compare unequal. The casts matter because tolower is undefined for
  // negative values other than EOF, which a plain char above 127 may be.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    return std::tolower(static_cast<unsigned char>(X)) ==
           std::tolower(static_cast<unsigned char>(Y));
  });
}

// A font can carry several family names, so each is tried until fontconfig has no more.
bool HasFamily(FcPattern* Match, const std::string& Family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(Match, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (SameNameIgnoringCase(reinterpret_cast<const char*>(name), Family)) return true;
  return false;
}

FcPattern* MakePattern(const std::string& Family, bool Bold, bool Italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made: the configuration's rules first,
  // then defaults for what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::optional<TFontLocation> FileOf(FcPattern* Match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(Match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  TFontLocation location;
  // The string belongs to Match, so it is copied before the caller destroys the pattern.
  location.FilePath = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(Match, FC_INDEX, 0, &location.Index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(Match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
    location.Embolden = embolden == FcTrue;
  FcMatrix* matrix = nullptr;
  // The matrix's xy term slants upright glyphs: at 0.2, a point 10 units above the baseline moves
  // 2 to the right.
  if (FcPatternGetMatrix(Match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
    location.Shear = matrix->xy;
  return location;
}

// fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers
// quiet about memory that was in use until the end.
bool InitFontconfig() {
  // Runs once; a failure is remembered as well, so later calls do not try again.
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);
    return true;
  }();
  return ready;
}

}  // namespace

// fontconfig always answers something, often a different family; ExactFamily filters that out.
std::optional<TFontLocation> FindFontFile(const std::string& Family, bool Bold, bool Italic,
                                          bool ExactFamily) {
  if (!InitFontconfig()) return std::nullopt;
  FcPattern* pattern = MakePattern(Family, Bold, Italic);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The match is a pattern of its own, so the request can go now, even when nothing matched.
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<TFontLocation> location;
  if (!ExactFamily || HasFamily(match, Family)) location = FileOf(match);
  FcPatternDestroy(match);
  return location;
}

std::optional<TFontLocation> FindDefaultSansFile(bool Bold, bool Italic) {
  // The name is a generic alias that fontconfig resolves to a real family, so asking for an exact
  // family would normally reject the answer.
  return FindFontFile("sans-serif", Bold, Italic, false);
}

// Where distributions install the metric-compatible faces.
std::vector<std::string> KnownFontFolders() {
  return {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/",
          "/usr/share/fonts/liberation-sans/"};
}
