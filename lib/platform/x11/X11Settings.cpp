#include "platform/x11/X11Settings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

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

int ReadDesktopPixelsPerInch() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  int pixelsPerInch = DefaultPixelsPerInch;
  xcb_screen_iterator_t screen{};
  if (!xcb_connection_has_error(connection)) {
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = 0; n < screenNumber && screen.rem > 0; ++n) xcb_screen_next(&screen);
  }
  if (screen.rem > 0) {
    // The whole database; Xlib takes it all too. Its length is counted in 32-bit words.
    xcb_get_property_cookie_t asked =
        xcb_get_property(connection, 0, screen.data->root, XCB_ATOM_RESOURCE_MANAGER,
                         XCB_ATOM_STRING, 0, 100000000);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, asked, nullptr)) {
      const auto* text = static_cast<const char*>(xcb_get_property_value(reply));
      int length = xcb_get_property_value_length(reply);
      if (reply->format == 8 && length > 0)
        pixelsPerInch = ParseXftDpi(std::string_view(text, size_t(length)));
      std::free(reply);
    }
  }
  xcb_disconnect(connection);
  return pixelsPerInch;
}
