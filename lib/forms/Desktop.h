#pragma once
// The library's own window manager: z-order and activation of forms, routing of input to
// the form and control under the pointer or with the focus, the frame's caption boxes, and
// moving and sizing by the frame where the window system does not do it. Modal windows
// leave every other form disabled; disabled forms ignore input but keep their picture.
#include <vector>

#include "forms/Look.h"
#include "forms/MinimizedStrips.h"
#include "forms/WindowMenu.h"
#include "platform/Platform.h"

class TForm;
class TControl;

class TDesktop : public IPlatformClient {
 public:
  // The smallest outer size of any window, on every backend and window manager: room for
  // the caption and the borders.
  static int MinimumWidth();
  static int MinimumHeight();

  TDesktop() : FWindowMenu(*this) {}

  // Z-order, bottom first.
  const std::vector<TForm*>& ZOrder() const { return FZOrder; }
  // A new form with its native window, which gets the minimum size.
  void Add(TForm* Form);
  void Remove(TForm* Form);
  void BringToFront(TForm* Form);
  void Activate(TForm* Form);
  TForm* ActiveForm() const { return FActive; }
  TForm* FormAt(TPoint ScreenPoint) const;
  TForm* FormOf(TNativeWindow Window) const;
  // The lowest visible form that needs painting.
  TForm* NextFormToPaint() const;

  // A modal window stays above every other; the stack's top is the one that takes input.
  void PushModal(TForm* Form);
  void PopModal(TForm* Form);
  TForm* ModalForm() const { return FModal.empty() ? nullptr : FModal.back(); }

  void HandleEvent(const TPlatformEvent& Event);
  THitArea HitTest(TNativeWindow Window, TPoint ScreenPoint) override;
  void ControlDestroyed(TControl* Control);
  // From here on windows only go away: none is activated or raised in their place.
  void BeginShutdown() { FShuttingDown = true; }

  // A press is going on (on a control, a caption box or the frame) until its release.
  bool Pressing() const { return FPressForm != nullptr; }
  TWindowMenu& WindowMenu() { return FWindowMenu; }
  TMinimizedStrips& Strips() { return FStrips; }

 private:
  void RaiseNatively(const std::vector<TForm*>& Before);
  void MouseDown(TForm* Form, const TPlatformEvent& Event);
  void MouseMove(const TPlatformEvent& Event);
  void MouseUp(const TPlatformEvent& Event);
  void KeyEvent(const TPlatformEvent& Event);
  THitArea FrameArea(TForm* Form, TPoint ScreenPoint) const;
  void Drag(TPoint At);
  void AbandonPress();
  void EndCapture();

  std::vector<TForm*> FZOrder;
  std::vector<TForm*> FModal;
  TForm* FActive = nullptr;
  bool FShuttingDown = false;
  // The press in progress: on a control, on a caption box, or a frame drag.
  TForm* FPressForm = nullptr;
  TControl* FPressControl = nullptr;
  THitArea FPressArea = THitArea::Nowhere;
  int FPressButton = 0;
  TPoint FPressPoint;
  TRect FPressBounds;
  TWindowMenu FWindowMenu;
  TMinimizedStrips FStrips;
};
