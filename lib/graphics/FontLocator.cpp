/*
 * Turns a family name and style into an ordered list of font files to try. KnownFontFiles is the
 * cheap route: it composes a file name and looks for it in fixed folders. LocateFont searches
 * through the system's font lookup and remembers each answer for the rest of the run. Both rely on
 * the same classic names and substitute table.
 */
#include "graphics/FontLocator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <tuple>

#include "system/ReadOnlyFile.h"

namespace {

constexpr const char* ClassicSubstitute = "Liberation Sans";

// Other common families and the free faces with the same metrics that stand in for them.
struct TSubstitute {
  std::string_view Name;
  const char* Family;
  const char* FilePrefix;
};
constexpr TSubstitute MetricSubstitutes[] = {
    {"Times New Roman", "Liberation Serif", "LiberationSerif-"},
    {"Courier New", "Liberation Mono", "LiberationMono-"},
};

// Names of different lengths never match. The casts matter because tolower is undefined for
// negative char values.
bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    return std::tolower(static_cast<unsigned char>(X)) ==
           std::tolower(static_cast<unsigned char>(Y));
  });
}

const TSubstitute* SubstituteFor(std::string_view Name) {
  for (const TSubstitute& substitute : MetricSubstitutes)
    if (SameNameIgnoringCase(Name, substitute.Name) ||
        SameNameIgnoringCase(Name, substitute.Family))
      return &substitute;
  return nullptr;
}

std::vector<TFontLocation> Resolve(const std::string& Name, bool Bold, bool Italic) {
  std::vector<TFontLocation> candidates;
  auto add = [&](std::optional<TFontLocation> Location) {
    // Two lookups can end at the same file; dropping the repeat spares the caller a second attempt
    // at one that failed.
    if (Location && std::find(candidates.begin(), candidates.end(), *Location) == candidates.end())
      candidates.push_back(*Location);
  };
  if (IsClassicInterfaceName(Name)) {
    add(FindFontFile(ClassicSubstitute, Bold, Italic, true));
  } else {
    if (const TSubstitute* substitute = SubstituteFor(Name))
      add(FindFontFile(substitute->Family, Bold, Italic, true));
    add(FindFontFile(Name, Bold, Italic, false));
  }
  add(FindDefaultSansFile(Bold, Italic));
  return candidates;
}

}  // namespace

bool IsClassicInterfaceName(std::string_view Name) {
  static constexpr std::array<std::string_view, 6> classic = {
      "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Arial", "Microsoft Sans Serif"};
  if (Name.empty()) return true;
  return std::any_of(classic.begin(), classic.end(),
                     [&](std::string_view Classic) { return SameNameIgnoringCase(Name, Classic); });
}

std::vector<TFontLocation> LocateFont(const std::string& Name, bool Bold, bool Italic) {
  // Matching walks every installed font; a form asks for the same few names often.
  static std::map<std::tuple<std::string, bool, bool>, std::vector<TFontLocation>> answers;
  // The key keeps the name's case, so "Tahoma" and "tahoma" are resolved separately. Empty answers
  // are remembered too.
  auto key = std::make_tuple(Name, Bold, Italic);
  auto found = answers.find(key);
  if (found != answers.end()) return found->second;
  return answers.emplace(key, Resolve(Name, Bold, Italic)).first->second;
}

std::vector<TFontLocation> KnownFontFiles(const std::string& Name, bool Bold, bool Italic) {
  const char* prefix = "LiberationSans-";
  if (const TSubstitute* substitute = SubstituteFor(Name))
    prefix = substitute->FilePrefix;
  else if (!IsClassicInterfaceName(Name) && !SameNameIgnoringCase(Name, ClassicSubstitute))
    return {};
  static constexpr const char* styles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Bold adds 1 and italic 2, so the order of styles must not change: "Times New Roman" in both
  // gives index 3 and "LiberationSerif-BoldItalic.ttf".
  std::string file = std::string(prefix) + styles[(Bold ? 1 : 0) + (Italic ? 2 : 0)] + ".ttf";
  for (const std::string& folder : KnownFontFolders()) {
    // Joined without a separator, so each folder has to end in one.
    std::string path = folder + file;
    if (IsRegularFile(path)) return {TFontLocation{path}};
  }
  return {};
}
