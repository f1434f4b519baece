#pragma once
// One library window as a borderless native SDL window. The library paints straight into
// SDL's window surface, which is then the window's one retained picture: the window system
// is answered from it without the library. The native window is mapped only once a picture
// of its size was presented: a window shown and moved before the message loop runs again
// appears once, at its final place, already painted.
#include <SDL.h>

#include <string>

#include "pixels/Surface.h"
#include "platform/Platform.h"
#include "platform/sdl/BoundsTracker.h"
#include "platform/sdl/NativeDesktop.h"

class TSdlWindow {
 public:
  // Throws EPlatformError when SDL cannot make the window. A popup (a menu) is left alone by
  // the window manager and never keeps the keyboard focus.
  TSdlWindow(const TRect& Bounds, const std::string& Title, bool Popup = false);
  ~TSdlWindow();
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  TNativeWindow Handle() const { return FHandle; }
  SDL_Window* Native() const { return FWindow; }
  TNativeId NativeId() const { return FNativeId; }
  TBoundsTracker& Tracker() { return FTracker; }
  // Whether a window manager runs, which may place the window otherwise than asked.
  void NoteWindowManager(bool Runs) { FPlacedAsAsked = FPopup || !Runs; }

  // A window made before the library asked for one (to lend SDL's connection) becomes the
  // one it asks for. It was never shown or painted: it takes the bounds like any new window.
  void TakeOver(const TRect& Bounds, const std::string& Title);
  void SetBounds(const TRect& Bounds);
  // The window manager's size hint; SDL keeps the window's own sizes to it as well.
  void SetMinimumSize(int Width, int Height);
  void SetTitle(const std::string& Title);
  void SetIcon(const TSurface& Icon);
  // Showing only marks the window; it is mapped by the next Present or MapIfPainted.
  void Show(bool Visible);
  // The pixels the library paints, as large as the bounds last set.
  TSurface& Pixels();
  void Present(const TRect& Changed);
  // The window system lost the window's content; shows the picture again.
  void Expose();
  // Maps a window waiting to be shown when a picture of its size was presented; true when it
  // did.
  bool MapIfPainted();
  // To the front; with Focus also the keyboard focus (needed without a window manager).
  void Raise(bool Focus);
  // The keyboard focus, which SDL knows of when this returns.
  void TakeFocus();
  void Minimize();
  bool IsMapped() const;

  // Another client destroyed the native window; from now on nothing is sent to it.
  void MarkLost() { FLost = true; }
  bool IsLost() const { return FLost; }

  // Minimized and Restored are reported once per change, whatever SDL repeats.
  bool NoteMinimized(bool Minimized);
  // The same for the window manager's maximise.
  bool NoteMaximized(bool Maximized);
  bool IsMaximized() const { return FMaximized; }

 private:
  void Map();
  void MoveAndSize(const TRect& Bounds);
  void ApplyDeferredGeometry();
  // Lowers the minimum to Width x Height where it is above; true when it changed.
  bool KeepMinimumWithin(int Width, int Height);
  // Hands the minimum to the window manager (through SDL where the backend cannot).
  void ApplyMinimum();
  // Puts the pixels where SDL can show them, keeping what was painted unless the size changed.
  void Rehome();
  // Puts the Changed part of the pixels on the screen. SDL's surface goes stale when the
  // window's size changes; then the pixels move to the new one and are shown whole.
  void Put(const TRect& Changed);
  bool UpdateScreen(const TRect& Changed);
  void ApplyPendingRaise();
  void GiveFocusBack(SDL_Window* Focused);

  SDL_Window* FWindow = nullptr;
  TNativeWindow FHandle = 0;
  TNativeId FNativeId = 0;
  TBoundsTracker FTracker;
  // Over SDL's window surface when that is 32-bit and of the window's size; otherwise memory
  // of its own, which UpdateScreen converts into it.
  TSurface FPixels;
  TPoint FSize;  // the size the library last gave the window
  bool FLentFromSdl = false;
  // Until the pixels or the map need it, the native window keeps the geometry it was made
  // with; the last bounds and minimum size asked for wait here (SdlWindow.cpp).
  bool FGeometryDeferred = true;
  bool FBoundsDeferred = false;
  bool FMinimumDeferred = false;
  TRect FDeferredBounds;
  // The minimum size the window manager keeps the window to; the library's own sizes lower it.
  TPoint FMinimum;
  // No window manager answers for the window's moves (none runs, or it is a popup).
  bool FPlacedAsAsked = false;
  bool FPainted = false;  // a picture of the window's size was presented
  bool FShowPending = false;
  bool FRaisePending = false;
  bool FFocusPending = false;
  bool FMinimized = false;
  bool FMaximized = false;
  bool FLost = false;
  bool FPopup = false;
};
