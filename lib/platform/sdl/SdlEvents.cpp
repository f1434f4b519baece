// Events from SDL in the library's terms, the window manager's hit tests and mouse capture.
#include <algorithm>

#include "platform/sdl/NativeDesktop.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTranslate.h"

// Raw X events are turned on only for pointer positions, windows other clients destroy and
// a window manager that comes or goes; the rest are dropped before they queue up. SDL calls
// the filter as it reads each event, so presses are noted here, before their hit tests.
int SDLCALL TSdlBackend::FilterEvent(void* Data, SDL_Event* Event) {
  if (Event->type != SDL_SYSWMEVENT) return 1;
  auto* backend = static_cast<TSdlBackend*>(Data);
  TNativePointer pointer = NativePointerOf(*Event);
  if (pointer.Kind == TNativePointerKind::Button) {
    backend->NoteStalePress(pointer);
    backend->NoteRawButton(pointer);
  }
  return IsNativeEventOfInterest(*Event) || backend->FWatch.Concerns(*Event);
}

bool TSdlBackend::NextEvent(TPlatformEvent& Event, bool Block) {
  ListenForWindowManager();
  SDL_Event raw;
  for (;;) {
    if (Block) {
      // The library has drawn everything it meant to before it waits.
      MapPaintedWindows();
      // Without a window no input can come, and SDL would have to poll to wait.
      if (FWindows.empty()) {
        if (!SDL_PollEvent(&raw)) return false;
      } else if (!SDL_WaitEvent(&raw)) {
        return false;
      }
    } else if (!SDL_PollEvent(&raw)) {
      return false;
    }
    Event = TPlatformEvent{};
    if (Translate(raw, Event)) return true;
  }
}

bool TSdlBackend::Translate(const SDL_Event& From, TPlatformEvent& To) {
  bool isMouse = From.type == SDL_MOUSEBUTTONDOWN || From.type == SDL_MOUSEBUTTONUP ||
                 From.type == SDL_MOUSEMOTION;
  if (!isMouse && From.type != SDL_SYSWMEVENT) FLastRaw = TNativePointerKind::NotPointer;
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
  TNativePointer pointer = NativePointerOf(From);
  if (pointer.Kind != TNativePointerKind::NotPointer) return TranslateRawPointer(pointer, To);
  // Another client destroyed the window (xdotool windowclose, xkill): the library should
  // close it; the native side is gone already.
  TSdlWindow* window = FindByNativeId(NativeDestroyedWindow(From));
  if (!window || window->IsLost()) return false;
  window->MarkLost();
  if (window->Handle() == FCapture) CaptureMouse(FCapture, false);
  To.Kind = TEventKind::CloseRequest;
  To.Window = window->Handle();
  return true;
}

// Core motion events come while the pointer is grabbed, that is while the library has
// captured it and may be moving the window under it: they are reported from the raw event,
// whose position does not depend on the window, and the SDL event after it is dropped.
bool TSdlBackend::TranslateRawPointer(const TNativePointer& Pointer, TPlatformEvent& To) {
  FLastRaw = Pointer.Kind;
  FRawPointer = TPoint{Pointer.ScreenX, Pointer.ScreenY};
  if (Pointer.Kind == TNativePointerKind::Button) return ReportStalePress(Pointer, To);
  if (Pointer.Kind == TNativePointerKind::CaptionDoubleClick)
    return ReportCaptionDoubleClick(Pointer, To);
  if (Pointer.Kind != TNativePointerKind::Motion) return false;
  TSdlWindow* window = FCapture ? Find(FCapture) : FindByNativeId(Pointer.Window);
  if (!window || window->IsLost()) return false;
  TPoint screen{Pointer.ScreenX, Pointer.ScreenY};
  if (ReportLostRelease(window, screen, To)) return true;
  To.Kind = TEventKind::MouseMove;
  To.Window = window->Handle();
  To.X = screen.X;
  To.Y = screen.Y;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  return true;
}

// Where the window is now, and where a point SDL reports relative to it lies on the screen.
TRect TSdlBackend::NativeBounds(TSdlWindow* Window) const {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(Window->Native(), &x, &y);
  SDL_GetWindowSize(Window->Native(), &width, &height);
  return Bounds(x, y, width, height);
}

TPoint TSdlBackend::GlobalPointer() const {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return TPoint{x, y};
}

// SDL makes its own motion event of a raw core motion or crossing, right after it, at the
// same place clamped to the window (or unclamped while captured). Core motion is reported
// from the raw event already, so its copy is dropped; a crossing's copy is reported at the
// true position, outside the window when the pointer left it. Any other motion came through
// XInput2, without a raw position: it is relative to the window as it is now, which holds
// unless the library is moving the window under a captured pointer.
bool TSdlBackend::MotionOnScreen(TSdlWindow* Window, TPoint Local, TPoint& Screen) {
  TNativePointerKind raw = FLastRaw;
  bool afterRaw = raw == TNativePointerKind::Motion || raw == TNativePointerKind::Crossing;
  if (afterRaw) FLastRaw = TNativePointerKind::NotPointer;
  if (afterRaw && CopiesRawPointer(Window, Local)) {
    if (raw == TNativePointerKind::Motion) return false;
    Screen = FRawPointer;
    return true;
  }
  Screen = FCapture || !Window ? GlobalPointer() : OffsetPoint(Window, Local);
  return true;
}

bool TSdlBackend::CopiesRawPointer(TSdlWindow* Window, TPoint Local) const {
  if (FCapture) return true;
  if (!Window) return false;
  TRect native = NativeBounds(Window);
  TPoint here{native.Left + Local.X, native.Top + Local.Y};
  TPoint clamped{std::clamp(FRawPointer.X, native.Left, std::max(native.Left, native.Right - 1)),
                 std::clamp(FRawPointer.Y, native.Top, std::max(native.Top, native.Bottom - 1))};
  return here == FRawPointer || here == clamped;
}

// A press or release is reported at its raw position, which SDL queues just before it.
TPoint TSdlBackend::ButtonOnScreen(TSdlWindow* Window, TPoint Local) {
  TNativePointerKind raw = FLastRaw;
  FLastRaw = TNativePointerKind::NotPointer;
  if (raw == TNativePointerKind::Button) return FRawPointer;
  return FCapture || !Window ? GlobalPointer() : OffsetPoint(Window, Local);
}

TPoint TSdlBackend::OffsetPoint(TSdlWindow* Window, TPoint Local) const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(Window->Native(), &x, &y);
  return TPoint{x + Local.X, y + Local.Y};
}

bool TSdlBackend::TranslateMouse(const SDL_Event& From, TPlatformEvent& To) {
  bool isMotion = From.type == SDL_MOUSEMOTION;
  Uint32 windowId = isMotion ? From.motion.windowID : From.button.windowID;
  TSdlWindow* window = Find(FCapture ? FCapture : windowId);
  if (window && window->IsLost()) return false;
  TPoint screen;
  if (isMotion) {
    if (!MotionOnScreen(window, TPoint{From.motion.x, From.motion.y}, screen)) return false;
    if (ReportLostRelease(window, screen, To)) return true;
    To.Kind = TEventKind::MouseMove;
  } else {
    To.Button = TranslateSdlButton(From.button.button);
    screen = ButtonOnScreen(window, TPoint{From.button.x, From.button.y});
    if (To.Button == 0) return false;
    To.Kind = From.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
    To.Clicks = From.type == SDL_MOUSEBUTTONDOWN ? TranslateSdlClicks(From.button.clicks) : 1;
    if (To.Kind == TEventKind::MouseDown) {
      // The first press of this double click went to the window manager; SDL counted one.
      if (To.Button == 1 && window && FDoubleClick == window->Handle()) To.Clicks = 2;
      FDoubleClick = 0;
    }
    NoteButton(To);
  }
  To.Window = window ? window->Handle() : 0;
  To.X = screen.X;
  To.Y = screen.Y;
  To.Shift = TranslateSdlModifiers(SDL_GetModState());
  return true;
}

bool TSdlBackend::TranslateKey(const SDL_Event& From, TPlatformEvent& To) {
  To.Key = TranslateSdlKey(From.key.keysym.sym);
  if (To.Key == VK_NONE) return false;
  TSdlWindow* window = Find(From.key.windowID);
  if (window && window->IsLost()) return false;
  To.Kind = From.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
  To.Window = window ? window->Handle() : 0;
  To.Shift = TranslateSdlModifiers(From.key.keysym.mod);
  return true;
}

bool TSdlBackend::TranslateWindowEvent(const SDL_WindowEvent& From, TPlatformEvent& To) {
  TSdlWindow* window = Find(From.windowID);
  if (!window || window->IsLost()) return false;
  To.Window = window->Handle();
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
    case SDL_WINDOWEVENT_MOVED: {
      TPoint at{From.data1, From.data2};
      if (FOnNative) NativeWindowPosition(window->Native(), at);
      if (!window->Tracker().AcceptMove(at)) return false;
      To.Kind = TEventKind::Moved;
      To.X = at.X;
      To.Y = at.Y;
      return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (!window->Tracker().AcceptSize(From.data1, From.data2)) return false;
      To.Kind = TEventKind::Resized;
      To.Width = From.data1;
      To.Height = From.data2;
      return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!window->NoteMaximized(true)) return false;
      To.Kind = TEventKind::Maximized;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL says restored to the end of a maximise and of an iconify alike; the manager's
      // _NET_WM_STATE tells which.
      if (window->IsMaximized() && !(FOnNative && NativeWindowMaximized(window->Native()))) {
        window->NoteMaximized(false);
        To.Kind = TEventKind::Unmaximized;
        return true;
      }
      [[fallthrough]];
    case SDL_WINDOWEVENT_MINIMIZED: {
      bool minimized = From.event == SDL_WINDOWEVENT_MINIMIZED;
      // SDL takes every unmap it cannot pair with a reparent at once for an iconify; a
      // window manager that takes the window over unmaps it too, or another client does.
      // Only the manager's own word (ICCCM's WM_STATE) makes a window minimised.
      if (minimized && FOnNative && !NativeWindowIconic(window->Native())) return false;
      if (!window->NoteMinimized(minimized)) return false;
      To.Kind = minimized ? TEventKind::Minimized : TEventKind::Restored;
      return true;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      // Answered from the kept picture; the library need not hear of it.
      window->Expose();
      return false;
    default:
      return false;
  }
}

void TSdlBackend::CaptureMouse(TNativeWindow Window, bool On) {
  if (!On) {
    if (FCapture && (Window == FCapture || Window == 0)) {
      SDL_CaptureMouse(SDL_FALSE);
      FCapture = 0;
    }
    return;
  }
  TSdlWindow* found = Find(Window);
  if (!found || found->IsLost() || !found->IsMapped()) return;
  // SDL captures the mouse for the window with the keyboard focus, and only when there is
  // one: the focus comes first.
  found->TakeFocus();
  // SDL would capture for whichever window has the focus; better none than the wrong one.
  if (SDL_GetKeyboardFocus() != found->Native()) return;
  if (SDL_CaptureMouse(SDL_TRUE) == 0) FCapture = Window;
}
