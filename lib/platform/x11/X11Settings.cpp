#include "platform/x11/X11Settings.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/NativeDesktop.h"
#include "platform/x11/X11WindowManager.h"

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
  size_t colon = Line.find(':');
  if (colon == std::string_view::npos || Trim(Line.substr(0, colon)) != "Xft.dpi") return false;
  std::string_view text = Trim(Line.substr(colon + 1));
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int ParseXftDpi(std::string_view Resources) {
  double found = 0;
  bool seen = false;
  while (!Resources.empty()) {
    size_t end = Resources.find('\n');
    std::string_view line = Resources.substr(0, end);
    Resources.remove_prefix(end == std::string_view::npos ? Resources.size() : end + 1);
    double value = 0;
    if (ReadDpiLine(line, value)) {
      found = value;  // the last entry wins, as in the resource database
      seen = true;
    }
  }
  if (!seen || !(found >= LowestPixelsPerInch && found <= HighestPixelsPerInch))
    return DefaultPixelsPerInch;
  return static_cast<int>(std::lround(found));
}

const char* NativeVideoDriver() { return "x11"; }

// Through a connection of its own to the display SDL opened; the defaults when that display
// cannot be opened.
TDesktopSettings ReadDesktopSettings() {
  TDesktopSettings settings;
  Display* connection = XOpenDisplay(nullptr);
  if (!connection) return settings;
  if (const char* resources = XResourceManagerString(connection))
    settings.PixelsPerInch = ParseXftDpi(resources);
  settings.HasWindowManager = X11WindowManagerRuns(connection);
  XCloseDisplay(connection);
  return settings;
}

bool DesktopPixelsPerInchNeedWindow() { return true; }

// Xlib reads the first screen's database as it opens a display; another default screen's is
// asked for.
int ReadDesktopPixelsPerInch(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11)
    return DefaultPixelsPerInch;
  Display* display = info.info.x11.display;
  if (DefaultScreen(display) == 0) {
    const char* resources = XResourceManagerString(display);
    return resources ? ParseXftDpi(resources) : DefaultPixelsPerInch;
  }
  Atom type = None;
  int format = 0;
  unsigned long length = 0, after = 0;
  unsigned char* data = nullptr;
  int pixelsPerInch = DefaultPixelsPerInch;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 100000000,
                         False, XA_STRING, &type, &format, &length, &after, &data) == Success &&
      type == XA_STRING && format == 8 && data)
    pixelsPerInch = ParseXftDpi(std::string_view(reinterpret_cast<char*>(data), length));
  if (data) XFree(data);
  return pixelsPerInch;
}
