#pragma once
// A display that is only memory: windows are records holding the pixels they lend the
// library, input is a script. Same input, same pixels: every test of behaviour runs on it.
//
// When the library would wait and no event is queued, the next scripted action runs (it
// usually queues events); when none is left, NextEvent reports that nothing can come.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/Platform.h"

class THeadlessPlatform : public IPlatform {
 public:
  struct TWindow {
    TRect Bounds;
    std::string Title;
    bool Visible = false;
    bool Minimized = false;
    TSurface Pixels;  // lent to the library: what it painted last
    TSurface Icon;
    int PresentCount = 0;
    int RaiseCount = 0;  // raises asked for, whether or not they changed the order
    TRect LastPresented;  // the part the last present showed anew
    // The smallest size the user may give it, as the library last asked (0 by 0 until then).
    int MinimumWidth = 0;
    int MinimumHeight = 0;
    bool Popup = false;  // made by CreatePopupWindow
  };

  explicit THeadlessPlatform(TRect Screen = TRect{0, 0, 1024, 768}, int PixelsPerInch = 96);

  // Script. Events go to the library as they are: a Resized event below a window's minimum
  // size is a window system that ignores it.
  void QueueEvent(const TPlatformEvent& Event) { FEvents.push_back(Event); }
  void QueueAction(std::function<void()> Action) { FActions.push_back(std::move(Action)); }
  bool ScriptFinished() const { return FEvents.empty() && FActions.empty(); }

  // Inspection.
  const TWindow* Window(TNativeWindow Handle) const;
  // Native windows bottom first, visible or not.
  const std::vector<TNativeWindow>& ZOrder() const { return FZOrder; }
  // The desktop background with every visible window presented at least once over it, in
  // z-order.
  TSurface ComposeScreen() const;
  bool MouseCaptured() const { return FCapture != 0; }

  // As if a window manager ran: it would move, size and iconify the windows (no headless
  // window moves by itself, though).
  void SetWindowManager(bool Runs) { FWindowManager = Runs; }

  // IPlatform
  // Every event goes through NextEvent; nothing here calls the client back.
  void SetClient(IPlatformClient*) override {}
  TRect ScreenRect() override { return FScreen; }
  int PixelsPerInch() override { return FPixelsPerInch; }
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
  bool WindowSystemMovesWindows() override { return FWindowManager; }
  void CaptureMouse(TNativeWindow Window, bool On) override { FCapture = On ? Window : 0; }
  bool NextEvent(TPlatformEvent& Event, bool Block) override;

 private:
  TWindow* Find(TNativeWindow Handle);

  TRect FScreen;
  int FPixelsPerInch;
  std::map<TNativeWindow, TWindow> FWindows;
  std::vector<TNativeWindow> FZOrder;
  TNativeWindow FNextHandle = 1;
  TNativeWindow FCapture = 0;
  bool FWindowManager = false;
  std::deque<TPlatformEvent> FEvents;
  std::deque<std::function<void()>> FActions;
};
