// Events from SDL in the library's terms, the window manager's hit tests and mouse capture.
#include <algorithm>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTranslate.h"
#include "platform/sdl/X11Native.h"

// Raw X events are turned on only for pointer positions, windows other clients destroy and
// a window manager that comes or goes; the rest are dropped before they queue up. SDL calls
// the filter as it reads each event, so presses are noted here, before their hit tests.
int SDLCALL TSdlBackend::FilterEvent(void* Data, SDL_Event* Event) {
  if (Event->type != SDL_SYSWMEVENT) return 1;
  auto* Backend = static_cast<TSdlBackend*>(Data);
  TX11Pointer Pointer = X11PointerOf(*Event);
  if (Pointer.Kind == TX11PointerKind::Button) {
    Backend->NoteStalePress(Pointer);
    Backend->NoteRawButton(Pointer);
  }
  return IsX11EventOfInterest(*Event) || Backend->FWatch.Concerns(*Event);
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
  bool IsMouse = From.type == SDL_MOUSEBUTTONDOWN || From.type == SDL_MOUSEBUTTONUP ||
                 From.type == SDL_MOUSEMOTION;
  if (!IsMouse && From.type != SDL_SYSWMEVENT) FLastRaw = TX11PointerKind::NotPointer;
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
    case SDL_SYSWMEVENT:
      return TranslateRawEvent(From, To);
    case SDL_QUIT:
      // The library ends the run itself when its main window closes.
      if (!FWindows.empty()) return false;
      To.Kind = TEventKind::Quit;
      return true;
    default:
      return false;
  }
}

bool TSdlBackend::TranslateRawEvent(const SDL_Event& From, TPlatformEvent& To) {
  if (FWatch.Concerns(From)) {
    SetWindowManager(FWatch.Runs());
    return false;
  }
  TX11Pointer Pointer = X11PointerOf(From);
  if (Pointer.Kind != TX11PointerKind::NotPointer) return TranslateRawPointer(Pointer, To);
  // Another client destroyed the window (xdotool windowclose, xkill): the library should
  // close it; the native side is gone already.
  TSdlWindow* Window = FindByXWindow(X11DestroyedWindow(From));
  if (!Window || Window->IsLost()) return false;
  Window->MarkLost();
  if (Window->Handle() == FCapture) CaptureMouse(FCapture, false);
  To.Kind = TEventKind::CloseRequest;
  To.Window = Window->Handle();
  return true;
}

// Core motion events come while the pointer is grabbed, that is while the library has
// captured it and may be moving the window under it: they are reported from the raw event,
// whose position does not depend on the window, and the SDL event after it is dropped.
bool TSdlBackend::TranslateRawPointer(const TX11Pointer& Pointer, TPlatformEvent& To) {
  FLastRaw = Pointer.Kind;
  FRawPointer = TPoint{Pointer.ScreenX, Pointer.ScreenY};
  if (Pointer.Kind == TX11PointerKind::Button) return ReportStalePress(Pointer, To);
  if (Pointer.Kind != TX11PointerKind::Motion) return false;
  TSdlWindow* Window = FCapture ? Find(FCapture) : FindByXWindow(Pointer.XWindow);
  if (!Window || Window->IsLost()) return false;
  TPoint Screen{Pointer.ScreenX, Pointer.ScreenY};
  if (ReportLostRelease(Window, Screen, To)) return true;
  To.Kind = TEventKind::MouseMove;
  To.Window = Window->Handle();
  To.X = Screen.X;
  To.Y = Screen.Y;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  return true;
}

// Where the window is now, and where a point SDL reports relative to it lies on the screen.
TRect TSdlBackend::NativeBounds(TSdlWindow* Window) const {
  int X = 0, Y = 0, Width = 0, Height = 0;
  SDL_GetWindowPosition(Window->Native(), &X, &Y);
  SDL_GetWindowSize(Window->Native(), &Width, &Height);
  return Bounds(X, Y, Width, Height);
}

TPoint TSdlBackend::GlobalPointer() const {
  int X = 0, Y = 0;
  SDL_GetGlobalMouseState(&X, &Y);
  return TPoint{X, Y};
}

// SDL makes its own motion event of a raw core motion or crossing, right after it, at the
// same place clamped to the window (or unclamped while captured). Core motion is reported
// from the raw event already, so its copy is dropped; a crossing's copy is reported at the
// true position, outside the window when the pointer left it. Any other motion came through
// XInput2, without a raw position: it is relative to the window as it is now, which holds
// unless the library is moving the window under a captured pointer.
bool TSdlBackend::MotionOnScreen(TSdlWindow* Window, TPoint Local, TPoint& Screen) {
  TX11PointerKind Raw = FLastRaw;
  bool AfterRaw = Raw == TX11PointerKind::Motion || Raw == TX11PointerKind::Crossing;
  if (AfterRaw) FLastRaw = TX11PointerKind::NotPointer;
  if (AfterRaw && CopiesRawPointer(Window, Local)) {
    if (Raw == TX11PointerKind::Motion) return false;
    Screen = FRawPointer;
    return true;
  }
  Screen = FCapture || !Window ? GlobalPointer() : OffsetPoint(Window, Local);
  return true;
}

bool TSdlBackend::CopiesRawPointer(TSdlWindow* Window, TPoint Local) const {
  if (FCapture) return true;
  if (!Window) return false;
  TRect Native = NativeBounds(Window);
  TPoint Here{Native.Left + Local.X, Native.Top + Local.Y};
  TPoint Clamped{std::clamp(FRawPointer.X, Native.Left, std::max(Native.Left, Native.Right - 1)),
                 std::clamp(FRawPointer.Y, Native.Top, std::max(Native.Top, Native.Bottom - 1))};
  return Here == FRawPointer || Here == Clamped;
}

// A press or release is reported at its raw position, which SDL queues just before it.
TPoint TSdlBackend::ButtonOnScreen(TSdlWindow* Window, TPoint Local) {
  TX11PointerKind Raw = FLastRaw;
  FLastRaw = TX11PointerKind::NotPointer;
  if (Raw == TX11PointerKind::Button) return FRawPointer;
  return FCapture || !Window ? GlobalPointer() : OffsetPoint(Window, Local);
}

TPoint TSdlBackend::OffsetPoint(TSdlWindow* Window, TPoint Local) const {
  int X = 0, Y = 0;
  SDL_GetWindowPosition(Window->Native(), &X, &Y);
  return TPoint{X + Local.X, Y + Local.Y};
}

bool TSdlBackend::TranslateMouse(const SDL_Event& From, TPlatformEvent& To) {
  bool IsMotion = From.type == SDL_MOUSEMOTION;
  Uint32 WindowId = IsMotion ? From.motion.windowID : From.button.windowID;
  TSdlWindow* Window = Find(FCapture ? FCapture : WindowId);
  if (Window && Window->IsLost()) return false;
  TPoint Screen;
  if (IsMotion) {
    if (!MotionOnScreen(Window, TPoint{From.motion.x, From.motion.y}, Screen)) return false;
    if (ReportLostRelease(Window, Screen, To)) return true;
    To.Kind = TEventKind::MouseMove;
  } else {
    To.Button = TranslateSdlButton(From.button.button);
    Screen = ButtonOnScreen(Window, TPoint{From.button.x, From.button.y});
    if (To.Button == 0) return false;
    To.Kind = From.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
    To.Clicks = From.type == SDL_MOUSEBUTTONDOWN ? TranslateSdlClicks(From.button.clicks) : 1;
    if (To.Kind == TEventKind::MouseDown) {
      // The first press of this double click went to the window manager; SDL counted one.
      if (To.Button == 1 && Window && FDoubleClick == Window->Handle()) To.Clicks = 2;
      FDoubleClick = 0;
    }
    NoteButton(To);
  }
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
      // SDL takes every unmap it cannot pair with a reparent at once for an iconify; a
      // window manager that takes the window over unmaps it too, or another client does.
      // Only the manager's own word (ICCCM's WM_STATE) makes a window minimised.
      if (Minimized && FOnX11 && !X11WindowIconic(Window->Native())) return false;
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
  // SDL would capture for whichever window has the focus; better none than the wrong one.
  if (SDL_GetKeyboardFocus() != Found->Native()) return;
  if (SDL_CaptureMouse(SDL_TRUE) == 0) FCapture = Window;
}
