// Presses and releases that go astray. X delivers a release to whichever client holds the
// pointer; when another client took it, or the grab that kept it on the program broke, the
// release never comes. SDL then still believes the button held: it drops the next press of
// it (no change of state, to SDL) and passes its release on. The library would see moves
// without end to the press and a lone release.
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTranslate.h"

// From the event filter, before SDL handles the press: SDL's button state is still what it
// was before it.
void TSdlBackend::NoteStalePress(const TNativePointer& Pointer) {
  if (Pointer.Pressed && Pointer.Button >= 1 && Pointer.Button <= 3 &&
      (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(Pointer.Button)))
    FStalePresses.push_back(Pointer.Serial);
}

// A move while a press is reported and not released: when the X server says that button is
// up and no release of it is on its way, the release went to another client (one that took
// the pointer, or a grab that broke). It is reported now, where the pointer is, before the
// move can drag anything further.
bool TSdlBackend::ReportLostRelease(TSdlWindow* Window, TPoint Screen, TPlatformEvent& To) {
  if (!FHeldButtons || !Window) return false;
  unsigned up = FHeldButtons & ~NativeButtonsHeld(Window->Native());
  if (!up || ReleasePending()) return false;
  int button = 1;
  while (!(up & (1u << (button - 1)))) ++button;
  To = TPlatformEvent{};
  To.Kind = TEventKind::MouseUp;
  To.Window = Window->Handle();
  To.X = Screen.X;
  To.Y = Screen.Y;
  To.Button = button;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  NoteButton(To);
  return true;
}

// SDL believed the button of this press still held, so it drops the press: the release
// before it went elsewhere. The press is reported from the raw event; its release comes from
// SDL as usual.
bool TSdlBackend::ReportStalePress(const TNativePointer& Pointer, TPlatformEvent& To) {
  while (!FStalePresses.empty() && FStalePresses.front() < Pointer.Serial)
    FStalePresses.pop_front();
  if (FStalePresses.empty() || FStalePresses.front() != Pointer.Serial || !Pointer.Pressed)
    return false;
  FStalePresses.pop_front();
  TSdlWindow* window = FCapture ? Find(FCapture) : FindByNativeId(Pointer.Window);
  To.Button = TranslateSdlButton(Uint8(Pointer.Button));
  if (!window || window->IsLost() || To.Button == 0) return false;
  To.Kind = TEventKind::MouseDown;
  To.Window = window->Handle();
  To.X = Pointer.ScreenX;
  To.Y = Pointer.ScreenY;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  FDoubleClick = 0;
  NoteButton(To);
  return true;
}

// After NativeButtonsHeld every event the server sent before its answer has reached Xlib; SDL
// is made to read them, and a release among them, SDL's or the raw one, is on its way.
bool TSdlBackend::ReleasePending() {
  SDL_PumpEvents();
  SDL_Event queued[64];
  int count = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (count < 0 || count == 64) return true;  // too many to look through: let it come
  for (int i = 0; i < count; ++i) {
    if (queued[i].type == SDL_MOUSEBUTTONUP) return true;
    TNativePointer raw = NativePointerOf(queued[i]);
    if (raw.Kind == TNativePointerKind::Button && !raw.Pressed) return true;
  }
  return false;
}

void TSdlBackend::NoteButton(const TPlatformEvent& Reported) {
  unsigned bit = 1u << (Reported.Button - 1);
  if (Reported.Kind == TEventKind::MouseDown)
    FHeldButtons |= bit;
  else
    FHeldButtons &= ~bit;
}
