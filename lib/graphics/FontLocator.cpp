/*
 * Maps a family name with bold and italic flags to font files, by two routes that share the same
 * name tables. One only tests a few fixed paths and yields at most one file; the other asks
 * fontconfig and yields candidates in order of preference, ending with the default sans. A
 * fontconfig query builds a pattern, matches it, may check the family of the answer, and copies
 * the path, index and synthetic style out before the match is destroyed. These answers, empty ones
 * included, are kept for the rest of the run.
 */
#include "graphics/FontLocator.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr const char* ClassicSubstitute = "Liberation Sans";
constexpr const char* DefaultSans = "sans-serif";

// Other common families and the free faces with the same metrics that stand in for them.
struct TSubstitute {
  std::string_view Name;
  const char* Family;
  // The start of the file name, dash included; KnownFontFiles appends the style and the extension.
  const char* FilePrefix;
};
constexpr TSubstitute MetricSubstitutes[] = {
    {"Times New Roman", "Liberation Serif", "LiberationSerif-"},
    {"Courier New", "Liberation Mono", "LiberationMono-"},
};

bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
  // Passing both ends makes names of different lengths unequal. The casts matter because tolower
  // is undefined for negative char values.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    return std::tolower(static_cast<unsigned char>(X)) ==
           std::tolower(static_cast<unsigned char>(Y));
  });
}

// A font may carry several family names, so each is tried until fontconfig reports no more. The
// strings belong to Match and are not freed here.
bool HasFamily(FcPattern* Match, const char* Family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(Match, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (SameNameIgnoringCase(reinterpret_cast<const char*>(name), Family)) return true;
  return false;
}

// Builds the query, which the caller must destroy; null when fontconfig cannot allocate it.
FcPattern* MakePattern(const char* Family, bool Bold, bool Italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family));
  FcPatternAddInteger(pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // TFontFile::Open refuses faces without scalable outlines, so scalable ones are asked for.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made: the configuration's rules first,
  // then defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::optional<TFontLocation> LocationOf(FcPattern* Match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(Match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  TFontLocation location;
  // Copied into the location's own string, since the original goes away with Match.
  location.FilePath = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(Match, FC_INDEX, 0, &location.Index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(Match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
    location.Embolden = embolden == FcTrue;
  FcMatrix* matrix = nullptr;
  if (FcPatternGetMatrix(Match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
    location.Shear = matrix->xy;
  return location;
}

// fontconfig's best file for Family; with RequiredFamily set, only a file of that family counts
// (fontconfig always answers something, often a different family).
std::optional<TFontLocation> Match(const char* Family, bool Bold, bool Italic,
                                   const char* RequiredFamily) {
  FcPattern* pattern = MakePattern(Family, Bold, Italic);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The match is a separate pattern, so the query can go at once; the match itself must last until
  // LocationOf has copied from it.
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<TFontLocation> location;
  if (!RequiredFamily || HasFamily(match, RequiredFamily)) location = LocationOf(match);
  FcPatternDestroy(match);
  return location;
}

// fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers
// quiet about memory that was in use until the end.
bool InitFontconfig() {
  // The static runs this once, so FcFini is registered once, and a failed start is remembered
  // rather than retried.
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);
    return true;
  }();
  return ready;
}

// Accepts either side of a pair, so "Courier New" and "liberation mono" find the same entry. The
// result points into the constant table and is never freed.
const TSubstitute* SubstituteFor(std::string_view Name) {
  for (const TSubstitute& substitute : MetricSubstitutes)
    if (SameNameIgnoringCase(Name, substitute.Name) ||
        SameNameIgnoringCase(Name, substitute.Family))
      return &substitute;
  return nullptr;
}

std::vector<TFontLocation> Resolve(const std::string& Name, bool Bold, bool Italic) {
  std::vector<TFontLocation> candidates;
  // Drops empty answers and repeats. A name unknown to fontconfig often resolves to the default
  // sans file, which would otherwise be tried twice.
  auto add = [&](std::optional<TFontLocation> Location) {
    if (Location && std::find(candidates.begin(), candidates.end(), *Location) == candidates.end())
      candidates.push_back(*Location);
  };
  if (!InitFontconfig()) return candidates;
  if (IsClassicInterfaceName(Name)) {
    // Only the real substitute counts here; if it is not installed, the default sans below is the
    // sole candidate.
    add(Match(ClassicSubstitute, Bold, Italic, ClassicSubstitute));
  } else {
    if (const TSubstitute* substitute = SubstituteFor(Name))
      add(Match(substitute->Family, Bold, Italic, substitute->Family));
    // No family is required, so this may already be fontconfig's replacement for a family that is
    // not installed.
    add(Match(Name.c_str(), Bold, Italic, nullptr));
  }
  add(Match(DefaultSans, Bold, Italic, nullptr));
  return candidates;
}

}  // namespace

bool IsClassicInterfaceName(std::string_view Name) {
  static constexpr std::array<std::string_view, 6> classic = {
      "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Arial", "Microsoft Sans Serif"};
  // A request without a name therefore takes the same path as the classic names.
  if (Name.empty()) return true;
  return std::any_of(classic.begin(), classic.end(),
                     [&](std::string_view Classic) { return SameNameIgnoringCase(Name, Classic); });
}

std::vector<TFontLocation> LocateFont(const std::string& Name, bool Bold, bool Italic) {
  // fontconfig matching walks every installed font; a form asks for the same few names often.
  static std::map<std::tuple<std::string, bool, bool>, std::vector<TFontLocation>> answers;
  auto key = std::make_tuple(Name, Bold, Italic);
  auto found = answers.find(key);
  if (found != answers.end()) return found->second;
  // Stores an empty result too, so a name that found nothing is not looked up again. Callers get a
  // copy of the list.
  return answers.emplace(key, Resolve(Name, Bold, Italic)).first->second;
}

// Covers the classic names and the substitutes' names; any other family returns an empty list and
// is left to LocateFont.
std::vector<TFontLocation> KnownFontFiles(const std::string& Name, bool Bold, bool Italic) {
  const char* prefix = "LiberationSans-";
  if (const TSubstitute* substitute = SubstituteFor(Name))
    prefix = substitute->FilePrefix;
  else if (!IsClassicInterfaceName(Name) && !SameNameIgnoringCase(Name, ClassicSubstitute))
    return {};
  static constexpr const char* folders[] = {"/usr/share/fonts/truetype/liberation2/",
                                            "/usr/share/fonts/truetype/liberation/",
                                            "/usr/share/fonts/liberation-sans/"};
  static constexpr const char* styles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Bold adds 1 and italic adds 2 to the index, so both together pick styles[3], as in
  // "LiberationSans-BoldItalic.ttf".
  std::string file = std::string(prefix) + styles[(Bold ? 1 : 0) + (Italic ? 2 : 0)] + ".ttf";
  for (const char* folder : folders) {
    struct stat info;
    std::string path = folder + file;
    // The first folder holding a regular file wins. Only the path is set; the style comes from the
    // file itself, so no synthetic style is requested.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return {TFontLocation{path}};
  }
  return {};
}
