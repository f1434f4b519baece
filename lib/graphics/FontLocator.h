#pragma once
// Where a font family lives on this machine, found through fontconfig. Classic user-interface
// family names resolve to a metric-compatible free sans first; every request ends, if need
// be, at fontconfig's default sans.
#include <string>
#include <string_view>
#include <vector>

struct TFontLocation {
  std::string FilePath;
  int Index = 0;          // face index inside a collection file
  bool Embolden = false;  // the file has no bold of its own: thicken the outlines
  double Shear = 0;       // the file has no italic of its own: slant the outlines by this
  friend bool operator==(const TFontLocation&, const TFontLocation&) = default;
};

// True for the names that forms of the classic desktop use for their interface font
// ("MS Sans Serif", "Tahoma", ...), compared without regard to case. An empty name is one too.
bool IsClassicInterfaceName(std::string_view Name);

// The files to try for a family in a style, best first; the last is the default sans. Empty
// only when fontconfig knows no font at all.
std::vector<TFontLocation> LocateFont(const std::string& Name, bool Bold, bool Italic);

// The files that need no search: for classic names and the metric-compatible sans itself,
// that sans at the places distributions install it, when they are there. Empty otherwise;
// then ask LocateFont.
std::vector<TFontLocation> KnownFontFiles(const std::string& Name, bool Bold, bool Italic);
