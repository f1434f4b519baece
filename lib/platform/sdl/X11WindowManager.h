#pragma once
// Whether a window manager runs on the X display, and a watch on SDL's own connection that
// notices one starting or stopping while the program runs: the root window's
// _NET_SUPPORTING_WM_CHECK changes, or the window it names is destroyed.
#include <SDL.h>

struct _XDisplay;

// True when the root names a window manager's check window and that window names itself
// too: a manager that died leaves the root's property behind, pointing at a window that is
// gone. Stores the check window in Supporting when given.
bool X11WindowManagerRuns(_XDisplay* Connection, unsigned long* Supporting = nullptr);

class TX11WindowManagerWatch {
 public:
  // Starts watching on the connection behind Window; true when a window manager runs now.
  bool Start(SDL_Window* Window);
  // True when Event (a raw X event) may mean that the window manager came or went.
  bool Concerns(const SDL_Event& Event) const;
  // Looks again; true when a window manager runs.
  bool Runs();

 private:
  _XDisplay* FConnection = nullptr;
  unsigned long FRoot = 0;
  unsigned long FCheckAtom = 0;
  unsigned long FSupporting = 0;
};
