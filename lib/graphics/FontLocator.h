#pragma once
// Where a font family lives on this machine, found through the system (system/FontFiles.h).
// Classic user-interface family names resolve to a metric-compatible free sans first; every
// request ends, if need be, at the system's default sans.
#include <string>
#include <string_view>
#include <vector>

#include "system/FontFiles.h"

// True for the names that forms of the classic desktop use for their interface font
// ("MS Sans Serif", "Tahoma", ...), compared without regard to case. An empty name is one too.
bool IsClassicInterfaceName(std::string_view Name);

// The files to try for a family in a style, best first; the last is the default sans. Empty
// only when the system knows no font at all.
std::vector<TFontLocation> LocateFont(const std::string& Name, bool Bold, bool Italic);

// The files that need no search: for classic names and the metric-compatible sans itself,
// that sans in the system's known font folders, when it is there. Empty otherwise;
// then ask LocateFont.
std::vector<TFontLocation> KnownFontFiles(const std::string& Name, bool Bold, bool Italic);
