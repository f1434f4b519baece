#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/sdl/NativeDesktop.h"
#include "platform/x11/X11Properties.h"

namespace {

// The X windows (and colormaps) of the program's windows, and the last ones it destroyed:
// errors about those can still be on their way. Remembering only the last ones keeps a
// program that opens and closes windows for hours from growing a record of every one.
std::set<unsigned long> ForgivenWindows;
std::array<unsigned long, 1024> GoneWindows{};
size_t NextGone = 0;

void Forget(unsigned long Resource) {
  if (!Resource || !ForgivenWindows.erase(Resource)) return;
  GoneWindows[NextGone] = Resource;
  NextGone = (NextGone + 1) % GoneWindows.size();
}

bool Forgiven(unsigned long Resource) {
  return ForgivenWindows.count(Resource) ||
         std::find(GoneWindows.begin(), GoneWindows.end(), Resource) != GoneWindows.end();
}
int (*PreviousHandler)(Display*, XErrorEvent*) = nullptr;
int (*PreviousIOHandler)(Display*) = nullptr;
bool FilterInstalled = false;

// Xlib's own handler prints for every connection that breaks and exits, and the exit runs
// destructors that talk to the dead server again. One line, then out at once.
int LostConnection(Display* Connection) {
  std::fprintf(stderr, "tessera: lost the connection to the display %s\n",
               DisplayString(Connection));
  std::fflush(stderr);
  _exit(1);
}

int FilterX11Error(Display* Connection, XErrorEvent* Error) {
  bool aboutWindow = Error->error_code == BadWindow || Error->error_code == BadDrawable ||
                     Error->error_code == BadMatch || Error->error_code == BadColor;
  if (aboutWindow && Forgiven(Error->resourceid)) return 0;
  // The focus asked for a window that is not viewable (FocusNativeWindow): it stays where it is.
  if (Error->request_code == X_SetInputFocus && Error->error_code == BadMatch) return 0;
  return PreviousHandler ? PreviousHandler(Connection, Error) : 0;
}

bool WindowInfo(SDL_Window* Window, SDL_SysWMinfo& Info) {
  SDL_VERSION(&Info.version);
  return Window && SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

// SDL's words for a display it cannot open ("x11 not available") say nothing to the user;
// SDL's own reason is kept only when the display itself opens.
std::string CannotOpenDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "tessera: cannot open the display (DISPLAY is not set)";
  std::string message = std::string("tessera: cannot open the display ") + display;
  Display* connection = XOpenDisplay(nullptr);
  if (!connection) return message;
  XCloseDisplay(connection);
  return message + " (" + SDL_GetError() + ")";
}

bool HitTestsComeWithPresses() { return true; }

// SDL makes a popup menu override-redirect: no manager gives it the focus.
void PrepareNativePopup(SDL_Window*) {}

// SDL's X11 driver starts only on a display that opens, where windows can be made.
bool DesktopMakesWindows() { return true; }

TNativeId NativeWindowOf(SDL_Window* Window) {
  SDL_SysWMinfo info;
  return WindowInfo(Window, info) ? info.info.x11.window : 0;
}

void SyncNative(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (WindowInfo(Window, info)) XSync(info.info.x11.display, False);
}

// Where no one redirects the request, the server configures the window as asked. SDL reads
// a real notice of it with two more waits for the server (it asks where the parent is); a
// notice put straight into SDL's queue, of the kind a window manager sends (synthetic, in
// root coordinates), needs none. The server's own follows and changes nothing.
bool MoveResizeNative(SDL_Window* Window, const TRect& Bounds, bool PlacedAsAsked) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  Display* display = info.info.x11.display;
  const unsigned width = unsigned(std::max(1, Bounds.Width()));
  const unsigned height = unsigned(std::max(1, Bounds.Height()));
  XMoveResizeWindow(display, info.info.x11.window, Bounds.Left, Bounds.Top, width, height);
  if (!PlacedAsAsked) {
    XSync(display, False);
    return true;
  }
  XFlush(display);
  XEvent notice{};
  notice.xconfigure.type = ConfigureNotify;
  notice.xconfigure.send_event = True;
  notice.xconfigure.display = display;
  notice.xconfigure.event = info.info.x11.window;
  notice.xconfigure.window = info.info.x11.window;
  notice.xconfigure.x = Bounds.Left;
  notice.xconfigure.y = Bounds.Top;
  notice.xconfigure.width = int(width);
  notice.xconfigure.height = int(height);
  XPutBackEvent(display, &notice);
  return true;
}

// The hints SDL gives a resizable window (the place is the program's own), and the minimum.
bool SetNativeMinimumSize(SDL_Window* Window, const TRect& Bounds, TPoint Minimum) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  XSizeHints hints{};
  hints.flags = USPosition | PMinSize;
  hints.x = Bounds.Left;
  hints.y = Bounds.Top;
  hints.min_width = std::max(1, Minimum.X);
  hints.min_height = std::max(1, Minimum.Y);
  XSetWMNormalHints(info.info.x11.display, info.info.x11.window, &hints);
  XFlush(info.info.x11.display);
  return true;
}

// What SDL sends once it has seen the window mapped. A window manager that started since
// may not have shown it yet: that focus request fails, and FilterX11Error lets it.
bool FocusNativeWindow(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToNone, CurrentTime);
  XFlush(info.info.x11.display);
  return true;
}

void ForgiveNativeErrorsAbout(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return;
  ForgivenWindows.insert(info.info.x11.window);
}

void DestroySdlWindow(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return SDL_DestroyWindow(Window);
  Display* display = info.info.x11.display;
  const unsigned long xWindow = info.info.x11.window;
  Colormap colormap = 0;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xWindow, &attributes) &&
      attributes.colormap != DefaultColormapOfScreen(attributes.screen)) {
    colormap = attributes.colormap;
    // A later SDL that frees it itself makes this a second free: no reason to end.
    ForgivenWindows.insert(colormap);
  }
  SDL_DestroyWindow(Window);
  if (colormap) XFreeColormap(display, colormap);
  Forget(xWindow);
  Forget(colormap);
}

void InstallNativeErrorFilter() {
  if (FilterInstalled) return;
  PreviousHandler = XSetErrorHandler(FilterX11Error);
  PreviousIOHandler = XSetIOErrorHandler(LostConnection);
  FilterInstalled = true;
}

void RemoveNativeErrorFilter() {
  if (!FilterInstalled) return;
  XSetErrorHandler(PreviousHandler);
  XSetIOErrorHandler(PreviousIOHandler);
  PreviousHandler = nullptr;
  PreviousIOHandler = nullptr;
  FilterInstalled = false;
  ForgivenWindows.clear();
  GoneWindows.fill(0);
}

unsigned NativeButtonsHeld(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return 0;
  Display* connection = info.info.x11.display;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &rootX, &rootY, &x,
                     &y, &mask))
    return 0;
  return (mask & Button1Mask ? 1u : 0u) | (mask & Button2Mask ? 2u : 0u) |
         (mask & Button3Mask ? 4u : 0u);
}

namespace {

// A client message about Window to the root, where the window manager listens.
void SendToWindowManager(const SDL_SysWMinfo& Info, const char* Type, const long (&Data)[5]) {
  Display* connection = Info.info.x11.display;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = Info.info.x11.window;
  message.xclient.message_type = XInternAtom(connection, Type, False);
  message.xclient.format = 32;
  for (int i = 0; i < 5; ++i) message.xclient.data.l[i] = Data[i];
  XSendEvent(connection, DefaultRootWindow(connection), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(connection);
}

}  // namespace

void CancelNativeMoveResize(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return;
  constexpr long cancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
  SendToWindowManager(info, "_NET_WM_MOVERESIZE", {0, 0, cancel, Button1, 1});
}

void EndNativeMaximize(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return;
  Display* connection = info.info.x11.display;
  constexpr long remove = 0, fromApplication = 1;  // _NET_WM_STATE_REMOVE, a normal client
  long vertical = long(XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  long horizontal = long(XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  SendToWindowManager(info, "_NET_WM_STATE", {remove, vertical, horizontal, fromApplication, 0});
}

bool NativeWindowIconic(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  Display* connection = info.info.x11.display;
  Atom state = XInternAtom(connection, "WM_STATE", True);
  if (state == None) return false;
  const std::vector<unsigned long> items =
      ReadProperty32(connection, info.info.x11.window, state, state, 1);
  return items.size() == 1 && long(items[0]) == IconicState;
}

bool NativeWindowPosition(SDL_Window* Window, TPoint& TopLeft) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  Display* connection = info.info.x11.display;
  ::Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(connection, info.info.x11.window, DefaultRootWindow(connection), 0, 0,
                             &x, &y, &child))
    return false;
  TopLeft = TPoint{x, y};
  return true;
}

bool NativeWindowMaximized(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return false;
  Display* connection = info.info.x11.display;
  Atom state = XInternAtom(connection, "_NET_WM_STATE", True);
  if (state == None) return false;
  const unsigned long vertical = XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const unsigned long horizontal = XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  const std::vector<unsigned long> atoms =
      ReadProperty32(connection, info.info.x11.window, state, XA_ATOM, 64);
  return std::find(atoms.begin(), atoms.end(), vertical) != atoms.end() &&
         std::find(atoms.begin(), atoms.end(), horizontal) != atoms.end();
}

void RequestNoNativeFrame(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return;
  Display* connection = info.info.x11.display;
  // The Motif hints every window manager reads: flags say decorations are given, and none.
  constexpr long decorations = 1L << 1;
  long hints[5] = {decorations, 0, 0, 0, 0};
  Atom type = XInternAtom(connection, "_MOTIF_WM_HINTS", False);
  XChangeProperty(connection, info.info.x11.window, type, type, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(connection);
}

namespace {

const XEvent* RawEvent(const SDL_Event& Event) {
  if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg) return nullptr;
  if (Event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
  return &Event.syswm.msg->msg.x11.event;
}

}  // namespace

TNativeId NativeDestroyedWindow(const SDL_Event& Event) {
  const XEvent* raw = RawEvent(Event);
  return raw && raw->type == DestroyNotify ? raw->xdestroywindow.window : 0;
}

TNativePointer NativePointerOf(const SDL_Event& Event) {
  const XEvent* raw = RawEvent(Event);
  if (!raw) return TNativePointer{};
  switch (raw->type) {
    case ButtonPress:
    case ButtonRelease:
      return {TNativePointerKind::Button, raw->xbutton.x_root,      raw->xbutton.y_root,
              raw->xbutton.window,        raw->type == ButtonPress, raw->xbutton.button,
              raw->xbutton.time,          raw->xbutton.serial};
    case MotionNotify:
      return {TNativePointerKind::Motion, raw->xmotion.x_root, raw->xmotion.y_root,
              raw->xmotion.window};
    case EnterNotify:
    case LeaveNotify:
      return {TNativePointerKind::Crossing, raw->xcrossing.x_root, raw->xcrossing.y_root,
              raw->xcrossing.window};
    case GenericEvent:
      return {TNativePointerKind::Generic, 0, 0, 0};
    default:
      return TNativePointer{};
  }
}

bool IsNativeEventOfInterest(const SDL_Event& Event) {
  return NativeDestroyedWindow(Event) != 0 ||
         NativePointerOf(Event).Kind != TNativePointerKind::NotPointer;
}
