#include "platform/x11/X11WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

#include "platform/sdl/NativeDesktop.h"
#include "platform/x11/X11Properties.h"

namespace {

int XErrorIgnored(Display*, XErrorEvent*) { return 0; }

Window NamedWindow(Display* Connection, Atom Check, Window Of) {
  const std::vector<unsigned long> named = ReadProperty32(Connection, Of, Check, XA_WINDOW, 1);
  return named.size() == 1 ? Window(named[0]) : None;
}

// Adds Mask to what this client hears from Target, keeping what it selected before.
void ListenTo(Display* Connection, Window Target, long Mask) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Connection, Target, &attributes)) return;
  XSelectInput(Connection, Target, attributes.your_event_mask | Mask);
}

}  // namespace

bool X11WindowManagerRuns(Display* Connection, unsigned long* Supporting) {
  if (Supporting) *Supporting = 0;
  Atom check = XInternAtom(Connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Window named = NamedWindow(Connection, check, DefaultRootWindow(Connection));
  if (named == None) return false;
  // The named window may no longer exist; that is an X error, not a reason to exit.
  XSync(Connection, False);
  auto previous = XSetErrorHandler(XErrorIgnored);
  bool runs = NamedWindow(Connection, check, named) == named;
  // Its destruction tells that the manager went.
  if (runs && Supporting) ListenTo(Connection, named, StructureNotifyMask);
  XSync(Connection, False);
  XSetErrorHandler(previous);
  if (runs && Supporting) *Supporting = named;
  return runs;
}

bool TWindowManagerWatch::Start(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* connection = info.info.x11.display;
  FConnection = connection;
  FRoot = DefaultRootWindow(connection);
  FCheckAtom = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  return X11WindowManagerRuns(connection);
}

// The root's property changes once this client listens; a manager that came meanwhile is
// seen by the look after.
bool TWindowManagerWatch::Listen() {
  if (!FConnection) return false;
  ListenTo(static_cast<Display*>(FConnection), FRoot, PropertyChangeMask);
  return Runs();
}

bool TWindowManagerWatch::Concerns(const SDL_Event& Event) const {
  if (!FConnection || Event.type != SDL_SYSWMEVENT || !Event.syswm.msg ||
      Event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& raw = Event.syswm.msg->msg.x11.event;
  if (raw.type == PropertyNotify)
    return raw.xproperty.window == FRoot && raw.xproperty.atom == FCheckAtom;
  return raw.type == DestroyNotify && FSupporting && raw.xdestroywindow.window == FSupporting;
}

bool TWindowManagerWatch::Runs() {
  return FConnection && X11WindowManagerRuns(static_cast<Display*>(FConnection), &FSupporting);
}
