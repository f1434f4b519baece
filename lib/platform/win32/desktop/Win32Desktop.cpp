// The SDL backend's window-system part on Windows. Much of what X11 needs here Windows does
// on its own: it always has a window manager (the system moves and sizes windows through hit
// tests and pairs the presses of a double click on a caption, which it hands on), its calls on a
// window take effect before they return, and only the program itself can destroy its windows.
#include <SDL_syswm.h>
#include <windows.h>
#include <windowsx.h>

#include "platform/sdl/NativeDesktop.h"

namespace {

constexpr int DefaultPixelsPerInch = 96;

HWND WindowHandle(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
    return nullptr;
  return info.info.win.window;
}

// The system's pixels per inch, as a program that says it is aware of them sees them (SDL
// says so for this process: the backend's hints ask for it). GetDpiForSystem is Windows 10's;
// earlier systems answer through the screen's device context.
int SystemPixelsPerInch() {
  using TGetDpiForSystem = UINT(WINAPI*)();
  if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
    auto getDpi = reinterpret_cast<TGetDpiForSystem>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForSystem")));
    if (getDpi) {
      UINT dpi = getDpi();
      if (dpi > 0) return int(dpi);
    }
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return DefaultPixelsPerInch;
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : DefaultPixelsPerInch;
}

}  // namespace

const char* NativeVideoDriver() { return "windows"; }

TDesktopSettings ReadDesktopSettings() {
  TDesktopSettings settings;
  settings.PixelsPerInch = SystemPixelsPerInch();
  settings.HasWindowManager = true;
  return settings;
}

bool DesktopPixelsPerInchNeedWindow() { return false; }
int ReadDesktopPixelsPerInch(SDL_Window*) { return SystemPixelsPerInch(); }

// Windows places a window in one call already; SDL's own move and size cost no waits here,
// nor its minimum size (kept to in the window's own messages) or its focus.
bool MoveResizeNative(SDL_Window*, const TRect&, bool) { return false; }
bool SetNativeMinimumSize(SDL_Window*, const TRect&, TPoint) { return false; }
bool FocusNativeWindow(SDL_Window*) { return false; }

// A hidden window of the system's own class, made and destroyed at once.
bool DesktopMakesWindows() {
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}

// Windows has no display to name; SDL's reason, when it gave one, is all there is to say.
std::string CannotOpenDisplay() {
  std::string reason = SDL_GetError();
  if (reason.empty()) reason = "no window can be made";
  return "tessera: cannot open the display (" + reason + ")";
}

TNativeId NativeWindowOf(SDL_Window* Window) {
  return reinterpret_cast<TNativeId>(WindowHandle(Window));
}

// Focus, moves and sizes of the program's own windows are done when their calls return.
void SyncNative(SDL_Window*) {}

// A call on a window that is gone fails and returns; no error arrives later.
void ForgiveNativeErrorsAbout(SDL_Window*) {}
void InstallNativeErrorFilter() {}
void RemoveNativeErrorFilter() {}

void DestroySdlWindow(SDL_Window* Window) { SDL_DestroyWindow(Window); }

// The buttons as the messages read so far left them (GetKeyState, not the hardware's state
// now): a release still in the queue has not happened yet as far as the backend knows.
unsigned NativeButtonsHeld(SDL_Window*) {
  auto held = [](int Key) { return (GetKeyState(Key) & 0x8000) != 0; };
  return (held(VK_LBUTTON) ? 1u : 0u) | (held(VK_MBUTTON) ? 2u : 0u) | (held(VK_RBUTTON) ? 4u : 0u);
}

// The system's move and size loop reads the release itself; none can go astray.
void CancelNativeMoveResize(SDL_Window*) {}

bool NativeWindowIconic(SDL_Window* Window) {
  HWND window = WindowHandle(Window);
  return window && IsIconic(window);
}

bool NativeWindowMaximized(SDL_Window* Window) {
  HWND window = WindowHandle(Window);
  return window && IsZoomed(window);
}

// Back to the bounds from before the maximise, without taking the focus; the library's own
// bounds follow at once.
void EndNativeMaximize(SDL_Window* Window) {
  if (HWND window = WindowHandle(Window); window && IsZoomed(window))
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

// The borderless window has no non-client area (SDL answers WM_NCCALCSIZE so), so its
// client area's corner is the window's.
bool NativeWindowPosition(SDL_Window* Window, TPoint& TopLeft) {
  HWND window = WindowHandle(Window);
  POINT corner{0, 0};
  if (!window || !ClientToScreen(window, &corner)) return false;
  TopLeft = TPoint{int(corner.x), int(corner.y)};
  return true;
}

// SDL's borderless style has no caption or frame for the system to draw, whenever the window
// is made. Without a maximise box in the style the system leaves a double click on the caption
// to the program (NativePointerOf reports it), so that the library maximises and restores the
// window as it does on X11, with its own bounds and look.
void RequestNoNativeFrame(SDL_Window* Window) {
  HWND window = WindowHandle(Window);
  if (!window) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (!(style & WS_MAXIMIZEBOX)) return;
  SetWindowLongPtrW(window, GWL_STYLE, style & ~LONG_PTR(WS_MAXIMIZEBOX));
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the program's own thread destroys its windows; another program can only ask it to
// close them, which SDL reports as a close.
TNativeId NativeDestroyedWindow(const SDL_Event&) { return 0; }

// A window that is never activated: SDL shows it without activating it, and clicks on it
// leave the active window as it is. Off the task bar as a tool window.
void PrepareNativePopup(SDL_Window* Window) {
  HWND window = WindowHandle(Window);
  if (!window) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
}

// SDL's own positions hold on Windows. The one raw pointer event read is the second press of
// a double click on a caption, which the system reports to the window's procedure instead of
// a press (its position is on the screen).
TNativePointer NativePointerOf(const SDL_Event& Event) {
  if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg ||
      Event.syswm.msg->subsystem != SDL_SYSWM_WINDOWS)
    return TNativePointer{};
  const auto& message = Event.syswm.msg->msg.win;
  if (message.msg != WM_NCLBUTTONDBLCLK || message.wParam != HTCAPTION) return TNativePointer{};
  TNativePointer pointer;
  pointer.Kind = TNativePointerKind::CaptionDoubleClick;
  pointer.ScreenX = GET_X_LPARAM(message.lParam);
  pointer.ScreenY = GET_Y_LPARAM(message.lParam);
  pointer.Window = reinterpret_cast<TNativeId>(message.hwnd);
  pointer.Pressed = true;
  pointer.Button = 1;
  return pointer;
}

bool IsNativeEventOfInterest(const SDL_Event& Event) {
  return NativePointerOf(Event).Kind != TNativePointerKind::NotPointer;
}

bool HitTestsComeWithPresses() { return false; }

// The system's window manager runs from the start and never goes.
bool TWindowManagerWatch::Start(SDL_Window*) { return true; }
bool TWindowManagerWatch::Listen() { return true; }
bool TWindowManagerWatch::Concerns(const SDL_Event&) const { return false; }
bool TWindowManagerWatch::Runs() { return true; }
