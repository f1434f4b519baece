#pragma once
// The few window-system matters SDL leaves to its user, in plain terms. One implementation per
// window system: lib/platform/x11 (Xlib) and lib/platform/win32/desktop (the Windows API);
// only those include the system's headers, whose macros (None, Bool, Status, CreateWindow)
// clash with ordinary names elsewhere.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "objects/Rect.h"

// A native window as a number: an X window id, or a window handle.
using TNativeId = std::uintptr_t;

// SDL's name for the video driver of this window system ("x11", "windows"). The backend asks
// SDL for it and no other.
const char* NativeVideoDriver();

// What the window system tells about the desktop: whether a window manager runs (one that
// moves and sizes windows through hit tests), and the pixels per inch the user chose.
struct TDesktopSettings {
  int PixelsPerInch = 96;
  bool HasWindowManager = false;
};
// Read once SDL's video runs; the defaults when the window system does not answer.
TDesktopSettings ReadDesktopSettings();
// The pixels per inch alone, as cheaply as the window system tells it. On X11 they come from
// the resource database Xlib read as it opened SDL's connection, which Window (any SDL window)
// lends: no wait for the server. Windows needs no window (Window may be null there).
bool DesktopPixelsPerInchNeedWindow();
int ReadDesktopPixelsPerInch(SDL_Window* Window);

// True when the window system makes windows. SDL's video may start where none can be made
// (Wine without an X server starts SDL, then refuses every window); the backend asks once,
// as SDL starts, so that the program ends with one line instead of failing at its first window.
bool DesktopMakesWindows();

// The one line for the user when SDL's video does not start: no display to open.
std::string CannotOpenDisplay();

// The native window behind an SDL window; 0 when SDL does not run on this window system.
TNativeId NativeWindowOf(SDL_Window* Window);

// Waits until the window system has handled every request sent for Window so far.
void SyncNative(SDL_Window* Window);

// Moves and sizes the native window behind Window, never shown yet, in one request. When
// PlacedAsAsked (no window manager answers for the window: none runs, or it is a popup) the
// window system puts it exactly there, and SDL is told so at once, without waiting;
// otherwise this waits for the window system, and SDL learns the new bounds from the system's
// notice. Either way SDL takes them in at its next look at the events. False where the
// backend must leave it to SDL.
bool MoveResizeNative(SDL_Window* Window, const TRect& Bounds, bool PlacedAsAsked);

// Tells the window manager the least size Window may be given, without waiting (X11: its
// WM_NORMAL_HINTS, with the place Bounds asks for; SDL's own way reads the hints back and
// resizes the window to them, six waits for the server). False where the backend must leave
// it to SDL.
bool SetNativeMinimumSize(SDL_Window* Window, const TRect& Bounds, TPoint Minimum);

// Gives the keyboard focus to Window, which SDL has just mapped, without waiting (SDL asks the
// server first whether the window is mapped). False where the backend must leave it to SDL.
bool FocusNativeWindow(SDL_Window* Window);

// From now on an error about the native window behind Window (another client destroyed or
// unmapped it under us) is ignored instead of ending the process.
void ForgiveNativeErrorsAbout(SDL_Window* Window);
// Destroys Window and what SDL leaves of it on the window system (X11: its colormap).
void DestroySdlWindow(SDL_Window* Window);

// Installs and removes the handler that forgives those errors; other errors go on to the
// handler before. Install it before SDL_Init and remove it after SDL_Quit. While installed,
// a connection to the display that breaks ends the process with status 1 and one line of
// ours on stderr.
void InstallNativeErrorFilter();
void RemoveNativeErrorFilter();

// The mouse buttons held now, as the library numbers them (bit 0 the left button, 1 the
// middle, 2 the right). On X11 a round trip: every event the server sent before it has
// arrived.
unsigned NativeButtonsHeld(SDL_Window* Window);

// Ends a move or size the window manager started for Window on a press whose release it will
// never see (the release came before the manager took the pointer).
void CancelNativeMoveResize(SDL_Window* Window);

// True when the window manager has iconified Window (X11: its WM_STATE says IconicState).
bool NativeWindowIconic(SDL_Window* Window);

// True when the window manager has maximised Window both ways.
bool NativeWindowMaximized(SDL_Window* Window);

// Asks the window manager to take back its maximise of Window, so that bounds set
// afterwards hold (a manager keeps a maximised window filling the screen).
void EndNativeMaximize(SDL_Window* Window);

// Where Window's top-left corner is on the screen now, asked of the window system; false
// when it cannot tell. SDL's move events name where the window was when SDL read them, which
// a window manager that moves it twice in a row (as when it restores it) has made stale.
bool NativeWindowPosition(SDL_Window* Window, TPoint& TopLeft);

// Asks for no frame around Window from any window manager, one running now or one that
// starts later (SDL asks on X11 only when a window manager runs as the window is made), and
// leaves maximising it to the library, also by a double click on its caption.
void RequestNoNativeFrame(SDL_Window* Window);

// Window is a popup (a menu): showing it must leave the keyboard focus where it is. (X11: SDL
// makes it override-redirect already; Windows would activate it as it shows it.)
void PrepareNativePopup(SDL_Window* Window);

// The native window an SDL_SYSWMEVENT reports destroyed by another client, 0 for every
// other event.
TNativeId NativeDestroyedWindow(const SDL_Event& Event);

// What an SDL_SYSWMEVENT says about the pointer. On X11 SDL queues the raw event just before
// the SDL events it makes of it, whose positions are relative to where the window was then
// and clamped to it; the raw one has the screen position at the time. Pointer motion outside
// a grab reaches SDL as an XInput2 event (Generic), whose raw copy carries no position. On
// Windows SDL's own positions hold; the one raw pointer event read there is the system's
// double click on a caption it moves (CaptionDoubleClick), whose second press SDL never sees.
enum class TNativePointerKind { NotPointer, Button, Motion, Crossing, Generic, CaptionDoubleClick };
struct TNativePointer {
  TNativePointerKind Kind = TNativePointerKind::NotPointer;
  int ScreenX = 0;
  int ScreenY = 0;
  TNativeId Window = 0;
  // Button events: which button (X's numbers), pressed or released, the window system's
  // time in ms, and the event's serial number on the connection.
  bool Pressed = false;
  unsigned Button = 0;
  unsigned long Time = 0;
  unsigned long Serial = 0;
};
TNativePointer NativePointerOf(const SDL_Event& Event);
// True for the raw window-system events the backend reads itself.
bool IsNativeEventOfInterest(const SDL_Event& Event);

// True when SDL asks the hit test only as a press comes (X11), so that the answer may hand
// that press over; false when it asks at every pointer move (Windows asks to choose the
// cursor), so that the answer must be the area alone: the system pairs double clicks on its
// captions itself, and reports them as CaptionDoubleClick.
bool HitTestsComeWithPresses();

// Watches for a window manager that starts or stops while the program runs, on SDL's own
// connection. Where the window system always moves windows itself, it runs from the start
// and never changes.
class TWindowManagerWatch {
 public:
  // Looks on the connection behind Window; true when a window manager runs now.
  bool Start(SDL_Window* Window);
  // From now on the window system reports a manager that comes or goes (Concerns); true when
  // one runs now, which may have changed since Start. The backend listens once its first
  // picture is up: that costs waits for the server the picture need not make.
  bool Listen();
  // True when Event (a raw window-system event) may mean that the window manager came or went.
  bool Concerns(const SDL_Event& Event) const;
  // Looks again; true when a window manager runs.
  bool Runs();

 private:
  void* FConnection = nullptr;  // X11: the Display
  unsigned long FRoot = 0;
  unsigned long FCheckAtom = 0;
  unsigned long FSupporting = 0;
};
