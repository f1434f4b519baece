// The least an SDL2 program does to show a frame: the peer of tessera_first_frame. The same
// hints as the program's SDL backend, one borderless window of the launcher's size on a
// software surface, one fill, one update, and out the way tessera_first_frame leaves.
//
// Built twice: minimal_sdl as a careful SDL2 user writes it, and minimal_sdl_env
// (QUIET_START) which also starts SDL as the program's backend does, without an input
// method, a Compose table or a session bus.
//
//   minimal_sdl[_env]          ends the process right after its frame is on the server
//   minimal_sdl[_env] --stay   keeps the window up until killed, for run.sh to look at
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int LauncherWidth = 386;
constexpr int LauncherHeight = 91;

void ApplyBackendHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

#ifdef QUIET_START
// The three settings of the program's backend while SDL_Init runs (SdlBackend.cpp).
void QuietStart() {
  setenv("XMODIFIERS", "@im=none", 1);
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
constexpr const char* Name = "minimal_sdl_env";
#else
void QuietStart() {}
constexpr const char* Name = "minimal_sdl";
#endif

int Fail(const char* What) {
  std::fprintf(stderr, "%s: %s (%s)\n", Name, What, SDL_GetError());
  return 1;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  const bool stay = ArgumentCount == 2 && std::strcmp(Arguments[1], "--stay") == 0;
  if (ArgumentCount > 1 && !stay) {
    std::fprintf(stderr, "usage: %s [--stay]\n", Arguments[0]);
    return 2;
  }
  ApplyBackendHints();
  QuietStart();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("cannot open the display");
  SDL_Window* Window = SDL_CreateWindow(Name, 10, 637, LauncherWidth, LauncherHeight,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (!Window) return Fail("cannot create a window");
  SDL_Surface* Surface = SDL_GetWindowSurface(Window);
  if (!Surface) return Fail("cannot get the window's surface");
  SDL_FillRect(Surface, nullptr, SDL_MapRGB(Surface->format, 240, 240, 240));
  if (SDL_UpdateWindowSurface(Window) != 0) return Fail("cannot show the surface");
  while (stay) pause();
  std::_Exit(0);
}
