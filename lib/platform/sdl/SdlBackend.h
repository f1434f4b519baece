#pragma once
// IPlatform on SDL2's video subsystem, software surfaces only. Windows and pixels are in
// SdlWindow.cpp, events and mouse capture in SdlEvents.cpp, presses and releases that go
// astray in SdlLostButtons.cpp, and what concerns the window manager (hit tests, moves it
// must drop, double clicks on its captions, a manager that comes or goes) in
// SdlWindowManager.cpp.
#include <SDL.h>

#include <deque>
#include <map>
#include <memory>

#include "platform/Platform.h"
#include "platform/sdl/CaptionClicks.h"
#include "platform/sdl/NativeDesktop.h"
#include "platform/sdl/SdlWindow.h"

class TSdlBackend final : public IPlatform {
 public:
  TSdlBackend();  // throws EPlatformError when the display cannot be opened
  ~TSdlBackend() override;

  void SetClient(IPlatformClient* Client) override { FClient = Client; }
  TRect ScreenRect() override;
  int PixelsPerInch() override;

  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override;
  TNativeWindow CreatePopupWindow(const TRect& Bounds) override;
  void DestroyWindow(TNativeWindow Window) override;
  void SetWindowBounds(TNativeWindow Window, const TRect& Bounds) override;
  void SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) override;
  void SetWindowTitle(TNativeWindow Window, const std::string& Title) override;
  void SetWindowIcon(TNativeWindow Window, const TSurface& Icon) override;
  void ShowWindow(TNativeWindow Window, bool Visible) override;
  void MinimizeWindow(TNativeWindow Window) override;
  void RaiseWindow(TNativeWindow Window) override;
  TSurface& WindowPixels(TNativeWindow Window) override;
  void Present(TNativeWindow Window, const TRect& Changed) override;

  bool WindowSystemMovesWindows() override { return HasWindowManager(); }
  void CaptureMouse(TNativeWindow Window, bool On) override;
  bool NextEvent(TPlatformEvent& Event, bool Block) override;

 private:
  static void ApplyHints();
  static bool StartVideo();
  bool HasWindowManager();
  static SDL_HitTestResult SDLCALL AnswerHitTest(SDL_Window* Window, const SDL_Point* Area,
                                                 void* Backend);
  static int SDLCALL FilterEvent(void* Backend, SDL_Event* Event);
  bool HandOverPress(SDL_Window* Native, TPoint At, SDL_HitTestResult Result);
  void NoteRawButton(const TNativePointer& Pointer);
  bool ReportCaptionDoubleClick(const TNativePointer& Pointer, TPlatformEvent& To);
  void WatchWindowManager(TSdlWindow& First);
  void ListenForWindowManager();
  void SetWindowManager(bool Runs);
  void InstallHitTest(TSdlWindow& Window);

  SDL_Window* WindowToAsk();
  TSdlWindow* Find(TNativeWindow Window) const;
  TSdlWindow* FindByNativeId(TNativeId Id) const;
  void MapPaintedWindows();
  bool Translate(const SDL_Event& From, TPlatformEvent& To);
  bool TranslateMouse(const SDL_Event& From, TPlatformEvent& To);
  bool TranslateKey(const SDL_Event& From, TPlatformEvent& To);
  bool TranslateWindowEvent(const SDL_WindowEvent& From, TPlatformEvent& To);
  bool TranslateRawEvent(const SDL_Event& From, TPlatformEvent& To);
  TRect NativeBounds(TSdlWindow* Window) const;
  TPoint GlobalPointer() const;
  TPoint OffsetPoint(TSdlWindow* Window, TPoint Local) const;
  bool MotionOnScreen(TSdlWindow* Window, TPoint Local, TPoint& Screen);
  bool CopiesRawPointer(TSdlWindow* Window, TPoint Local) const;
  TPoint ButtonOnScreen(TSdlWindow* Window, TPoint Local);
  bool TranslateRawPointer(const TNativePointer& Pointer, TPlatformEvent& To);
  void NoteStalePress(const TNativePointer& Pointer);
  bool ReportLostRelease(TSdlWindow* Window, TPoint Screen, TPlatformEvent& To);
  bool ReportStalePress(const TNativePointer& Pointer, TPlatformEvent& To);
  bool ReleasePending();
  void NoteButton(const TPlatformEvent& Reported);

  IPlatformClient* FClient = nullptr;
  TDesktopSettings FSettings;
  // The density is read when first asked for, from SDL's connection (NativeDesktop.h).
  bool FDensityKnown = false;
  // A window made to lend SDL's connection before the library had one; the next window the
  // library asks for is this one (WindowToAsk).
  std::unique_ptr<TSdlWindow> FSpare;
  // Whether a window manager runs is known from the watch on it, which starts with the
  // first window (or, asked before that, through a connection of the backend's own).
  bool FWindowManagerKnown = false;
  std::map<TNativeWindow, std::unique_ptr<TSdlWindow>> FWindows;
  TNativeWindow FCapture = 0;
  // The raw pointer event just before, if any, and its screen position (NativeDesktop.h):
  // it tells where the SDL mouse events that follow it really happened.
  TNativePointerKind FLastRaw = TNativePointerKind::NotPointer;
  TPoint FRawPointer;
  // The buttons reported pressed and not yet released, as NativeButtonsHeld numbers them.
  unsigned FHeldButtons = 0;
  // Raw presses (by serial) that SDL drops because it still believes their button held: it
  // missed the release. The backend reports them from the raw event instead.
  std::deque<unsigned long> FStalePresses;

  // The window manager's part. The watch starts with the first window, on SDL's connection.
  // SDL runs on the window system NativeDesktop.h speaks to (the only one it is asked for).
  bool FOnNative = false;
  bool FWatching = false;
  // The watch has looked; it listens from the first NextEvent after a window was mapped.
  bool FListenPending = false;
  bool FPictureShown = false;
  TWindowManagerWatch FWatch;
  // The raw left-button press SDL handles now, as the event filter saw it go by.
  TNativePointer FLastPress;
  // The window whose press the manager took to move or size it, until that press's release.
  TNativeWindow FHandedOver = 0;
  TCaptionClicks FCaptionClicks;
  // The next press there is the second of a double click on its caption.
  TNativeWindow FDoubleClick = 0;
};
