#pragma once
// The few X11 matters SDL leaves to its user. Kept apart because Xlib's headers define
// macros (None, Bool, Status) that clash with ordinary names elsewhere.
#include <SDL.h>

#include "objects/Rect.h"

// True when the display DISPLAY names opens (and closes it again).
bool X11DisplayOpens();

// The X window behind an SDL window; 0 when SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* Window);

// Waits until the X server has handled every request sent for Window so far.
void SyncX11(SDL_Window* Window);

// Moves and sizes the X window behind Window in one request and waits for the server; SDL
// learns the new bounds from the server's notice at its next look at the events. False when
// Window is not on X11.
bool MoveResizeX11Window(SDL_Window* Window, const TRect& Bounds);

// From now on an X error about the X window behind Window (another client destroyed or
// unmapped it under us) is ignored instead of ending the process through Xlib's handler.
void ForgiveX11ErrorsAbout(SDL_Window* Window);
// SDL 2 makes a colormap for every X window and never frees it: each window ever made would
// cost the server a colormap and the heap a record of it for good. Destroys Window, then its
// colormap unless that is the screen's own.
void DestroySdlWindow(SDL_Window* Window);

// Installs and removes the handler that does so; other errors go on to the handler before.
// Install it before SDL_Init and remove it after SDL_Quit: SDL's own handler passes errors
// on to the one it found, and SDL closes its connections (reading the last errors, such as
// wake-ups it sent to a window that is gone) after putting that one back. While installed,
// a connection to the X server that breaks ends the process with status 1 and one line of
// ours on stderr, instead of Xlib's message once per connection.
void InstallX11ErrorFilter();
void RemoveX11ErrorFilter();

// The mouse buttons held now, as the library numbers them (bit 0 the left button, 1 the
// middle, 2 the right). A round trip: every event the server sent before it has arrived.
unsigned X11ButtonsHeld(SDL_Window* Window);

// Ends a move or size the window manager started for Window on a press whose release it will
// never see (the release came before the manager took the pointer).
void CancelX11MoveResize(SDL_Window* Window);

// True when the window manager has iconified Window: its WM_STATE says IconicState.
bool X11WindowIconic(SDL_Window* Window);

// True when the window manager has maximised Window both ways: its _NET_WM_STATE holds
// both _NET_WM_STATE_MAXIMIZED_VERT and _NET_WM_STATE_MAXIMIZED_HORZ.
bool X11WindowMaximized(SDL_Window* Window);

// Asks the window manager to take back its maximise of Window, so that bounds set
// afterwards hold (a manager keeps a maximised window filling the screen).
void EndX11Maximize(SDL_Window* Window);

// Where Window's top-left corner is on the screen now, asked of the X server; false when
// it cannot tell. SDL's move events name where the window was when SDL read them, which a
// window manager that moves it twice in a row (as when it restores it) has made stale.
bool X11WindowPosition(SDL_Window* Window, TPoint& TopLeft);

// Asks for no frame around Window from any window manager, one running now or one that
// starts later. SDL asks only when a window manager runs as the window is made.
void RequestNoX11Frame(SDL_Window* Window);

// The X window an SDL_SYSWMEVENT reports destroyed, 0 for every other event.
unsigned long X11DestroyedWindow(const SDL_Event& Event);
// What an SDL_SYSWMEVENT says about the pointer. SDL queues the raw event just before the
// SDL events it makes of it, whose positions are relative to where the window was then and
// clamped to it; the raw one has the screen position at the time. Pointer motion outside a
// grab reaches SDL as an XInput2 event (Generic), whose raw copy carries no position.
enum class TX11PointerKind { NotPointer, Button, Motion, Crossing, Generic };
struct TX11Pointer {
  TX11PointerKind Kind = TX11PointerKind::NotPointer;
  int ScreenX = 0;
  int ScreenY = 0;
  unsigned long XWindow = 0;
  // Button events: which X button, pressed or released, the server's time in ms, and the
  // event's serial number on the connection.
  bool Pressed = false;
  unsigned Button = 0;
  unsigned long Time = 0;
  unsigned long Serial = 0;
};
TX11Pointer X11PointerOf(const SDL_Event& Event);
// True for the raw window-system events the backend reads itself.
bool IsX11EventOfInterest(const SDL_Event& Event);
