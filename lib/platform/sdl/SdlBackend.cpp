#include "platform/sdl/SdlBackend.h"

#include <cstdlib>
#include <string>

#include "objects/Exception.h"
#include "platform/sdl/X11Native.h"

namespace {

bool BackendExists = false;

// SDL's words for a display it cannot open ("x11 not available") say nothing to the user;
// SDL's own reason is kept only when the display itself opens.
std::string CannotOpenDisplay() {
  const char* Display = std::getenv("DISPLAY");
  if (!Display || !*Display) return "tessera: cannot open the display (DISPLAY is not set)";
  std::string Message = std::string("tessera: cannot open the display ") + Display;
  if (!X11DisplayOpens()) return Message;
  return Message + " (" + SDL_GetError() + ")";
}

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
  // A desktop program: let the compositor and the screen saver do their work.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Ctrl+C and kill end the process as usual instead of becoming an SDL_QUIT nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // X11 unless the user's SDL_VIDEODRIVER says otherwise: no console or DRM fallback.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

TSdlBackend::TSdlBackend() {
  if (BackendExists) throw EPlatformError("tessera: the SDL backend is already open");
  ApplyHints();
  InstallX11ErrorFilter();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string Message = CannotOpenDisplay();
    SDL_Quit();
    RemoveX11ErrorFilter();
    throw EPlatformError(Message);
  }
  BackendExists = true;
  const char* Driver = SDL_GetCurrentVideoDriver();
  FOnX11 = Driver && std::string(Driver) == "x11";
  if (FOnX11) {
    FSettings = ReadX11Settings();
  } else {
    FSettings.HasWindowManager = true;  // other window systems always have a compositor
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
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_Quit();
  RemoveX11ErrorFilter();
  BackendExists = false;
}

TRect TSdlBackend::ScreenRect() {
  SDL_Rect Screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &Screen) != 0) return TRect{};
  return Bounds(Screen.x, Screen.y, Screen.w, Screen.h);
}

TSdlWindow* TSdlBackend::Find(TNativeWindow Window) const {
  auto Found = FWindows.find(Window);
  return Found == FWindows.end() ? nullptr : Found->second.get();
}

TSdlWindow* TSdlBackend::FindByXWindow(unsigned long XWindow) const {
  for (const auto& [Handle, Window] : FWindows)
    if (Window->XWindow() == XWindow) return Window.get();
  return nullptr;
}

TNativeWindow TSdlBackend::CreateWindow(const TRect& Bounds, const std::string& Title) {
  auto Window = std::make_unique<TSdlWindow>(Bounds, Title);
  TSdlWindow& Made = *Window;
  FWindows[Made.Handle()] = std::move(Window);
  WatchWindowManager(Made);
  InstallHitTest(Made);
  return Made.Handle();
}

// No hit test: the window manager has nothing to move in a popup.
TNativeWindow TSdlBackend::CreatePopupWindow(const TRect& Bounds) {
  auto Window = std::make_unique<TSdlWindow>(Bounds, "", true);
  TNativeWindow Handle = Window->Handle();
  FWindows[Handle] = std::move(Window);
  return Handle;
}

void TSdlBackend::DestroyWindow(TNativeWindow Window) {
  if (Window == FCapture) CaptureMouse(Window, false);
  FWindows.erase(Window);
}

void TSdlBackend::SetWindowBounds(TNativeWindow Window, const TRect& Bounds) {
  if (TSdlWindow* Found = Find(Window)) Found->SetBounds(Bounds);
}

void TSdlBackend::SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) {
  if (TSdlWindow* Found = Find(Window)) Found->SetMinimumSize(Width, Height);
}

void TSdlBackend::SetWindowTitle(TNativeWindow Window, const std::string& Title) {
  if (TSdlWindow* Found = Find(Window)) Found->SetTitle(Title);
}

void TSdlBackend::SetWindowIcon(TNativeWindow Window, const TSurface& Icon) {
  if (TSdlWindow* Found = Find(Window)) Found->SetIcon(Icon);
}

void TSdlBackend::ShowWindow(TNativeWindow Window, bool Visible) {
  TSdlWindow* Found = Find(Window);
  if (!Found) return;
  if (!Visible && Window == FCapture) CaptureMouse(Window, false);
  Found->Show(Visible);
}

void TSdlBackend::MinimizeWindow(TNativeWindow Window) {
  if (TSdlWindow* Found = Find(Window)) Found->Minimize();
}

// A window manager gives the focus to the window it raises; without one, the backend must.
void TSdlBackend::RaiseWindow(TNativeWindow Window) {
  if (TSdlWindow* Found = Find(Window)) Found->Raise(!FSettings.HasWindowManager);
}

TSurface& TSdlBackend::WindowPixels(TNativeWindow Window) {
  static TSurface none;
  TSdlWindow* found = Find(Window);
  return found ? found->Pixels() : none = TSurface();
}

void TSdlBackend::Present(TNativeWindow Window, const TRect& Changed) {
  if (TSdlWindow* found = Find(Window)) found->Present(Changed);
}

void TSdlBackend::MapPaintedWindows() {
  for (auto& [Handle, Window] : FWindows) Window->MapIfPainted();
}
