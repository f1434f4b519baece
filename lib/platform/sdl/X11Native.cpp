#include "platform/sdl/X11Native.h"

#include <SDL_syswm.h>

#include <set>

namespace {

std::set<unsigned long> ForgivenWindows;
int (*PreviousHandler)(Display*, XErrorEvent*) = nullptr;
bool FilterInstalled = false;

int FilterX11Error(Display* Connection, XErrorEvent* Error) {
  bool AboutWindow = Error->error_code == BadWindow || Error->error_code == BadDrawable ||
                     Error->error_code == BadMatch;
  if (AboutWindow && ForgivenWindows.count(Error->resourceid)) return 0;
  return PreviousHandler ? PreviousHandler(Connection, Error) : 0;
}

bool WindowInfo(SDL_Window* Window, SDL_SysWMinfo& Info) {
  SDL_VERSION(&Info.version);
  return Window && SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

unsigned long X11WindowOf(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  return WindowInfo(Window, Info) ? Info.info.x11.window : 0;
}

void SyncX11(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (WindowInfo(Window, Info)) XSync(Info.info.x11.display, False);
}

void ForgiveX11ErrorsAbout(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return;
  ForgivenWindows.insert(Info.info.x11.window);
}

void InstallX11ErrorFilter() {
  if (FilterInstalled) return;
  PreviousHandler = XSetErrorHandler(FilterX11Error);
  FilterInstalled = true;
}

void RemoveX11ErrorFilter() {
  if (!FilterInstalled) return;
  XSetErrorHandler(PreviousHandler);
  PreviousHandler = nullptr;
  FilterInstalled = false;
  ForgivenWindows.clear();
}

namespace {

const XEvent* RawEvent(const SDL_Event& Event) {
  if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg) return nullptr;
  if (Event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
  return &Event.syswm.msg->msg.x11.event;
}

}  // namespace

unsigned long X11DestroyedWindow(const SDL_Event& Event) {
  const XEvent* Raw = RawEvent(Event);
  return Raw && Raw->type == DestroyNotify ? Raw->xdestroywindow.window : 0;
}

TX11Pointer X11PointerOf(const SDL_Event& Event) {
  const XEvent* Raw = RawEvent(Event);
  if (!Raw) return TX11Pointer{};
  switch (Raw->type) {
    case ButtonPress:
    case ButtonRelease:
      return {TX11PointerKind::Button, Raw->xbutton.x_root, Raw->xbutton.y_root,
              Raw->xbutton.window};
    case MotionNotify:
      return {TX11PointerKind::Motion, Raw->xmotion.x_root, Raw->xmotion.y_root,
              Raw->xmotion.window};
    case EnterNotify:
    case LeaveNotify:
      return {TX11PointerKind::Crossing, Raw->xcrossing.x_root, Raw->xcrossing.y_root,
              Raw->xcrossing.window};
    case GenericEvent:
      return {TX11PointerKind::Generic, 0, 0, 0};
    default:
      return TX11Pointer{};
  }
}

bool IsX11EventOfInterest(const SDL_Event& Event) {
  return X11DestroyedWindow(Event) != 0 || X11PointerOf(Event).Kind != TX11PointerKind::NotPointer;
}
