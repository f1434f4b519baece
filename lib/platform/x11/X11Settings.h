#pragma once
// What the X server tells about the desktop the backend runs on: whether a window manager
// runs, and the pixels per inch the user chose for fonts (NativeDesktop.h's
// ReadDesktopSettings reads both through a short connection of its own).
#include <string_view>

// The Xft.dpi entry of a resource database string (the root window's RESOURCE_MANAGER),
// rounded; 96 when it is missing or not a plausible number.
int ParseXftDpi(std::string_view Resources);
