#include "forms/Desktop.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/Look.h"

namespace {

int BoxIndex(THitArea Area) {
  switch (Area) {
    case THitArea::MinimizeBox:
      return int(Look::TCaptionBox::Minimize);
    case THitArea::MaximizeBox:
      return int(Look::TCaptionBox::Maximize);
    case THitArea::CloseBox:
      return int(Look::TCaptionBox::Close);
    default:
      return -1;
  }
}

bool IsMouseEvent(TEventKind Kind) {
  return Kind == TEventKind::MouseDown || Kind == TEventKind::MouseUp ||
         Kind == TEventKind::MouseMove;
}

TPoint ToWindow(const TForm& Form, TPoint Screen) {
  return TPoint{Screen.X - Form.Left(), Screen.Y - Form.Top()};
}

// The deepest visible control under P (client coordinates of Parent), or null.
TControl* ControlUnder(TWinControl& Parent, TPoint P, TPoint& Local) {
  TControl* control = Parent.ControlAtPos(P);
  if (!control) return nullptr;
  TPoint inner{P.X - control->Left(), P.Y - control->Top()};
  if (auto* windowed = dynamic_cast<TWinControl*>(control))
    if (TControl* deeper = ControlUnder(*windowed, inner, Local)) return deeper;
  Local = inner;
  return control;
}

}  // namespace

int TDesktop::MinimumWidth() { return 112; }
int TDesktop::MinimumHeight() { return Look::CaptionHeight + 2 * Look::BorderWidth; }

void TDesktop::Add(TForm* Form) {
  FZOrder.push_back(Form);
  if (Form->Handle())
    Platform().SetWindowMinimumSize(Form->Handle(), MinimumWidth(), MinimumHeight());
}

void TDesktop::Remove(TForm* Form) {
  FWindowMenu.FormGone(Form);
  FStrips.Remove(Form);
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), Form), FZOrder.end());
  FModal.erase(std::remove(FModal.begin(), FModal.end(), Form), FModal.end());
  if (FPressForm == Form) {
    FPressForm = nullptr;
    FPressControl = nullptr;
    FPressArea = THitArea::Nowhere;
  }
  if (FActive == Form) {
    FActive = nullptr;
    if (!FShuttingDown) Activate(nullptr);
  }
}

void TDesktop::BringToFront(TForm* Form) {
  auto it = std::find(FZOrder.begin(), FZOrder.end(), Form);
  if (it == FZOrder.end()) return;
  const std::vector<TForm*> before = FZOrder;
  FZOrder.erase(it);
  FZOrder.push_back(Form);
  // Minimised strips lie beneath every other window: a strip covers no window's client area,
  // wherever the density puts the bottom row of strips.
  std::stable_partition(FZOrder.begin(), FZOrder.end(),
                        [](const TForm* F) { return F->MinimizedToStrip(); });
  // Modal windows stay above whatever came to the front, the newest on top: a box opened from
  // another box's loop is the one that takes the input.
  for (TForm* modal : FModal) {
    FZOrder.erase(std::find(FZOrder.begin(), FZOrder.end(), modal));
    FZOrder.push_back(modal);
  }
  RaiseNatively(before);
}

// Raises the native windows so that they stand in the z-order's order, with as few raises as
// can do it: those at the bottom that kept their order among themselves stay, the rest are
// raised bottom first, and the top one is raised in any case so that it has the focus. Each
// raise also moves the keyboard focus; raising windows already in place would hand it to each
// in turn, and each of those is an activation to answer, which would raise them all again.
void TDesktop::RaiseNatively(const std::vector<TForm*>& Before) {
  // The windows kept in their order are found in one walk along Before, so that raising one
  // window of thousands costs time in their number, not in its square. A window that is not
  // after the walk's place either stood before it (the order broke there) or is new since
  // Before (only new ones may follow it); there are few of those.
  size_t kept = 0;
  for (auto next = Before.begin(); kept < FZOrder.size(); ++kept) {
    const auto found = std::find(next, Before.end(), FZOrder[kept]);
    if (found != Before.end()) {
      next = found + 1;
      continue;
    }
    if (std::find(Before.begin(), next, FZOrder[kept]) != next) break;
    next = Before.end();
  }
  for (size_t i = std::min(kept, FZOrder.size() - 1); i < FZOrder.size(); ++i)
    if (FZOrder[i]->Handle()) Platform().RaiseWindow(FZOrder[i]->Handle());
}

void TDesktop::Activate(TForm* Form) {
  if (!Form) {
    // The topmost other visible window takes over, as on any desktop; it is raised so that
    // the window system gives it the keyboard focus too (without a window manager nothing
    // else would).
    for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it)
      if (*it != FActive && (*it)->Visible() && (*it)->WindowState() != wsMinimized &&
          !(*it)->Destroying()) {
        Form = *it;
        break;
      }
    if (Form) BringToFront(Form);
  }
  if (FActive == Form) return;
  if (FActive) FActive->SetActive(false);
  FActive = Form;
  if (Form) Form->SetActive(true);
}

TForm* TDesktop::FormAt(TPoint ScreenPoint) const {
  for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it)
    if ((*it)->Showing() && (*it)->BoundsRect().Contains(ScreenPoint)) return *it;
  return nullptr;
}

TForm* TDesktop::FormOf(TNativeWindow Window) const {
  for (TForm* form : FZOrder)
    if (form->Handle() == Window) return form;
  return nullptr;
}

TForm* TDesktop::NextFormToPaint() const {
  for (TForm* form : FZOrder)
    if (form->NeedsPaint()) return form;
  return nullptr;
}

// A modal window ends whatever press was going on: a drag that went on under the box would
// size a window the user can no longer reach, and paint it again and again.
void TDesktop::PushModal(TForm* Form) {
  EndCapture();
  FModal.push_back(Form);
  BringToFront(Form);
}

void TDesktop::PopModal(TForm* Form) {
  FModal.erase(std::remove(FModal.begin(), FModal.end(), Form), FModal.end());
}

void TDesktop::ControlDestroyed(TControl* Control) {
  if (FPressControl == Control) FPressControl = nullptr;
}

THitArea TDesktop::FrameArea(TForm* Form, TPoint ScreenPoint) const {
  THitArea area = Form->FrameHitTest(ToWindow(*Form, ScreenPoint));
  // A disabled window must not be dragged away from its modal box; a maximised one fills the
  // screen and is neither moved nor sized.
  if (!Form->Enabled() && area != THitArea::Nowhere) return THitArea::Client;
  if (Form->WindowState() == wsMaximized && area != THitArea::Caption && BoxIndex(area) < 0 &&
      area != THitArea::Icon && area != THitArea::Nowhere)
    return THitArea::Client;
  return area;
}

// What the window system should do with a press. A maximised window's caption is the
// library's alone: the window stays where it is, and a double-click on it restores it.
THitArea TDesktop::HitTest(TNativeWindow Window, TPoint ScreenPoint) {
  TForm* form = FormOf(Window);
  if (!form) return THitArea::Nowhere;
  THitArea area = FrameArea(form, ScreenPoint);
  if (area == THitArea::Caption && form->WindowState() == wsMaximized) return THitArea::Client;
  return area;
}

void TDesktop::HandleEvent(const TPlatformEvent& Event) {
  if (FWindowMenu.Intercept(Event)) return;
  // A press of the button already held means that its release went elsewhere (another
  // client took the pointer, or the window system lost it): that press is over, and the new
  // one goes to the window under the pointer, not to the one that held the mouse captured.
  bool releaseLost =
      Event.Kind == TEventKind::MouseDown && FPressForm && Event.Button == FPressButton;
  if (releaseLost) AbandonPress();
  TForm* form = Event.Window && !releaseLost ? FormOf(Event.Window) : nullptr;
  if (!form && IsMouseEvent(Event.Kind))
    form = FPressForm ? FPressForm : FormAt({Event.X, Event.Y});
  if (!form && !IsMouseEvent(Event.Kind)) form = FActive;
  switch (Event.Kind) {
    case TEventKind::MouseDown:
      if (form) MouseDown(form, Event);
      break;
    case TEventKind::MouseMove:
      MouseMove(Event);
      break;
    case TEventKind::MouseUp:
      MouseUp(Event);
      break;
    case TEventKind::KeyDown:
    case TEventKind::KeyUp:
      KeyEvent(Event);
      break;
    case TEventKind::CloseRequest:
      if (form && form->Enabled()) form->Close();
      break;
    case TEventKind::Moved:
      if (form) form->SetBounds(Event.X, Event.Y, form->Width(), form->Height());
      break;
    case TEventKind::Resized:
      if (form) form->SetBounds(form->Left(), form->Top(), Event.Width, Event.Height);
      break;
    case TEventKind::Activated:
      if (form && form->Enabled())
        Activate(form);
      else if (ModalForm())
        BringToFront(ModalForm()), Activate(ModalForm());
      break;
    case TEventKind::Deactivated:
      if (form && form == FActive) FActive->SetActive(false), FActive = nullptr;
      break;
    case TEventKind::Minimized:
      if (form) form->SetWindowState(wsMinimized);
      break;
    case TEventKind::Restored:
      if (form && form->WindowState() == wsMinimized) form->SetWindowState(form->RestoreState());
      break;
    // The manager's maximise is the window's own: the caption shows the restore box, and the
    // bounds before it are kept to come back to.
    case TEventKind::Maximized:
      if (form && form->WindowState() == wsNormal) form->SetWindowState(wsMaximized);
      break;
    case TEventKind::Unmaximized:
      if (form && form->WindowState() == wsMaximized) form->SetWindowState(wsNormal);
      break;
    default:
      break;
  }
}

void TDesktop::MouseDown(TForm* Form, const TPlatformEvent& Event) {
  if (FPressForm) return;  // a second button during a press changes nothing
  if (!Form->Enabled()) {
    if (TForm* modal = ModalForm()) BringToFront(modal), Activate(modal);
    return;
  }
  if (FActive != Form) BringToFront(Form), Activate(Form);
  TPoint at{Event.X, Event.Y};
  THitArea area = FrameArea(Form, at);
  if (area == THitArea::Icon) return FWindowMenu.IconPressed(Form, Event.Clicks);
  FPressForm = Form;
  FPressArea = area;
  FPressButton = Event.Button;
  FPressPoint = at;
  FPressBounds = Form->BoundsRect();
  if (Form->Handle()) Platform().CaptureMouse(Form->Handle(), true);

  if (area == THitArea::Client) {
    TPoint origin = Form->ClientOrigin();
    TPoint local;
    TControl* control = ControlUnder(*Form, TPoint{at.X - origin.X, at.Y - origin.Y}, local);
    if (control && control->Enabled()) {
      FPressControl = control;
      control->MouseDown(Event.Button, local);
    }
  } else if (BoxIndex(area) >= 0) {
    Form->SetFrameBoxState(BoxIndex(area), BoxIndex(area));
  } else if (area == THitArea::Caption && Event.Clicks == 2 && !Form->IsDialog()) {
    Form->SetWindowState(Form->WindowState() == wsNormal ? wsMaximized : Form->RestoreState());
    FPressArea = THitArea::Nowhere;
  }
}

void TDesktop::MouseMove(const TPlatformEvent& Event) {
  if (!FPressForm) return;
  TPoint at{Event.X, Event.Y};
  if (FPressControl) {
    TPoint origin = FPressControl->ScreenOrigin();
    FPressControl->MouseMove(TPoint{at.X - origin.X, at.Y - origin.Y});
  } else if (int box = BoxIndex(FPressArea); box >= 0) {
    bool over = FPressForm->FrameHitTest(ToWindow(*FPressForm, at)) == FPressArea;
    FPressForm->SetFrameBoxState(over ? box : -1, over ? box : -1);
  } else if (FPressArea != THitArea::Client && FPressArea != THitArea::Nowhere &&
             !Platform().WindowSystemMovesWindows() && FPressForm->WindowState() == wsNormal) {
    Drag(at);
  }
}

void TDesktop::Drag(TPoint At) {
  int dx = At.X - FPressPoint.X, dy = At.Y - FPressPoint.Y;
  TRect r = FPressBounds;
  auto has = [this](THitArea A, THitArea B, THitArea C) {
    return FPressArea == A || FPressArea == B || FPressArea == C;
  };
  if (FPressArea == THitArea::Caption) {
    OffsetRect(&r, dx, dy);
  } else {
    if (has(THitArea::Left, THitArea::TopLeft, THitArea::BottomLeft))
      r.Left = std::min(r.Left + dx, r.Right - MinimumWidth());
    if (has(THitArea::Right, THitArea::TopRight, THitArea::BottomRight))
      r.Right = std::max(r.Right + dx, r.Left + MinimumWidth());
    if (has(THitArea::Top, THitArea::TopLeft, THitArea::TopRight))
      r.Top = std::min(r.Top + dy, r.Bottom - MinimumHeight());
    if (has(THitArea::Bottom, THitArea::BottomLeft, THitArea::BottomRight))
      r.Bottom = std::max(r.Bottom + dy, r.Top + MinimumHeight());
  }
  FPressForm->SetBoundsRect(r);
}

void TDesktop::MouseUp(const TPlatformEvent& Event) {
  if (!FPressForm) return;
  TForm* form = FPressForm;
  TControl* control = FPressControl;
  THitArea area = FPressArea;
  EndCapture();
  TPoint at{Event.X, Event.Y};
  if (control) {
    TPoint origin = control->ScreenOrigin();
    control->MouseUp(Event.Button, TPoint{at.X - origin.X, at.Y - origin.Y});
  } else if (BoxIndex(area) >= 0) {
    form->SetFrameBoxState(-1, -1);
    if (form->FrameHitTest(ToWindow(*form, at)) != area) return;
    if (area == THitArea::CloseBox)
      form->Close();
    else if (area == THitArea::MaximizeBox)
      form->SetWindowState(form->WindowState() == wsNormal ? wsMaximized : form->RestoreState());
    else if (area == THitArea::MinimizeBox)
      form->SetWindowState(wsMinimized);
  }
}

// Whatever the lost press held lets go without acting: a button pops up without a click (the
// point given is outside it), a caption box without its command.
void TDesktop::AbandonPress() {
  TForm* form = FPressForm;
  TControl* control = FPressControl;
  int box = BoxIndex(FPressArea);
  int button = FPressButton;
  EndCapture();
  if (control)
    control->MouseUp(button, TPoint{-1, -1});
  else if (box >= 0)
    form->SetFrameBoxState(-1, -1);
}

void TDesktop::EndCapture() {
  if (FPressForm && FPressForm->Handle()) Platform().CaptureMouse(FPressForm->Handle(), false);
  FPressForm = nullptr;
  FPressControl = nullptr;
  FPressArea = THitArea::Nowhere;
  FPressButton = 0;
}

void TDesktop::KeyEvent(const TPlatformEvent& Event) {
  TForm* form = Event.Window ? FormOf(Event.Window) : FActive;
  if (!form || !form->Enabled()) return;
  if (Event.Kind == TEventKind::KeyDown)
    form->KeyDown(Event.Key, Event.Shift);
  else
    form->KeyUp(Event.Key, Event.Shift);
}
