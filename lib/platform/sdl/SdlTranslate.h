#pragma once
// SDL's names for keys, modifiers, clicks and frame areas in the library's terms. Pure
// table look-ups, so they are tested without a display.
#include <SDL.h>

#include "platform/Platform.h"

// The library's key code for an SDL key, VK_NONE for a key the library does not handle.
// Letters come as their upper-case ASCII code and digits as theirs, whatever the shift state.
int TranslateSdlKey(SDL_Keycode Key);

// SDL modifier bits as TShiftBits (either Shift, Alt or Ctrl key counts).
int TranslateSdlModifiers(Uint16 Modifiers);

// The library's mouse button (1 left, 2 middle, 3 right), 0 for any other button.
int TranslateSdlButton(Uint8 Button);

// SDL counts clicks in a row (1, 2, 3, ...); the library knows single and double clicks,
// and a third click in a row starts a new pair.
int TranslateSdlClicks(Uint8 Clicks);

// What the window system should do when the pointer is pressed on Area of a frame.
SDL_HitTestResult HitAreaToSdl(THitArea Area);
