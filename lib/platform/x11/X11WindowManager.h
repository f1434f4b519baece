#pragma once
// Whether a window manager runs on the X display. NativeDesktop.h's TWindowManagerWatch, on
// SDL's own connection, notices one starting or stopping while the program runs: the root
// window's _NET_SUPPORTING_WM_CHECK changes, or the window it names is destroyed.

struct _XDisplay;

// True when the root names a window manager's check window and that window names itself
// too: a manager that died leaves the root's property behind, pointing at a window that is
// gone. Stores the check window in Supporting when given.
bool X11WindowManagerRuns(_XDisplay* Connection, unsigned long* Supporting = nullptr);
