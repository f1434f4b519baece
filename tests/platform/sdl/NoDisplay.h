#pragma once
// For as long as it lives, the SDL backend's start finds no display to open, as for a user
// who has none. X11: DISPLAY names a display nobody serves, and is put back afterwards.
// Windows under Wine: Wine has no X server to show windows on (scripts/test-windows.sh runs
// the tests without DISPLAY, which a process cannot take from Wine once it runs); it checks
// that no window can be made.
#include <optional>
#include <string>

class TNoDisplay {
 public:
  TNoDisplay();
  TNoDisplay(const TNoDisplay&) = delete;
  TNoDisplay& operator=(const TNoDisplay&) = delete;
  ~TNoDisplay();

 private:
  std::optional<std::string> FSavedDisplay;
};
