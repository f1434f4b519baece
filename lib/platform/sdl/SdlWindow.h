#pragma once
// One library window as a borderless native SDL window. It keeps a copy of the last picture
// it was given, so that the window system can be answered without the library, and it maps
// the native window only once that picture is there: a window shown and moved before the
// message loop runs again appears once, at its final place, already painted.
#include <SDL.h>

#include <string>

#include "pixels/Surface.h"
#include "platform/Platform.h"
#include "platform/sdl/BoundsTracker.h"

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
  unsigned long XWindow() const { return FXWindow; }
  TBoundsTracker& Tracker() { return FTracker; }

  void SetBounds(const TRect& Bounds);
  // The window manager's size hint; SDL keeps the window's own sizes to it as well.
  void SetMinimumSize(int Width, int Height);
  void SetTitle(const std::string& Title);
  void SetIcon(const TSurface& Icon);
  // Showing only marks the window; it is mapped by the next Present or MapIfPainted.
  void Show(bool Visible);
  void Present(const TSurface& Pixels);
  // The window system lost the window's content; shows the kept picture again.
  void Expose();
  // Maps a window waiting to be shown when the kept picture fits it; true when it did.
  bool MapIfPainted();
  // To the front; with Focus also the keyboard focus (needed without a window manager).
  void Raise(bool Focus);
  void Minimize();
  bool IsMapped() const;

  // Another client destroyed the native window; from now on nothing is sent to it.
  void MarkLost() { FLost = true; }
  bool IsLost() const { return FLost; }

  // Minimized and Restored are reported once per change, whatever SDL repeats.
  bool NoteMinimized(bool Minimized);

 private:
  void Map();
  // Copies the kept picture into the window's SDL surface; the surface, or null.
  SDL_Surface* FillWindowSurface();
  void ApplyPendingRaise();
  void GiveFocusBack(SDL_Window* Focused);

  SDL_Window* FWindow = nullptr;
  TNativeWindow FHandle = 0;
  unsigned long FXWindow = 0;
  TBoundsTracker FTracker;
  TSurface FPicture;
  bool FShowPending = false;
  bool FRaisePending = false;
  bool FFocusPending = false;
  bool FMinimized = false;
  bool FLost = false;
  bool FPopup = false;
};
