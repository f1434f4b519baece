#pragma once
// What the X server tells about the desktop the backend runs on: whether a window manager
// runs, and the pixels per inch the user chose for fonts.
#include <string_view>

struct TX11Settings {
  int PixelsPerInch = 96;
  bool HasWindowManager = false;
};

// Reads both through a short connection of its own to the display SDL opened; the
// defaults when that display cannot be opened.
TX11Settings ReadX11Settings();

// The pixels per inch alone, through a short connection of its own that asks the server for
// the resource database and nothing else (no Xlib: its start asks about extensions too);
// 96 when the display cannot be opened.
int ReadXftDpi();

// The Xft.dpi entry of a resource database string (the root window's RESOURCE_MANAGER),
// rounded; 96 when it is missing or not a plausible number.
int ParseXftDpi(std::string_view Resources);
