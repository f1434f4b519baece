// Events from SDL in the library's terms, the window manager's hit tests and mouse capture.
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTranslate.h"
#include "platform/sdl/X11Native.h"

// Raw X events are turned on only to see windows other clients destroy; the rest are
// dropped before they queue up.
int SDLCALL TSdlBackend::FilterEvent(void*, SDL_Event* Event) {
  return Event->type != SDL_SYSWMEVENT || IsX11EventOfInterest(*Event);
}

SDL_HitTestResult SDLCALL TSdlBackend::AnswerHitTest(SDL_Window* Native, const SDL_Point* Area,
                                                     void* Data) {
  auto* Backend = static_cast<TSdlBackend*>(Data);
  if (!Backend->FClient || !Backend->FSettings.HasWindowManager) return SDL_HITTEST_NORMAL;
  int X = 0, Y = 0;
  SDL_GetWindowPosition(Native, &X, &Y);
  TPoint OnScreen{X + Area->x, Y + Area->y};
  return HitAreaToSdl(Backend->FClient->HitTest(SDL_GetWindowID(Native), OnScreen));
}

bool TSdlBackend::NextEvent(TPlatformEvent& Event, bool Block) {
  SDL_Event Raw;
  for (;;) {
    if (Block) {
      // The library has drawn everything it meant to before it waits.
      MapPaintedWindows();
      // Without a window no input can come, and SDL would have to poll to wait.
      if (FWindows.empty()) {
        if (!SDL_PollEvent(&Raw)) return false;
      } else if (!SDL_WaitEvent(&Raw)) {
        return false;
      }
    } else if (!SDL_PollEvent(&Raw)) {
      return false;
    }
    Event = TPlatformEvent{};
    if (Translate(Raw, Event)) return true;
  }
}

bool TSdlBackend::Translate(const SDL_Event& From, TPlatformEvent& To) {
  switch (From.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return TranslateMouse(From, To);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(From, To);
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(From.window, To);
    case SDL_SYSWMEVENT: {
      // Another client destroyed the window (xdotool windowclose, xkill): the library
      // should close it; the native side is gone already.
      TSdlWindow* Window = FindByXWindow(X11DestroyedWindow(From));
      if (!Window || Window->IsLost()) return false;
      Window->MarkLost();
      if (Window->Handle() == FCapture) CaptureMouse(FCapture, false);
      To.Kind = TEventKind::CloseRequest;
      To.Window = Window->Handle();
      return true;
    }
    case SDL_QUIT:
      // The library ends the run itself when its main window closes.
      if (!FWindows.empty()) return false;
      To.Kind = TEventKind::Quit;
      return true;
    default:
      return false;
  }
}

// While the mouse is captured the library may be moving the window under the pointer, so
// a position relative to the window is stale by the time it is read: ask for the pointer.
TPoint TSdlBackend::PointerOnScreen(TSdlWindow* Window, int LocalX, int LocalY) const {
  int X = 0, Y = 0;
  if (FCapture || !Window) {
    SDL_GetGlobalMouseState(&X, &Y);
    return TPoint{X, Y};
  }
  SDL_GetWindowPosition(Window->Native(), &X, &Y);
  return TPoint{X + LocalX, Y + LocalY};
}

bool TSdlBackend::TranslateMouse(const SDL_Event& From, TPlatformEvent& To) {
  Uint32 WindowId = From.type == SDL_MOUSEMOTION ? From.motion.windowID : From.button.windowID;
  TSdlWindow* Window = Find(FCapture ? FCapture : WindowId);
  if (Window && Window->IsLost()) return false;
  TPoint Local = From.type == SDL_MOUSEMOTION ? TPoint{From.motion.x, From.motion.y}
                                               : TPoint{From.button.x, From.button.y};
  if (From.type == SDL_MOUSEMOTION) {
    To.Kind = TEventKind::MouseMove;
  } else {
    To.Button = TranslateSdlButton(From.button.button);
    if (To.Button == 0) return false;
    To.Kind = From.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
    To.Clicks = From.type == SDL_MOUSEBUTTONDOWN ? TranslateSdlClicks(From.button.clicks) : 1;
  }
  TPoint Screen = PointerOnScreen(Window, Local.X, Local.Y);
  To.Window = Window ? Window->Handle() : 0;
  To.X = Screen.X;
  To.Y = Screen.Y;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  return true;
}

bool TSdlBackend::TranslateKey(const SDL_Event& From, TPlatformEvent& To) {
  To.Key = TranslateSdlKey(From.key.keysym.sym);
  if (To.Key == VK_NONE) return false;
  TSdlWindow* Window = Find(From.key.windowID);
  if (Window && Window->IsLost()) return false;
  To.Kind = From.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
  To.Window = Window ? Window->Handle() : 0;
  To.Shift = TranslateSdlModifiers(From.key.keysym.mod);
  return true;
}

bool TSdlBackend::TranslateWindowEvent(const SDL_WindowEvent& From, TPlatformEvent& To) {
  TSdlWindow* Window = Find(From.windowID);
  if (!Window || Window->IsLost()) return false;
  To.Window = Window->Handle();
  switch (From.event) {
    case SDL_WINDOWEVENT_CLOSE:
      To.Kind = TEventKind::CloseRequest;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      To.Kind = TEventKind::Activated;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      To.Kind = TEventKind::Deactivated;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      if (!Window->Tracker().AcceptMove(TPoint{From.data1, From.data2})) return false;
      To.Kind = TEventKind::Moved;
      To.X = From.data1;
      To.Y = From.data2;
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (!Window->Tracker().AcceptSize(From.data1, From.data2)) return false;
      To.Kind = TEventKind::Resized;
      To.Width = From.data1;
      To.Height = From.data2;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      bool Minimized = From.event == SDL_WINDOWEVENT_MINIMIZED;
      if (!Window->NoteMinimized(Minimized)) return false;
      To.Kind = Minimized ? TEventKind::Minimized : TEventKind::Restored;
      return true;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      // Answered from the kept picture; the library need not hear of it.
      Window->Expose();
      return false;
    default:
      return false;
  }
}

// SDL captures the mouse for the window with the keyboard focus, and only when there is
// one. The library captures right after a press, often in the same breath as raising the
// window, so the focus is moved first and SDL is made to see it before capturing.
void TSdlBackend::FocusForCapture(TSdlWindow* Window) {
  if (SDL_GetKeyboardFocus() == Window->Native()) return;
  SDL_SetWindowInputFocus(Window->Native());
  SyncX11(Window->Native());
  SDL_PumpEvents();
}

void TSdlBackend::CaptureMouse(TNativeWindow Window, bool On) {
  if (!On) {
    if (FCapture && (Window == FCapture || Window == 0)) {
      SDL_CaptureMouse(SDL_FALSE);
      FCapture = 0;
    }
    return;
  }
  TSdlWindow* Found = Find(Window);
  if (!Found || Found->IsLost() || !Found->IsMapped()) return;
  FocusForCapture(Found);
  if (SDL_CaptureMouse(SDL_TRUE) == 0) FCapture = Window;
}
