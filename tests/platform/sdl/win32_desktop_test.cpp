// The SDL backend's Windows part that needs no window: the pixels per inch the user chose
// for the system, read as the backend reads them once SDL's video runs, and the error when
// no window can be made (Wine without an X server).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "NoDisplay.h"
#include "StartError.h"
#include "platform/sdl/NativeDesktop.h"

namespace {

constexpr int DefaultPixelsPerInch = 96;

// The user's setting where Windows keeps it (Wine too): LogPixels in HKCU\Control
// Panel\Desktop, asked of the system's reg tool; the default when there is none.
int LogPixelsSetting() {
  FILE* query = _popen("reg query \"HKCU\\Control Panel\\Desktop\" /v LogPixels 2>nul", "r");
  if (!query) {
    ADD_FAILURE() << "cannot run reg query";
    return DefaultPixelsPerInch;
  }
  std::string answer;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, query)) answer += buffer;
  _pclose(query);
  const size_t type = answer.find("REG_DWORD");
  if (type == std::string::npos) return DefaultPixelsPerInch;
  return int(std::strtol(answer.c_str() + type + 9, nullptr, 16));
}

// scripts/test-windows.sh sets 144 for the run, so that a read that misses the setting and
// answers the default fails.
TEST(Win32Desktop, PixelsPerInchAreTheUsersSetting) {
  const int setting = LogPixelsSetting();
  // As the backend reads them: once SDL's video has told the system that the process is
  // aware of the pixels per inch (Windows tells an unaware process 96 whatever the setting).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "system");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_FALSE(DesktopPixelsPerInchNeedWindow());
  EXPECT_EQ(ReadDesktopPixelsPerInch(nullptr), setting);
  const TDesktopSettings settings = ReadDesktopSettings();
  EXPECT_EQ(settings.PixelsPerInch, setting);
  // The system moves and sizes windows itself: there is always a window manager.
  EXPECT_TRUE(settings.HasWindowManager);
  SDL_Quit();
}

// SDL's video starts under Wine without an X server and the first window fails: the backend
// asks for one as it starts, and says so, with SDL's reason when SDL gave one (here none).
// Windows has no DISPLAY to name.
TEST(SdlPlatform, NoWindowIsOneClearError) {
  TNoDisplay noDisplay;
  EXPECT_EQ(StartError(), "tessera: cannot open the display (no window can be made)");
}

}  // namespace
