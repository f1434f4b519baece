/*
 * Goes past SDL to Xlib for windows SDL made: it asks the server about pointer buttons and iconic
 * state, sends the window manager messages and hints, and decodes the raw X events SDL passes
 * along. Functions given an SDL window reach its display and X window through WindowInfo and do
 * nothing, or answer 0 or false, when it is not an X11 one; DestroySdlWindow then leaves the work
 * to SDL. The error filter shares the record of forgiven ids with ForgiveX11ErrorsAbout, which
 * adds a window, and DestroySdlWindow, which retires it.
 */
#include "platform/sdl/X11Native.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

namespace {

// The X windows (and colormaps) of the program's windows, and the last ones it destroyed:
// errors about those can still be on their way. Remembering only the last ones keeps a
// program that opens and closes windows for hours from growing a record of every one.
std::set<unsigned long> ForgivenWindows;
// A ring: NextGone is the slot written next, so once it is full each new id replaces the oldest.
std::array<unsigned long, 1024> GoneWindows{};
size_t NextGone = 0;

// Moves an id from the live set to the ring. Zero and ids that were not in the set are skipped, so
// they push no real one out. After a write to slot 1023 the next goes to slot 0.
void Forget(unsigned long Resource) {
  if (!Resource || !ForgivenWindows.erase(Resource)) return;
  GoneWindows[NextGone] = Resource;
  NextGone = (NextGone + 1) % GoneWindows.size();
}

bool Forgiven(unsigned long Resource) {
  return ForgivenWindows.count(Resource) ||
         std::find(GoneWindows.begin(), GoneWindows.end(), Resource) != GoneWindows.end();
}
// The handlers in force before the install, kept so that other errors can be passed on and the
// removal can put them back.
int (*PreviousHandler)(Display*, XErrorEvent*) = nullptr;
int (*PreviousIOHandler)(Display*) = nullptr;
bool FilterInstalled = false;

// Xlib's own handler prints for every connection that breaks and exits, and the exit runs
// destructors that talk to the dead server again. One line, then out at once.
int LostConnection(Display* Connection) {
  std::fprintf(stderr, "tessera: lost the connection to the display %s\n",
               DisplayString(Connection));
  // _exit runs no exit handlers and flushes no stdio buffers, so the line is pushed out by hand.
  std::fflush(stderr);
  _exit(1);
}

// Swallows an error only when both its code and its resource id fit; the rest goes to the previous
// handler, and Xlib's default one ends the program.
int FilterX11Error(Display* Connection, XErrorEvent* Error) {
  bool AboutWindow = Error->error_code == BadWindow || Error->error_code == BadDrawable ||
                     Error->error_code == BadMatch || Error->error_code == BadColor;
  if (AboutWindow && Forgiven(Error->resourceid)) return 0;
  return PreviousHandler ? PreviousHandler(Connection, Error) : 0;
}

// SDL reads the version in Info to know which layout the caller was built with, so it is filled in
// first. Info.info.x11 may be read only after this returned true.
bool WindowInfo(SDL_Window* Window, SDL_SysWMinfo& Info) {
  SDL_VERSION(&Info.version);
  return Window && SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool X11DisplayOpens() {
  Display* Connection = XOpenDisplay(nullptr);
  if (!Connection) return false;
  XCloseDisplay(Connection);
  return true;
}

unsigned long X11WindowOf(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  return WindowInfo(Window, Info) ? Info.info.x11.window : 0;
}

// Returns once the server has handled every request sent so far; errors they caused reach the
// handler during the call. False keeps the queued events for SDL to read.
void SyncX11(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (WindowInfo(Window, Info)) XSync(Info.info.x11.display, False);
}

void ForgiveX11ErrorsAbout(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return;
  ForgivenWindows.insert(Info.info.x11.window);
}

void DestroySdlWindow(SDL_Window* Window) {
  SDL_SysWMinfo info;
  if (!WindowInfo(Window, info)) return SDL_DestroyWindow(Window);
  Display* display = info.info.x11.display;
  const unsigned long xWindow = info.info.x11.window;
  Colormap colormap = 0;
  // The colormap has to be asked for while the window still exists. The screen's default one is
  // shared by other windows and is not ours to free.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xWindow, &attributes) &&
      attributes.colormap != DefaultColormapOfScreen(attributes.screen)) {
    colormap = attributes.colormap;
    // A later SDL that frees it itself makes this a second free: no reason to end.
    ForgivenWindows.insert(colormap);
  }
  SDL_DestroyWindow(Window);
  if (colormap) XFreeColormap(display, colormap);
  // Only now do the ids leave the live set; the ring still covers errors from the two requests
  // above, which may arrive later.
  Forget(xWindow);
  Forget(colormap);
}

void InstallX11ErrorFilter() {
  // A second install would save FilterX11Error as its own previous handler, and an error it does
  // not forgive would then recurse without end.
  if (FilterInstalled) return;
  PreviousHandler = XSetErrorHandler(FilterX11Error);
  PreviousIOHandler = XSetIOErrorHandler(LostConnection);
  FilterInstalled = true;
}

void RemoveX11ErrorFilter() {
  if (!FilterInstalled) return;
  XSetErrorHandler(PreviousHandler);
  XSetIOErrorHandler(PreviousIOHandler);
  PreviousHandler = nullptr;
  PreviousIOHandler = nullptr;
  FilterInstalled = false;
  ForgivenWindows.clear();
  GoneWindows.fill(0);
}

// Asks the server for the buttons as they are now, not as of the last event read. Bit 0 is button
// 1, bit 1 button 2, bit 2 button 3: the first and third held together give 5. A pointer on
// another screen gives 0.
unsigned X11ButtonsHeld(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return 0;
  Display* Connection = Info.info.x11.display;
  ::Window Root = 0, Child = 0;
  int RootX = 0, RootY = 0, X = 0, Y = 0;
  unsigned Mask = 0;
  if (!XQueryPointer(Connection, DefaultRootWindow(Connection), &Root, &Child, &RootX, &RootY, &X,
                     &Y, &Mask))
    return 0;
  return (Mask & Button1Mask ? 1u : 0u) | (Mask & Button2Mask ? 2u : 0u) |
         (Mask & Button3Mask ? 4u : 0u);
}

namespace {

// A client message about Window to the root, where the window manager listens.
void SendToWindowManager(const SDL_SysWMinfo& Info, const char* Type, const long (&Data)[5]) {
  Display* Connection = Info.info.x11.display;
  XEvent Message{};
  Message.xclient.type = ClientMessage;
  Message.xclient.window = Info.info.x11.window;
  Message.xclient.message_type = XInternAtom(Connection, Type, False);
  Message.xclient.format = 32;
  for (int I = 0; I < 5; ++I) Message.xclient.data.l[I] = Data[I];
  XSendEvent(Connection, DefaultRootWindow(Connection), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &Message);
  // Xlib buffers requests; without the flush the message could wait until something else is sent.
  XFlush(Connection);
}

}  // namespace

void CancelX11MoveResize(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return;
  constexpr long Cancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
  SendToWindowManager(Info, "_NET_WM_MOVERESIZE", {0, 0, Cancel, Button1, 1});
}

bool X11WindowIconic(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return false;
  Display* Connection = Info.info.x11.display;
  // True looks the atom up without creating it: if no client ever named WM_STATE, no window can
  // carry it.
  Atom State = XInternAtom(Connection, "WM_STATE", True);
  if (State == None) return false;
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  // The tests before the last guard the read of Data, which may be null or of another type. Xlib
  // hands out format 32 items as longs, even where a long has 64 bits.
  bool Iconic = XGetWindowProperty(Connection, Info.info.x11.window, State, 0, 1, False, State,
                                   &Type, &Format, &Count, &After, &Data) == Success &&
                Type == State && Format == 32 && Count == 1 &&
                *reinterpret_cast<long*>(Data) == IconicState;
  if (Data) XFree(Data);
  return Iconic;
}

void RequestNoX11Frame(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  if (!WindowInfo(Window, Info)) return;
  Display* Connection = Info.info.x11.display;
  // The Motif hints every window manager reads: flags say decorations are given, and none.
  constexpr long Decorations = 1L << 1;
  // Flags, functions, decorations, input mode and status, in that order; the zero in the third
  // place is what asks for no frame.
  long Hints[5] = {Decorations, 0, 0, 0, 0};
  Atom Type = XInternAtom(Connection, "_MOTIF_WM_HINTS", False);
  XChangeProperty(Connection, Info.info.x11.window, Type, Type, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(Hints), 5);
  XFlush(Connection);
}

namespace {

// The result points into SDL's own message, so it is good only as long as that message is.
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
      return {TX11PointerKind::Button, Raw->xbutton.x_root,      Raw->xbutton.y_root,
              Raw->xbutton.window,     Raw->type == ButtonPress, Raw->xbutton.button,
              Raw->xbutton.time,       Raw->xbutton.serial};
    case MotionNotify:
      return {TX11PointerKind::Motion, Raw->xmotion.x_root, Raw->xmotion.y_root,
              Raw->xmotion.window};
    case EnterNotify:
    case LeaveNotify:
      return {TX11PointerKind::Crossing, Raw->xcrossing.x_root, Raw->xcrossing.y_root,
              Raw->xcrossing.window};
    // Its contents lie outside the plain event structure, so there is no position or window to
    // give, only the kind.
    case GenericEvent:
      return {TX11PointerKind::Generic, 0, 0, 0};
    default:
      return TX11Pointer{};
  }
}

bool IsX11EventOfInterest(const SDL_Event& Event) {
  return X11DestroyedWindow(Event) != 0 || X11PointerOf(Event).Kind != TX11PointerKind::NotPointer;
}
