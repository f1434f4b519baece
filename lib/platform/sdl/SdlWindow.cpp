#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include "objects/Exception.h"
#include "platform/sdl/NativeDesktop.h"

namespace {

// SDL's surface holds the library's pixels as they are: 0x..RRGGBB in 32 bits, rows one after
// another, Width x Height, and no lock needed to reach them.
bool HoldsPixelsAsTheyAre(const SDL_Surface* Surface, int Width, int Height) {
  if (!Surface || Surface->w != Width || Surface->h != Height || SDL_MUSTLOCK(Surface))
    return false;
  Uint32 format = Surface->format->format;
  return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
         Surface->pitch == Width * int(sizeof(TPixel));
}

// Copies the Part of Pixels into Target, converting as needed. What Pixels does not cover
// of Target (after a size change the two may differ) becomes black rather than whatever its
// buffer held.
void CopyInto(const TSurface& Pixels, const TRect& Part, SDL_Surface* Target) {
  TRect part = Intersect(Part, Bounds(0, 0, Target->w, Target->h));
  if (!part.IsEmpty()) {
    if (SDL_MUSTLOCK(Target)) SDL_LockSurface(Target);
    const int bytesPerPixel = Target->format->BytesPerPixel;
    auto* row = static_cast<Uint8*>(Target->pixels) + size_t(part.Top) * Target->pitch +
                size_t(part.Left) * bytesPerPixel;
    Uint32 format = Target->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
      for (int y = part.Top; y < part.Bottom; ++y, row += Target->pitch)
        std::memcpy(row, Pixels.Row(y) + part.Left, size_t(part.Width()) * sizeof(TPixel));
    } else {
      SDL_ConvertPixels(part.Width(), part.Height(), SDL_PIXELFORMAT_ARGB8888,
                        Pixels.Row(part.Top) + part.Left, Pixels.Width() * int(sizeof(TPixel)),
                        format, row, Target->pitch);
    }
    if (SDL_MUSTLOCK(Target)) SDL_UnlockSurface(Target);
  }
  Uint32 black = SDL_MapRGB(Target->format, 0, 0, 0);
  const int width = std::min(Pixels.Width(), Target->w);
  const int height = std::min(Pixels.Height(), Target->h);
  if (width < Target->w) {
    SDL_Rect right{width, 0, Target->w - width, Target->h};
    SDL_FillRect(Target, &right, black);
  }
  if (height < Target->h) {
    SDL_Rect below{0, height, width, Target->h - height};
    SDL_FillRect(Target, &below, black);
  }
}

// Windows reports the window moved (to 0,0 and to its place) while SDL makes it; no user has
// moved a window that did not exist yet, and the library set its bounds itself.
void DropCreationMoves(Uint32 Window) {
  SDL_FilterEvents(
      [](void* Id, SDL_Event* Event) -> int {
        return !(Event->type == SDL_WINDOWEVENT &&
                 Event->window.windowID == *static_cast<Uint32*>(Id) &&
                 (Event->window.event == SDL_WINDOWEVENT_MOVED ||
                  Event->window.event == SDL_WINDOWEVENT_RESIZED ||
                  Event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED));
      },
      &Window);
}

}  // namespace

TSdlWindow::TSdlWindow(const TRect& Bounds, const std::string& Title, bool Popup)
    : FTracker(Bounds),
      FSize{std::max(0, Bounds.Width()), std::max(0, Bounds.Height())},
      FPopup(Popup) {
  // On X11 a popup menu is an override-redirect window: no manager frames or moves it; on
  // Windows a tool window of a hidden owner, off the task bar.
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN |
                 (Popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : SDL_WINDOW_RESIZABLE);
  // An empty title is left out: forms are made untitled and titled after, and each title
  // costs SDL a character set conversion. (A popup keeps its empty one.)
  const char* title = Title.empty() && !Popup ? nullptr : Title.c_str();
  FWindow = SDL_CreateWindow(title, Bounds.Left, Bounds.Top, std::max(1, Bounds.Width()),
                             std::max(1, Bounds.Height()), flags);
  if (!FWindow)
    throw EPlatformError(std::string("tessera: cannot create a window (") + SDL_GetError() + ")");
  FHandle = SDL_GetWindowID(FWindow);
  FPlacedAsAsked = Popup;
  DropCreationMoves(FHandle);
  FNativeId = NativeWindowOf(FWindow);
  ForgiveNativeErrorsAbout(FWindow);
  RequestNoNativeFrame(FWindow);
  if (Popup) PrepareNativePopup(FWindow);
}

TSdlWindow::~TSdlWindow() {
  FPixels = TSurface();  // SDL frees the surface they may lie over
  DestroySdlWindow(FWindow);
}

bool TSdlWindow::IsMapped() const { return SDL_GetWindowFlags(FWindow) & SDL_WINDOW_SHOWN; }

void TSdlWindow::TakeOver(const TRect& Bounds, const std::string& Title) {
  SetBounds(Bounds);
  if (!Title.empty()) SetTitle(Title);
}

void TSdlWindow::SetBounds(const TRect& Bounds) {
  FTracker.Request(Bounds);
  TPoint size{std::max(0, Bounds.Width()), std::max(0, Bounds.Height())};
  if (!(size == FSize)) FSize = size, FPainted = false;
  if (FLost) return;
  if (FGeometryDeferred) {
    FDeferredBounds = Bounds;
    FBoundsDeferred = true;
    return;
  }
  MoveAndSize(Bounds);
}

// Every move and size of an SDL window on X11 waits for the server several times over, and a
// new window is moved and sized more than once before its first picture (a form's definition,
// then the program's own placing). Until the pixels or the map need the native window as it
// will be, it takes only the last bounds and minimum asked for, here.
void TSdlWindow::ApplyDeferredGeometry() {
  if (!FGeometryDeferred) return;
  FGeometryDeferred = false;
  if (FLost) return;
  int width = std::max(1, FDeferredBounds.Width()), height = std::max(1, FDeferredBounds.Height());
  if (FBoundsDeferred) KeepMinimumWithin(width, height);
  if (FMinimumDeferred) ApplyMinimum();
  if (!FBoundsDeferred) return;
  // The native window has never been shown, so nothing but the server (or a window manager)
  // places it: one request, instead of SDL's waits for a window manager after each of a move
  // and a size. Should SDL see other bounds (a manager that places new windows itself), its
  // own way follows.
  if (!IsMapped() && MoveResizeNative(FWindow, FDeferredBounds, FPlacedAsAsked)) {
    SDL_PumpEvents();
    int x = 0, y = 0, shownWidth = 0, shownHeight = 0;
    SDL_GetWindowPosition(FWindow, &x, &y);
    SDL_GetWindowSize(FWindow, &shownWidth, &shownHeight);
    if (x == FDeferredBounds.Left && y == FDeferredBounds.Top && shownWidth == width &&
        shownHeight == height)
      return;
  }
  MoveAndSize(FDeferredBounds);
}

void TSdlWindow::MoveAndSize(const TRect& Bounds) {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(FWindow, &x, &y);
  SDL_GetWindowSize(FWindow, &width, &height);
  if (x != Bounds.Left || y != Bounds.Top) SDL_SetWindowPosition(FWindow, Bounds.Left, Bounds.Top);
  int newWidth = std::max(1, Bounds.Width()), newHeight = std::max(1, Bounds.Height());
  if (width == newWidth && height == newHeight) return;
  if (KeepMinimumWithin(newWidth, newHeight)) ApplyMinimum();
  SDL_SetWindowSize(FWindow, newWidth, newHeight);
}

// SDL would make a size below the minimum up to it, and a window manager would keep the
// window to it; the library's own size is shown as it is, so the minimum comes down to it.
bool TSdlWindow::KeepMinimumWithin(int Width, int Height) {
  if (FMinimum.X <= Width && FMinimum.Y <= Height) return false;
  FMinimum = TPoint{std::min(FMinimum.X, Width), std::min(FMinimum.Y, Height)};
  return true;
}

void TSdlWindow::ApplyMinimum() {
  if (FMinimum.X <= 0 || FMinimum.Y <= 0) return;
  if (FPopup || !SetNativeMinimumSize(FWindow, FTracker.Bounds(), FMinimum))
    SDL_SetWindowMinimumSize(FWindow, FMinimum.X, FMinimum.Y);
}

void TSdlWindow::SetMinimumSize(int Width, int Height) {
  if (FLost) return;
  FMinimum = TPoint{std::max(1, Width), std::max(1, Height)};
  if (FGeometryDeferred) {
    FMinimumDeferred = true;
    return;
  }
  ApplyMinimum();
}

void TSdlWindow::SetTitle(const std::string& Title) {
  if (!FLost) SDL_SetWindowTitle(FWindow, Title.c_str());
}

void TSdlWindow::SetIcon(const TSurface& Icon) {
  if (FLost || Icon.IsEmpty()) return;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TPixel*>(Icon.Data()), Icon.Width(), Icon.Height(), 32,
      Icon.Width() * int(sizeof(TPixel)), SDL_PIXELFORMAT_ARGB8888);
  if (!image) return;
  SDL_SetWindowIcon(FWindow, image);
  SDL_FreeSurface(image);
}

void TSdlWindow::Show(bool Visible) {
  if (Visible) {
    if (!IsMapped()) FShowPending = true;
    return;
  }
  FShowPending = FRaisePending = FFocusPending = false;
  if (!FLost && IsMapped()) SDL_HideWindow(FWindow);
}

TSurface& TSdlWindow::Pixels() {
  if (FPixels.Width() != FSize.X || FPixels.Height() != FSize.Y) Rehome();
  return FPixels;
}

void TSdlWindow::Rehome() {
  ApplyDeferredGeometry();
  const bool sameSize = FPixels.Width() == FSize.X && FPixels.Height() == FSize.Y;
  // What was painted survives a move to new memory of the same size. SDL frees its old
  // surface as it makes the new one, so pixels lying over it are copied out first.
  TSurface kept;
  if (sameSize) kept = FLentFromSdl ? FPixels.Clone() : std::move(FPixels);
  FPixels = TSurface();
  SDL_Surface* surface = FLost ? nullptr : SDL_GetWindowSurface(FWindow);
  FLentFromSdl = HoldsPixelsAsTheyAre(surface, FSize.X, FSize.Y);
  if (FLentFromSdl)
    FPixels = TSurface::Over(static_cast<TPixel*>(surface->pixels), FSize.X, FSize.Y);
  else
    FPixels = TSurface::Uninitialized(FSize.X, FSize.Y, TPixelMemory::Mapped);
  if (!kept.IsEmpty()) std::copy_n(kept.Data(), size_t(FSize.X) * size_t(FSize.Y), FPixels.Data());
}

void TSdlWindow::Present(const TRect& Changed) {
  FPainted = FPixels.Width() == FSize.X && FPixels.Height() == FSize.Y && !FPixels.IsEmpty();
  if (FLost) return;
  if (FShowPending) {
    if (FPainted) Map();
  } else if (IsMapped()) {
    Put(Changed);
  }
}

void TSdlWindow::Expose() {
  if (!FLost && FPainted && IsMapped()) Put(FPixels.BoundsRect());
}

bool TSdlWindow::MapIfPainted() {
  if (!FShowPending || FLost || !FPainted) return false;
  Map();
  return true;
}

void TSdlWindow::Put(const TRect& Changed) {
  if (UpdateScreen(Changed)) return;
  Rehome();
  UpdateScreen(FPixels.BoundsRect());
}

bool TSdlWindow::UpdateScreen(const TRect& Changed) {
  TRect part = Intersect(Changed, FPixels.BoundsRect());
  if (!FLentFromSdl) {
    SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
    if (!surface) return true;  // nothing SDL could show them in
    CopyInto(FPixels, part, surface);
    if (surface->w != FPixels.Width() || surface->h != FPixels.Height())
      part = Bounds(0, 0, surface->w, surface->h);
  }
  if (part.IsEmpty()) return true;
  SDL_Rect rect{part.Left, part.Top, part.Width(), part.Height()};
  return SDL_UpdateWindowSurfaceRects(FWindow, &rect, 1) == 0;
}

// The window is already at its place and its picture painted; the picture goes onto the
// screen right after the map, so no unpainted frame shows.
void TSdlWindow::Map() {
  FShowPending = false;
  ApplyDeferredGeometry();
  SDL_Window* focused = nullptr;
  if (FPopup) {
    // SDL's record of the focus lags behind the server's until SDL reads the events (a
    // window mapped just before took the focus, say); the popup hands it back to the
    // window that really has it.
    SyncNative(FWindow);
    SDL_PumpEvents();
    focused = SDL_GetKeyboardFocus();
  }
  SDL_ShowWindow(FWindow);
  if (FPopup) GiveFocusBack(focused);
  Put(FPixels.BoundsRect());
  if (FRaisePending && FFocusPending && !FPopup) {
    // SDL maps a window raised, and where it saw no window manager as it started, it gives
    // the window the focus too; the focus is asked for once more without waiting, for a
    // manager gone since. SDL hears of it with the server's next events.
    FRaisePending = FFocusPending = false;
    if (!FocusNativeWindow(FWindow)) SDL_SetWindowInputFocus(FWindow);
    return;
  }
  ApplyPendingRaise();
}

namespace {
// The focus events of a popup's map: its own, and those of the window that had the focus.
int SDLCALL DropFocusEvents(void* Windows, SDL_Event* Event) {
  if (Event->type != SDL_WINDOWEVENT) return 1;
  if (Event->window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
      Event->window.event != SDL_WINDOWEVENT_FOCUS_LOST)
    return 1;
  auto* ids = static_cast<const Uint32*>(Windows);
  return Event->window.windowID != ids[0] && Event->window.windowID != ids[1];
}
}  // namespace

// Where no window manager runs, SDL gives the keyboard focus to every window it maps. A menu
// must leave it with the window it belongs to: the focus goes straight back, and the library
// hears of neither change.
void TSdlWindow::GiveFocusBack(SDL_Window* Focused) {
  if (Focused && Focused != FWindow) {
    SDL_SetWindowInputFocus(Focused);
    SyncNative(Focused);
  }
  SDL_PumpEvents();
  Uint32 ids[2] = {SDL_GetWindowID(FWindow), Focused ? SDL_GetWindowID(Focused) : 0};
  SDL_FilterEvents(DropFocusEvents, ids);
}

void TSdlWindow::Raise(bool Focus) {
  if (FLost) return;
  if (!IsMapped()) {
    FRaisePending = true;
    FFocusPending = FFocusPending || Focus;
    return;
  }
  SDL_RaiseWindow(FWindow);
  if (Focus && !FPopup) TakeFocus();
}

// SDL learns of a focus change only when it reads the server's events; until then it names
// the window that had the focus before, and a popup mapped meanwhile would hand the focus
// back to that one. The server is waited for and SDL made to read, so that SDL's keyboard
// focus is this window as soon as the call returns.
void TSdlWindow::TakeFocus() {
  if (FLost || SDL_GetKeyboardFocus() == FWindow) return;
  SDL_SetWindowInputFocus(FWindow);
  SyncNative(FWindow);
  SDL_PumpEvents();
}

void TSdlWindow::ApplyPendingRaise() {
  if (!FRaisePending) return;
  bool focus = FFocusPending;
  FRaisePending = FFocusPending = false;
  Raise(focus);
}

void TSdlWindow::Minimize() {
  if (!FLost && IsMapped()) SDL_MinimizeWindow(FWindow);
}

bool TSdlWindow::NoteMinimized(bool Minimized) {
  if (Minimized == FMinimized) return false;
  FMinimized = Minimized;
  return true;
}

bool TSdlWindow::NoteMaximized(bool Maximized) {
  if (Maximized == FMaximized) return false;
  FMaximized = Maximized;
  return true;
}
