/*
 * Works out the font resolution and whether a window manager runs, over a display connection
 * opened and closed within one call. ReadX11Settings hands the server's resource string to
 * ParseXftDpi, which takes it line by line through ReadDpiLine. A value that cannot be read leaves
 * its default standing.
 */
#include "platform/sdl/X11Settings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <charconv>
#include <cmath>

#include "platform/sdl/X11WindowManager.h"

namespace {

constexpr int DefaultPixelsPerInch = 96;
// Anything outside this is a typing error, not a screen.
constexpr double LowestPixelsPerInch = 24;
constexpr double HighestPixelsPerInch = 1200;

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r'; }

std::string_view Trim(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

// The value of one "name: value" line when the name is exactly Xft.dpi.
bool ReadDpiLine(std::string_view Line, double& Value) {
  size_t Colon = Line.find(':');
  if (Colon == std::string_view::npos || Trim(Line.substr(0, Colon)) != "Xft.dpi") return false;
  std::string_view Text = Trim(Line.substr(Colon + 1));
  // from_chars ignores the locale, and End must reach the end of the text, so "96dpi" is refused
  // while "96.5" passes.
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size();
}

}  // namespace

int ParseXftDpi(std::string_view Resources) {
  double Found = 0;
  bool Seen = false;
  while (!Resources.empty()) {
    size_t End = Resources.find('\n');
    std::string_view Line = Resources.substr(0, End);
    // A last line without a newline takes all that is left, which ends the loop.
    Resources.remove_prefix(End == std::string_view::npos ? Resources.size() : End + 1);
    double Value = 0;
    if (ReadDpiLine(Line, Value)) {
      Found = Value;  // the last entry wins, as in the resource database
      Seen = true;
    }
  }
  // Written as a negated range so that NaN, which from_chars accepts, also gives 96.
  if (!Seen || !(Found >= LowestPixelsPerInch && Found <= HighestPixelsPerInch))
    return DefaultPixelsPerInch;
  return static_cast<int>(std::lround(Found));
}

TX11Settings ReadX11Settings() {
  TX11Settings Settings;
  Display* Connection = XOpenDisplay(nullptr);
  if (!Connection) return Settings;
  if (const char* Resources = XResourceManagerString(Connection))
    Settings.PixelsPerInch = ParseXftDpi(Resources);
  Settings.HasWindowManager = X11WindowManagerRuns(Connection);
  XCloseDisplay(Connection);
  return Settings;
}
