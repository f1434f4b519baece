#pragma once
// Where the system keeps its fonts: on Linux what fontconfig answers, on Windows an index of
// the fonts folder beside the program and of the system's fonts folder.
#include <optional>
#include <string>
#include <vector>

struct TFontLocation {
  std::string FilePath;
  int Index = 0;          // face index inside a collection file
  bool Embolden = false;  // the file has no bold of its own: thicken the outlines
  double Shear = 0;       // the file has no italic of its own: slant the outlines by this
  friend bool operator==(const TFontLocation&, const TFontLocation&) = default;
};

// The system's best file for Family in a style. With ExactFamily only a face of that family
// counts; without, the system's own choice for an unknown family (its default) does too.
std::optional<TFontLocation> FindFontFile(const std::string& Family, bool Bold, bool Italic,
                                          bool ExactFamily);

// The system's default sans-serif face in a style; nothing only when it knows no font at all.
std::optional<TFontLocation> FindDefaultSansFile(bool Bold, bool Italic);

// Folders, each ending in a separator, where a font file may be looked for by its name alone,
// without asking FindFontFile.
std::vector<std::string> KnownFontFolders();
