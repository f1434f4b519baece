#pragma once
// IPlatform on SDL2's video subsystem, software surfaces only. Windows and pixels are in
// SdlWindow.cpp, events, hit tests and mouse capture in SdlEvents.cpp.
#include <SDL.h>

#include <map>
#include <memory>

#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/X11Native.h"
#include "platform/sdl/X11Settings.h"

class TSdlBackend final : public IPlatform {
 public:
  TSdlBackend();  // throws EPlatformError when the display cannot be opened
  ~TSdlBackend() override;

  void SetClient(IPlatformClient* Client) override { FClient = Client; }
  TRect ScreenRect() override;
  int PixelsPerInch() override { return FSettings.PixelsPerInch; }

  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override;
  TNativeWindow CreatePopupWindow(const TRect& Bounds) override;
  void DestroyWindow(TNativeWindow Window) override;
  void SetWindowBounds(TNativeWindow Window, const TRect& Bounds) override;
  void SetWindowTitle(TNativeWindow Window, const std::string& Title) override;
  void SetWindowIcon(TNativeWindow Window, const TSurface& Icon) override;
  void ShowWindow(TNativeWindow Window, bool Visible) override;
  void MinimizeWindow(TNativeWindow Window) override;
  void RaiseWindow(TNativeWindow Window) override;
  void Present(TNativeWindow Window, const TSurface& Pixels) override;

  bool WindowSystemMovesWindows() override { return FSettings.HasWindowManager; }
  void CaptureMouse(TNativeWindow Window, bool On) override;
  bool NextEvent(TPlatformEvent& Event, bool Block) override;

 private:
  static void ApplyHints();
  static SDL_HitTestResult SDLCALL AnswerHitTest(SDL_Window* Window, const SDL_Point* Area,
                                                 void* Backend);
  static int SDLCALL FilterEvent(void* Backend, SDL_Event* Event);

  TSdlWindow* Find(TNativeWindow Window) const;
  TSdlWindow* FindByXWindow(unsigned long XWindow) const;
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
  bool TranslateRawPointer(const TX11Pointer& Pointer, TPlatformEvent& To);
  void FocusForCapture(TSdlWindow* Window);

  IPlatformClient* FClient = nullptr;
  TX11Settings FSettings;
  std::map<TNativeWindow, std::unique_ptr<TSdlWindow>> FWindows;
  TNativeWindow FCapture = 0;
  // The raw X pointer event just before, if any, and its screen position (X11Native.h):
  // it tells where the SDL mouse events that follow it really happened.
  TX11PointerKind FLastRaw = TX11PointerKind::NotPointer;
  TPoint FRawPointer;
};
