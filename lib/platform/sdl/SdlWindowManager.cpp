// What concerns the window manager: the hit tests through which it moves and sizes windows,
// the moves it must drop again, double clicks on the captions it moves, and a manager that
// starts or stops while the program runs.
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTranslate.h"

SDL_HitTestResult SDLCALL TSdlBackend::AnswerHitTest(SDL_Window* Native, const SDL_Point* Area,
                                                     void* Data) {
  auto* backend = static_cast<TSdlBackend*>(Data);
  if (!backend->FClient || !backend->FSettings.HasWindowManager) return SDL_HITTEST_NORMAL;
  int x = 0, y = 0;
  SDL_GetWindowPosition(Native, &x, &y);
  TPoint onScreen{x + Area->x, y + Area->y};
  SDL_HitTestResult result =
      HitAreaToSdl(backend->FClient->HitTest(SDL_GetWindowID(Native), onScreen));
  // Asked at every pointer move: the area alone, and the system does the rest (it pairs the
  // presses of a double click on a caption and maximises or restores the window itself).
  if (!HitTestsComeWithPresses()) return result;
  if (result == SDL_HITTEST_NORMAL) {
    backend->FCaptionClicks.Forget();
    return result;
  }
  return backend->HandOverPress(Native, onScreen, result) ? result : SDL_HITTEST_NORMAL;
}

// SDL asks while it handles a press of the left button on a part of the frame the manager
// would move or size. The press goes to the library instead when it is the second of a double
// click on the caption (the library maximises or restores), or when the button is up already:
// a press and release that arrived together (a click sent by a tool) would start a move
// whose release the manager never sees, and the window would follow the pointer for good.
bool TSdlBackend::HandOverPress(SDL_Window* Native, TPoint At, SDL_HitTestResult Result) {
  TNativeWindow handle = SDL_GetWindowID(Native);
  if (Result == SDL_HITTEST_DRAGGABLE) {
    if (FCaptionClicks.Press(handle, At, FLastPress.Time)) {
      FDoubleClick = handle;
      return false;
    }
  } else {
    FCaptionClicks.Forget();
  }
  if (!(NativeButtonsHeld(Native) & 1)) return false;
  FHandedOver = handle;
  // The manager has this press; SDL does not report it, stale or not.
  if (!FStalePresses.empty() && FStalePresses.back() == FLastPress.Serial) FStalePresses.pop_back();
  return true;
}

// Called from the event filter, so in the order SDL reads the events: a press comes by just
// before SDL asks the hit test about it. A release that comes here after the manager took
// its press never reached the manager (it came before the manager took the pointer), so
// the manager is told to drop the move.
void TSdlBackend::NoteRawButton(const TNativePointer& Pointer) {
  if (Pointer.Button != 1) return;
  if (Pointer.Pressed) {
    FLastPress = Pointer;
    FHandedOver = 0;
    return;
  }
  if (!FHandedOver) return;
  if (TSdlWindow* window = Find(FHandedOver); window && !window->IsLost())
    CancelNativeMoveResize(window->Native());
  FHandedOver = 0;
}

// The system paired the presses of a double click on a caption it moves (Windows), and SDL
// saw neither. The second goes to the library, which maximises or restores the window, as the
// second press does on X11. Its release went to the system too: the first move after it
// reports it (SdlLostButtons.cpp).
bool TSdlBackend::ReportCaptionDoubleClick(const TNativePointer& Pointer, TPlatformEvent& To) {
  TSdlWindow* window = FindByNativeId(Pointer.Window);
  if (!window || window->IsLost()) return false;
  To.Kind = TEventKind::MouseDown;
  To.Window = window->Handle();
  To.X = Pointer.ScreenX;
  To.Y = Pointer.ScreenY;
  To.Button = 1;
  To.Clicks = 2;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  FDoubleClick = 0;
  NoteButton(To);
  return true;
}

void TSdlBackend::InstallHitTest(TSdlWindow& Window) {
  if (Window.IsLost()) return;
  if (FSettings.HasWindowManager)
    SDL_SetWindowHitTest(Window.Native(), AnswerHitTest, this);
  else
    SDL_SetWindowHitTest(Window.Native(), nullptr, nullptr);
}

// Whether a manager runs is known from the first window on; hearing of one that comes or
// goes starts with the first look at the events, after the first picture.
void TSdlBackend::WatchWindowManager(TSdlWindow& First) {
  if (FWatching || !FOnNative) return;
  FWatching = true;
  FListenPending = true;
  SetWindowManager(FWatch.Start(First.Native()));
}

void TSdlBackend::ListenForWindowManager() {
  if (!FListenPending || !FPictureShown) return;
  FListenPending = false;
  SetWindowManager(FWatch.Listen());
}

// A manager that arrives takes the moves over (every window answers its hit tests from now
// on; they asked for no frame when they were made), and one that leaves gives them back to
// the library, which asks at every press.
void TSdlBackend::SetWindowManager(bool Runs) {
  if (Runs == FSettings.HasWindowManager) return;
  FSettings.HasWindowManager = Runs;
  FHandedOver = 0;
  for (auto& [handle, window] : FWindows) {
    window->NoteWindowManager(Runs);
    InstallHitTest(*window);
  }
}
