#pragma once
// The whole contract between the class library and a backend. A backend owns native
// windows and lends each the memory it shows, which the library paints into and keeps as the
// window's retained picture; it reports input and window-system events, and answers
// questions about the screen. Everything a user sees (frames, buttons,
// the error box) and every order of events lives in the library, above this line.
#include <cstdint>
#include <memory>
#include <string>

#include "objects/Rect.h"
#include "pixels/Surface.h"
#include "platform/Input.h"

using TNativeWindow = uintptr_t;  // 0 is no window

enum class TEventKind {
  None,
  MouseDown,     // Button, Clicks (2 for a double click, on a frame too), X/Y
  MouseUp,       // Button, X/Y
  MouseMove,     // X/Y
  KeyDown,       // Key, Shift
  KeyUp,         // Key, Shift
  CloseRequest,  // the window system asks Window to close (its close button, Alt+F4)
  Moved,         // the window system moved Window; X/Y is its new outer top-left
  Resized,       // the window system sized Window; Width/Height is its new outer size
  Activated,     // Window got the keyboard focus
  Deactivated,   // Window lost it
  Minimized,     // the window system iconified Window
  Restored,      // and showed it again
  Maximized,     // the window manager maximised Window (its own command, or another client's)
  Unmaximized,   // and took that back; it puts the window where it was itself
  Quit,          // the session ends
};

struct TPlatformEvent {
  TEventKind Kind = TEventKind::None;
  TNativeWindow Window = 0;  // 0: the library finds the window under X/Y
  int X = 0, Y = 0;          // screen coordinates
  int Width = 0, Height = 0;
  int Button = 0;  // 1 left, 2 middle, 3 right
  int Clicks = 1;
  int Key = VK_NONE;
  int Shift = 0;  // TShiftBits
};

// What a backend may ask the library while it works.
class IPlatformClient {
 public:
  virtual ~IPlatformClient() = default;
  // Which part of Window lies under the screen point; backends that let the window
  // system move and size windows use it to answer its hit tests.
  virtual THitArea HitTest(TNativeWindow Window, TPoint ScreenPoint) = 0;
};

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  virtual void SetClient(IPlatformClient* Client) = 0;
  virtual TRect ScreenRect() = 0;  // the primary screen, in pixels
  virtual int PixelsPerInch() = 0;

  // A new native window, hidden, with outer bounds in screen coordinates.
  virtual TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) = 0;
  // A new native window, hidden, for a menu of the library's: once shown it lies above every
  // other window, and neither it nor showing it takes the keyboard focus; a window manager
  // neither frames, places nor lists it. DestroyWindow ends it like any other.
  virtual TNativeWindow CreatePopupWindow(const TRect& Bounds) = 0;
  virtual void DestroyWindow(TNativeWindow Window) = 0;
  virtual void SetWindowBounds(TNativeWindow Window, const TRect& Bounds) = 0;
  // The smallest outer size the window system may give Window when the user sizes it: the
  // library's own minimum, so that every backend and window manager keeps the same one.
  // Bounds the library sets itself are shown as they are, even smaller ones.
  virtual void SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) = 0;
  virtual void SetWindowTitle(TNativeWindow Window, const std::string& Title) = 0;
  virtual void SetWindowIcon(TNativeWindow Window, const TSurface& Icon) = 0;
  virtual void ShowWindow(TNativeWindow Window, bool Visible) = 0;
  virtual void MinimizeWindow(TNativeWindow Window) = 0;
  virtual void RaiseWindow(TNativeWindow Window) = 0;  // to the front, with the focus
  // The pixels Window shows, lent by the backend: its whole outer area, as large as the
  // bounds the library last gave it. The library paints into them and keeps them as the
  // window's picture; the backend shows them again by itself whenever the window system has
  // lost what it showed, so the library never hears of that. The same surface serves while
  // the size stays, and keeps what was painted into it; after a size change the next call
  // lends one of the new size, whose pixels are undefined until painted. Only the surface
  // asked for last may be used; DestroyWindow ends it. An unknown window lends none.
  virtual TSurface& WindowPixels(TNativeWindow Window) = 0;
  // Shows the Changed part (window coordinates) of Window's pixels as they are now.
  virtual void Present(TNativeWindow Window, const TRect& Changed) = 0;

  // True when a window manager carries out moves and sizes started on the frame (the
  // backend answers its hit tests through the client); otherwise the library drags itself.
  // It changes when a window manager starts or stops while the program runs, so the library
  // asks at every press and move. A press the window manager takes over is not reported;
  // every other press is, with its release. A release that went to another client is
  // reported once the backend notices (the library ends the press at the next press of that
  // button in any case).
  virtual bool WindowSystemMovesWindows() = 0;
  // Mouse capture: while on, every mouse event goes to Window, wherever the pointer is.
  virtual void CaptureMouse(TNativeWindow Window, bool On) = 0;

  // The next event. Block = false returns false at once when none is pending; Block = true
  // waits, and returns false only when no event can ever come (a finished script).
  virtual bool NextEvent(TPlatformEvent& Event, bool Block) = 0;
};

// The backend chosen at start-up; every window of the run uses it.
IPlatform& Platform();
void SetPlatform(std::unique_ptr<IPlatform> Backend);
bool HasPlatform();
