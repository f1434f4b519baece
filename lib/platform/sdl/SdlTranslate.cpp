/*
 * Stateless mappings: keys, modifiers, buttons and clicks come in from SDL, frame areas go out to
 * it. A key or button without a counterpart gives VK_NONE or 0, on which the backend drops the
 * event.
 */
#include "platform/sdl/SdlTranslate.h"

int TranslateSdlKey(SDL_Keycode Key) {
  // Letters run without gaps in SDL's codes as in ASCII, so the offset carries over: SDLK_c, 2
  // past SDLK_a, gives 'C'.
  if (Key >= SDLK_a && Key <= SDLK_z) return 'A' + (Key - SDLK_a);
  if (Key >= SDLK_0 && Key <= SDLK_9) return '0' + (Key - SDLK_0);
  switch (Key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_F4:
      return VK_F4;
    default:
      return VK_NONE;
  }
}

// Lock bits such as KMOD_CAPS match none of the masks and fall away.
int TranslateSdlModifiers(Uint16 Modifiers) {
  int shift = 0;
  if (Modifiers & KMOD_SHIFT) shift |= ssShift;
  if (Modifiers & KMOD_ALT) shift |= ssAlt;
  if (Modifiers & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// NoteButton shifts by this number less one, so 0 must be turned away before it.
int TranslateSdlButton(Uint8 Button) {
  switch (Button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_RIGHT:
      return 3;
    default:
      return 0;
  }
}

// Counts 1, 2, 3, 4 give 1, 2, 1, 2; 0 is even too, so it is tested apart and gives 1.
int TranslateSdlClicks(Uint8 Clicks) { return Clicks != 0 && Clicks % 2 == 0 ? 2 : 1; }

SDL_HitTestResult HitAreaToSdl(THitArea Area) {
  switch (Area) {
    case THitArea::Caption:
      return SDL_HITTEST_DRAGGABLE;
    case THitArea::Left:
      return SDL_HITTEST_RESIZE_LEFT;
    case THitArea::Right:
      return SDL_HITTEST_RESIZE_RIGHT;
    case THitArea::Top:
      return SDL_HITTEST_RESIZE_TOP;
    case THitArea::Bottom:
      return SDL_HITTEST_RESIZE_BOTTOM;
    case THitArea::TopLeft:
      return SDL_HITTEST_RESIZE_TOPLEFT;
    case THitArea::TopRight:
      return SDL_HITTEST_RESIZE_TOPRIGHT;
    case THitArea::BottomLeft:
      return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case THitArea::BottomRight:
      return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    // SDL then delivers the press as an ordinary button event.
    default:
      return SDL_HITTEST_NORMAL;  // the boxes and the client area are the library's
  }
}
