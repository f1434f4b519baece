#include "platform/sdl/X11Settings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <charconv>
#include <cmath>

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
  auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Error == std::errc() && End == Text.data() + Text.size();
}

int XErrorIgnored(Display*, XErrorEvent*) { return 0; }

// The window a window manager names on the root, when that window names itself too: a
// manager that died leaves the root's property behind, pointing at a window that is gone.
Window SupportingWindow(Display* Connection, Atom Check, Window Of) {
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  Window Result = None;
  if (XGetWindowProperty(Connection, Of, Check, 0, 1, False, XA_WINDOW, &Type, &Format, &Count,
                         &After, &Data) == Success &&
      Type == XA_WINDOW && Format == 32 && Count == 1)
    Result = *reinterpret_cast<Window*>(Data);
  if (Data) XFree(Data);
  return Result;
}

bool WindowManagerRuns(Display* Connection) {
  Atom Check = XInternAtom(Connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (Check == None) return false;
  Window Supporting = SupportingWindow(Connection, Check, DefaultRootWindow(Connection));
  if (Supporting == None) return false;
  // The named window may no longer exist; that is an X error, not a reason to exit.
  XSync(Connection, False);
  auto Previous = XSetErrorHandler(XErrorIgnored);
  bool Runs = SupportingWindow(Connection, Check, Supporting) == Supporting;
  XSync(Connection, False);
  XSetErrorHandler(Previous);
  return Runs;
}

}  // namespace

int ParseXftDpi(std::string_view Resources) {
  double Found = 0;
  bool Seen = false;
  while (!Resources.empty()) {
    size_t End = Resources.find('\n');
    std::string_view Line = Resources.substr(0, End);
    Resources.remove_prefix(End == std::string_view::npos ? Resources.size() : End + 1);
    double Value = 0;
    if (ReadDpiLine(Line, Value)) {
      Found = Value;  // the last entry wins, as in the resource database
      Seen = true;
    }
  }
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
  Settings.HasWindowManager = WindowManagerRuns(Connection);
  XCloseDisplay(Connection);
  return Settings;
}
