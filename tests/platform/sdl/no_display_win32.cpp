#include <gtest/gtest.h>

#include "NoDisplay.h"
#include "platform/sdl/NativeDesktop.h"

// Wine's X11 driver reads DISPLAY from the environment Wine started with, not from the
// process's own, so the display can only be taken away before the tests start.
TNoDisplay::TNoDisplay() {
  EXPECT_FALSE(DesktopMakesWindows())
      << "a window can be made here: run the tests under Wine without DISPLAY";
}

TNoDisplay::~TNoDisplay() = default;
