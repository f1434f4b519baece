// The least an SDL2 program does to show a frame: the peer of tessera_first_frame. The same
// hints as the program's SDL backend, one borderless window of the launcher's size on a
// software surface, one fill, one update, and out the way tessera_first_frame leaves.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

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

int Fail(const char* What) {
  std::fprintf(stderr, "minimal_sdl: %s (%s)\n", What, SDL_GetError());
  return 1;
}

}  // namespace

int main() {
  ApplyBackendHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("cannot open the display");
  SDL_Window* Window = SDL_CreateWindow("minimal_sdl", 10, 637, LauncherWidth, LauncherHeight,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (!Window) return Fail("cannot create a window");
  SDL_Surface* Surface = SDL_GetWindowSurface(Window);
  if (!Surface) return Fail("cannot get the window's surface");
  SDL_FillRect(Surface, nullptr, SDL_MapRGB(Surface->format, 240, 240, 240));
  if (SDL_UpdateWindowSurface(Window) != 0) return Fail("cannot show the surface");
  std::_Exit(0);
}
