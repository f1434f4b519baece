#pragma once
// The few X11 matters SDL leaves to its user. Kept apart because Xlib's headers define
// macros (None, Bool, Status) that clash with ordinary names elsewhere.
#include <SDL.h>

// The X window behind an SDL window; 0 when SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* Window);

// Waits until the X server has handled every request sent for Window so far.
void SyncX11(SDL_Window* Window);

// From now on an X error about XWindow (another client destroyed or unmapped it under us)
// is ignored instead of ending the process through Xlib's default handler.
void ForgiveX11ErrorsAbout(unsigned long XWindow);
// Installs and removes the handler that does so; other errors go on to the handler before.
void InstallX11ErrorFilter();
void RemoveX11ErrorFilter();

// The X window an SDL_SYSWMEVENT reports destroyed, 0 for every other event.
unsigned long X11DestroyedWindow(const SDL_Event& Event);
// True for the raw window-system events the backend reads itself.
bool IsX11EventOfInterest(const SDL_Event& Event);
