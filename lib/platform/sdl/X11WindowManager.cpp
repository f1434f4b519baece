/*
 * Tells whether a window manager runs by following the root's _NET_SUPPORTING_WM_CHECK to a window
 * and checking that this window names itself. The watch keeps SDL's connection and the check
 * window last found: Start selects the root's property changes, Concerns picks out raw events that
 * touch either, and Runs looks again and refreshes the remembered window. Until Start has been
 * given an X11 window, Concerns and Runs answer false.
 */
#include "platform/sdl/X11WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/sdl/X11Native.h"

namespace {

int XErrorIgnored(Display*, XErrorEvent*) { return 0; }

Window NamedWindow(Display* Connection, Atom Check, Window Of) {
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Data = nullptr;
  Window Result = None;
  // Xlib hands format 32 items over as longs, so one item reads as a Window even where long has 64
  // bits.
  if (XGetWindowProperty(Connection, Of, Check, 0, 1, False, XA_WINDOW, &Type, &Format, &Count,
                         &After, &Data) == Success &&
      Type == XA_WINDOW && Format == 32 && Count == 1)
    Result = *reinterpret_cast<Window*>(Data);
  if (Data) XFree(Data);
  return Result;
}

// Adds Mask to what this client hears from Target, keeping what it selected before.
void ListenTo(Display* Connection, Window Target, long Mask) {
  XWindowAttributes Attributes;
  if (!XGetWindowAttributes(Connection, Target, &Attributes)) return;
  // XSelectInput replaces this client's whole mask; without the old bits SDL would lose events it
  // selected.
  XSelectInput(Connection, Target, Attributes.your_event_mask | Mask);
}

}  // namespace

bool X11WindowManagerRuns(Display* Connection, unsigned long* Supporting) {
  if (Supporting) *Supporting = 0;
  // True means the atom is not created: if nobody has interned it, no manager can have set the
  // property.
  Atom Check = XInternAtom(Connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (Check == None) return false;
  Window Named = NamedWindow(Connection, Check, DefaultRootWindow(Connection));
  if (Named == None) return false;
  // The named window may no longer exist; that is an X error, not a reason to exit.
  XSync(Connection, False);
  auto Previous = XSetErrorHandler(XErrorIgnored);
  bool Runs = NamedWindow(Connection, Check, Named) == Named;
  // Its destruction tells that the manager went.
  if (Runs && Supporting) ListenTo(Connection, Named, StructureNotifyMask);
  // XSelectInput's errors arrive late; this draws them in while they are still ignored.
  XSync(Connection, False);
  XSetErrorHandler(Previous);
  if (Runs && Supporting) *Supporting = Named;
  return Runs;
}

bool TX11WindowManagerWatch::Start(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return false;
  FConnection = Info.info.x11.display;
  FRoot = DefaultRootWindow(FConnection);
  // Created if absent, so that a manager starting later is recognised.
  FCheckAtom = XInternAtom(FConnection, "_NET_SUPPORTING_WM_CHECK", False);
  ListenTo(FConnection, FRoot, PropertyChangeMask);
  return Runs();
}

bool TX11WindowManagerWatch::Concerns(const SDL_Event& Event) const {
  if (!FConnection || Event.type != SDL_SYSWMEVENT || !Event.syswm.msg ||
      Event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& Raw = Event.syswm.msg->msg.x11.event;
  if (Raw.type == PropertyNotify)
    return Raw.xproperty.window == FRoot && Raw.xproperty.atom == FCheckAtom;
  return Raw.type == DestroyNotify && FSupporting && Raw.xdestroywindow.window == FSupporting;
}

bool TX11WindowManagerWatch::Runs() {
  return FConnection && X11WindowManagerRuns(FConnection, &FSupporting);
}
