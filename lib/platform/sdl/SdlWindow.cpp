#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include "objects/Exception.h"
#include "platform/sdl/X11Native.h"

namespace {

// Copies the overlap of Picture into Target as it is; the rest of Target becomes black
// rather than whatever its buffer held (after a size change the two may differ).
void CopyPicture(const TSurface& Picture, SDL_Surface* Target) {
  int Width = std::min(Picture.Width(), Target->w);
  int Height = std::min(Picture.Height(), Target->h);
  Uint32 Format = Target->format->format;
  if (Width > 0 && Height > 0) {
    if (SDL_MUSTLOCK(Target)) SDL_LockSurface(Target);
    if (Format == SDL_PIXELFORMAT_ARGB8888 || Format == SDL_PIXELFORMAT_RGB888) {
      auto* Row = static_cast<Uint8*>(Target->pixels);
      for (int Y = 0; Y < Height; ++Y, Row += Target->pitch)
        std::memcpy(Row, Picture.Row(Y), size_t(Width) * sizeof(TPixel));
    } else {
      SDL_ConvertPixels(Width, Height, SDL_PIXELFORMAT_ARGB8888, Picture.Data(),
                        Picture.Width() * int(sizeof(TPixel)), Format, Target->pixels,
                        Target->pitch);
    }
    if (SDL_MUSTLOCK(Target)) SDL_UnlockSurface(Target);
  }
  Uint32 Black = SDL_MapRGB(Target->format, 0, 0, 0);
  if (Width < Target->w) {
    SDL_Rect Right{Width, 0, Target->w - Width, Target->h};
    SDL_FillRect(Target, &Right, Black);
  }
  if (Height < Target->h) {
    SDL_Rect Below{0, Height, std::min(Width, Target->w), Target->h - Height};
    SDL_FillRect(Target, &Below, Black);
  }
}

}  // namespace

TSdlWindow::TSdlWindow(const TRect& Bounds, const std::string& Title, bool Popup)
    : FTracker(Bounds), FPopup(Popup) {
  // On X11 a popup menu is an override-redirect window: no manager frames or moves it.
  Uint32 Flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN |
                 (Popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : SDL_WINDOW_RESIZABLE);
  FWindow = SDL_CreateWindow(Title.c_str(), Bounds.Left, Bounds.Top, std::max(1, Bounds.Width()),
                             std::max(1, Bounds.Height()), Flags);
  if (!FWindow)
    throw EPlatformError(std::string("tessera: cannot create a window (") + SDL_GetError() + ")");
  FHandle = SDL_GetWindowID(FWindow);
  FXWindow = X11WindowOf(FWindow);
  ForgiveX11ErrorsAbout(FWindow);
  RequestNoX11Frame(FWindow);
}

TSdlWindow::~TSdlWindow() { SDL_DestroyWindow(FWindow); }

bool TSdlWindow::IsMapped() const { return SDL_GetWindowFlags(FWindow) & SDL_WINDOW_SHOWN; }

void TSdlWindow::SetBounds(const TRect& Bounds) {
  FTracker.Request(Bounds);
  if (FLost) return;
  int X = 0, Y = 0, Width = 0, Height = 0;
  SDL_GetWindowPosition(FWindow, &X, &Y);
  SDL_GetWindowSize(FWindow, &Width, &Height);
  if (X != Bounds.Left || Y != Bounds.Top) SDL_SetWindowPosition(FWindow, Bounds.Left, Bounds.Top);
  int NewWidth = std::max(1, Bounds.Width()), NewHeight = std::max(1, Bounds.Height());
  if (Width == NewWidth && Height == NewHeight) return;
  // SDL would make a size below the minimum up to it; the library's own size is shown as it
  // is, so the minimum comes down to it.
  int MinimumWidth = 0, MinimumHeight = 0;
  SDL_GetWindowMinimumSize(FWindow, &MinimumWidth, &MinimumHeight);
  if (NewWidth < MinimumWidth || NewHeight < MinimumHeight)
    SDL_SetWindowMinimumSize(FWindow, std::min(NewWidth, MinimumWidth),
                             std::min(NewHeight, MinimumHeight));
  SDL_SetWindowSize(FWindow, NewWidth, NewHeight);
}

void TSdlWindow::SetMinimumSize(int Width, int Height) {
  if (!FLost) SDL_SetWindowMinimumSize(FWindow, std::max(1, Width), std::max(1, Height));
}

void TSdlWindow::SetTitle(const std::string& Title) {
  if (!FLost) SDL_SetWindowTitle(FWindow, Title.c_str());
}

void TSdlWindow::SetIcon(const TSurface& Icon) {
  if (FLost || Icon.IsEmpty()) return;
  SDL_Surface* Image = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TPixel*>(Icon.Data()), Icon.Width(), Icon.Height(), 32,
      Icon.Width() * int(sizeof(TPixel)), SDL_PIXELFORMAT_ARGB8888);
  if (!Image) return;
  SDL_SetWindowIcon(FWindow, Image);
  SDL_FreeSurface(Image);
}

void TSdlWindow::Show(bool Visible) {
  if (Visible) {
    if (!IsMapped()) FShowPending = true;
    return;
  }
  FShowPending = FRaisePending = FFocusPending = false;
  if (!FLost && IsMapped()) SDL_HideWindow(FWindow);
}

void TSdlWindow::Present(const TSurface& Pixels) {
  FPicture = Pixels.Clone();
  if (FLost) return;
  if (FShowPending) {
    Map();
  } else if (IsMapped() && FillWindowSurface()) {
    SDL_UpdateWindowSurface(FWindow);
  }
}

void TSdlWindow::Expose() {
  if (FLost || FPicture.IsEmpty() || !IsMapped()) return;
  if (FillWindowSurface()) SDL_UpdateWindowSurface(FWindow);
}

bool TSdlWindow::MapIfPainted() {
  if (!FShowPending || FLost) return false;
  const TRect& Bounds = FTracker.Bounds();
  if (FPicture.IsEmpty() || FPicture.Width() != Bounds.Width() ||
      FPicture.Height() != Bounds.Height())
    return false;
  Map();
  return true;
}

// The window is already at its place. Its buffer is made before the map (that is the slow
// part) and the picture goes onto the screen right after it, so no unpainted frame shows.
void TSdlWindow::Map() {
  FShowPending = false;
  SDL_GetWindowSurface(FWindow);
  SDL_Window* Focused = FPopup ? SDL_GetKeyboardFocus() : nullptr;
  SDL_ShowWindow(FWindow);
  if (FPopup) GiveFocusBack(Focused);
  if (FillWindowSurface()) SDL_UpdateWindowSurface(FWindow);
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
    SyncX11(Focused);
  }
  SDL_PumpEvents();
  Uint32 ids[2] = {SDL_GetWindowID(FWindow), Focused ? SDL_GetWindowID(Focused) : 0};
  SDL_FilterEvents(DropFocusEvents, ids);
}

SDL_Surface* TSdlWindow::FillWindowSurface() {
  SDL_Surface* Target = SDL_GetWindowSurface(FWindow);
  if (Target) CopyPicture(FPicture, Target);
  return Target;
}

void TSdlWindow::Raise(bool Focus) {
  if (FLost) return;
  if (!IsMapped()) {
    FRaisePending = true;
    FFocusPending = FFocusPending || Focus;
    return;
  }
  SDL_RaiseWindow(FWindow);
  if (Focus && !FPopup) SDL_SetWindowInputFocus(FWindow);
}

void TSdlWindow::ApplyPendingRaise() {
  if (!FRaisePending) return;
  bool Focus = FFocusPending;
  FRaisePending = FFocusPending = false;
  Raise(Focus);
}

void TSdlWindow::Minimize() {
  if (!FLost && IsMapped()) SDL_MinimizeWindow(FWindow);
}

bool TSdlWindow::NoteMinimized(bool Minimized) {
  if (Minimized == FMinimized) return false;
  FMinimized = Minimized;
  return true;
}
