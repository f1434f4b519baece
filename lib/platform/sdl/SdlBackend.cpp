#include "platform/sdl/SdlBackend.h"

#include <cstdlib>
#include <string>

#include "objects/Exception.h"
#include "platform/sdl/NativeDesktop.h"
#include "platform/sdl/ScopedEnvironment.h"

namespace {

bool BackendExists = false;

}  // namespace

void TSdlBackend::ApplyHints() {
  // The default framebuffer goes through software OpenGL and re-creates windows.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click into an inactive window must still reach it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The only capture is the one the library asks for.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // SDL's 32 pixels suit touch screens; a mouse double click stays within a few pixels. The
  // backend pairs the presses the window manager takes by the same limits.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS,
              std::to_string(TCaptionClicks::DoubleClickRadius).c_str());
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME,
              std::to_string(TCaptionClicks::DoubleClickMilliseconds).c_str());
  // A borderless window that the system still sizes at its edges (Windows leaves the style
  // out of borderless windows unless asked). The frame stays the library's own: SDL gives
  // such a window no non-client area.
  SDL_SetHint("SDL_BORDERLESS_RESIZABLE_STYLE", "1");
  // On Windows the system's pixels per inch, unscaled: the library draws for them itself.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "system");
  // A desktop program: let the compositor and the screen saver do their work.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Ctrl+C and kill end the process as usual instead of becoming an SDL_QUIT nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// SDL_Init readies text entry and desktop services this backend never uses, and they take
// longer than the rest of SDL's start together. While SDL_Init runs, the environment they
// read says to skip them; afterwards it is as the user left it. (Those are X11's and the
// session bus's; other window systems read none of them.)
bool TSdlBackend::StartVideo() {
  TScopedEnvironment startup;
  // Keys arrive as key codes and text input is off, so an input method has nothing to do
  // here (at most it would swallow dead keys). @im=none keeps Xlib's built-in method without
  // looking for a server, and an empty Compose table spares parsing the locale's thousands
  // of lines at every start.
  startup.Set("XMODIFIERS", "@im=none");
  startup.Set("XCOMPOSEFILE", "/dev/null");
  // SDL opens the session bus for input methods and screen-saver inhibition, neither used
  // here; without a bus libdbus starts dbus-launch to find one. An address of a kind
  // libdbus does not know fails at once, and SDL goes on without the bus.
  startup.Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // The window system NativeDesktop.h speaks to whatever the user's SDL_VIDEODRIVER says: on
  // Linux X11, under Wayland through XWayland (SDL's Wayland driver lends no software window
  // surface, and this backend asks the X server about the pointer and the window manager);
  // on Windows its own. Never a console or DRM fallback either.
  startup.Set("SDL_VIDEODRIVER", NativeVideoDriver());
  return SDL_Init(SDL_INIT_VIDEO) == 0 && DesktopMakesWindows();
}

TSdlBackend::TSdlBackend() {
  if (BackendExists) throw EPlatformError("tessera: the SDL backend is already open");
  ApplyHints();
  InstallNativeErrorFilter();
  if (!StartVideo()) {
    std::string message = CannotOpenDisplay();
    SDL_Quit();
    RemoveNativeErrorFilter();
    throw EPlatformError(message);
  }
  BackendExists = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  FOnNative = driver && std::string(driver) == NativeVideoDriver();
  if (!FOnNative) {
    FSettings.HasWindowManager = true;  // other window systems always have a compositor
    FWindowManagerKnown = true;
    FDensityKnown = true;
  }
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(FilterEvent, this);
}

TSdlBackend::~TSdlBackend() {
  if (FCapture) SDL_CaptureMouse(SDL_FALSE);
  FWindows.clear();
  FSpare.reset();
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_Quit();
  RemoveNativeErrorFilter();
  BackendExists = false;
}

TRect TSdlBackend::ScreenRect() {
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &screen) != 0) return TRect{};
  return Bounds(screen.x, screen.y, screen.w, screen.h);
}

// The first form asks before it has a window (the program's icon is decoded at the density
// first); the window made then to lend SDL's connection is that form's, made a little early.
int TSdlBackend::PixelsPerInch() {
  if (!FDensityKnown) {
    FDensityKnown = true;
    try {
      FSettings.PixelsPerInch =
          ReadDesktopPixelsPerInch(DesktopPixelsPerInchNeedWindow() ? WindowToAsk() : nullptr);
    } catch (const EPlatformError&) {
      // No window can be made: the density stays the default, and the first window the
      // library asks for reports the error.
    }
  }
  return FSettings.PixelsPerInch;
}

SDL_Window* TSdlBackend::WindowToAsk() {
  if (!FWindows.empty()) return FWindows.begin()->second->Native();
  if (!FSpare) FSpare = std::make_unique<TSdlWindow>(Bounds(0, 0, 1, 1), "");
  return FSpare->Native();
}

bool TSdlBackend::HasWindowManager() {
  if (!FWindowManagerKnown) {
    FSettings.HasWindowManager = ReadDesktopSettings().HasWindowManager;
    FWindowManagerKnown = true;
  }
  return FSettings.HasWindowManager;
}

TSdlWindow* TSdlBackend::Find(TNativeWindow Window) const {
  auto found = FWindows.find(Window);
  return found == FWindows.end() ? nullptr : found->second.get();
}

TSdlWindow* TSdlBackend::FindByNativeId(TNativeId Id) const {
  for (const auto& [handle, window] : FWindows)
    if (window->NativeId() == Id) return window.get();
  return nullptr;
}

TNativeWindow TSdlBackend::CreateWindow(const TRect& Bounds, const std::string& Title) {
  std::unique_ptr<TSdlWindow> window = std::move(FSpare);
  if (window)
    window->TakeOver(Bounds, Title);
  else
    window = std::make_unique<TSdlWindow>(Bounds, Title);
  TSdlWindow& made = *window;
  FWindows[made.Handle()] = std::move(window);
  WatchWindowManager(made);  // on SDL's connection, it tells whether a window manager runs
  FWindowManagerKnown = true;
  made.NoteWindowManager(FSettings.HasWindowManager);
  InstallHitTest(made);
  return made.Handle();
}

// No hit test: the window manager has nothing to move in a popup.
TNativeWindow TSdlBackend::CreatePopupWindow(const TRect& Bounds) {
  auto window = std::make_unique<TSdlWindow>(Bounds, "", true);
  TNativeWindow handle = window->Handle();
  FWindows[handle] = std::move(window);
  return handle;
}

void TSdlBackend::DestroyWindow(TNativeWindow Window) {
  if (Window == FCapture) CaptureMouse(Window, false);
  FWindows.erase(Window);
}

// Bounds other than the screen's for a window the manager maximised end that maximise
// first, or the manager would keep the window filling the screen: the library restores it.
// (The screen's are the library following the maximise, perhaps before the manager's own
// move and size have come in.) The manager's word that the maximise ended is then no news.
void TSdlBackend::SetWindowBounds(TNativeWindow Window, const TRect& Bounds) {
  TSdlWindow* found = Find(Window);
  if (!found) return;
  if (found->IsMaximized() && !found->IsLost() && !(Bounds == ScreenRect()) &&
      !(Bounds == found->Tracker().Bounds())) {
    EndNativeMaximize(found->Native());
    found->NoteMaximized(false);
  }
  found->SetBounds(Bounds);
}

void TSdlBackend::SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) {
  if (TSdlWindow* found = Find(Window)) found->SetMinimumSize(Width, Height);
}

void TSdlBackend::SetWindowTitle(TNativeWindow Window, const std::string& Title) {
  if (TSdlWindow* found = Find(Window)) found->SetTitle(Title);
}

void TSdlBackend::SetWindowIcon(TNativeWindow Window, const TSurface& Icon) {
  if (TSdlWindow* found = Find(Window)) found->SetIcon(Icon);
}

void TSdlBackend::ShowWindow(TNativeWindow Window, bool Visible) {
  TSdlWindow* found = Find(Window);
  if (!found) return;
  if (!Visible && Window == FCapture) CaptureMouse(Window, false);
  found->Show(Visible);
}

void TSdlBackend::MinimizeWindow(TNativeWindow Window) {
  if (TSdlWindow* found = Find(Window)) found->Minimize();
}

// A window manager gives the focus to the window it raises; without one, the backend must.
void TSdlBackend::RaiseWindow(TNativeWindow Window) {
  if (TSdlWindow* found = Find(Window)) found->Raise(!HasWindowManager());
}

TSurface& TSdlBackend::WindowPixels(TNativeWindow Window) {
  static TSurface none;
  TSdlWindow* found = Find(Window);
  return found ? found->Pixels() : none = TSurface();
}

void TSdlBackend::Present(TNativeWindow Window, const TRect& Changed) {
  TSdlWindow* found = Find(Window);
  if (!found) return;
  found->Present(Changed);
  FPictureShown = FPictureShown || found->IsMapped();
}

void TSdlBackend::MapPaintedWindows() {
  for (auto& [handle, window] : FWindows)
    if (window->MapIfPainted()) FPictureShown = true;
}
