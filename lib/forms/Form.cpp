#include "forms/Form.h"

#include <algorithm>

#include "forms/Desktop.h"
#include "forms/FormReader.h"
#include "forms/Look.h"
#include "forms/PropertyValues.h"
#include "forms/Screen.h"

TESSERA_PLAIN_CLASS(TForm)

namespace {
// Outer sizes a window may take; beyond them a surface would be absurdly large.
constexpr int MaxWindowSide = 16384;
}  // namespace

void TForm::Create(TComponent* Owner) {
  CreateNew(Owner);
  TRect made = FBounds;
  SetLoading(true);
  ReadFormDefinitions(*this);
  SetLoading(false);
  // A definition sets the left, top, width and height one by one, and scales them after;
  // the native window moves once, to where they ended.
  if (FHandle && !(FBounds == made)) Platform().SetWindowBounds(FHandle, FBounds);
  Loaded();
}

TFormHost* FindFormHost(TComponent* Owner) {
  for (TComponent* c = Owner; c; c = c->Owner())
    if (auto* host = dynamic_cast<TFormHost*>(c)) return host;
  return nullptr;
}

void TForm::CreateNew(TComponent* Owner) {
  inherited::Create(Owner);
  TControl::SetVisible(false);
  FCanvas = new TCanvas;
  FBounds = Bounds(0, 0, 320, 240);
  Screen->AddForm(this);
  FHandle = Platform().CreateWindow(FBounds, Caption().Str());
  FHost = FindFormHost(Owner);
  if (FHost) {
    FHost->Desktop().Add(this);
    if (!FHost->Icon().IsEmpty()) Platform().SetWindowIcon(FHandle, FHost->Icon());
  }
  FInvalidClient = FInvalidFrame = true;
}

TForm::~TForm() {
  MarkDestroying();
  if (FHost) {
    FHost->CancelMessagesFor(this);
    FHost->Desktop().Remove(this);
  }
  if (Screen) Screen->RemoveForm(this);
  if (FHandle) Platform().DestroyWindow(FHandle);
  delete FCanvas;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::clamp(AWidth, 0, MaxWindowSide);
  AHeight = std::clamp(AHeight, 0, MaxWindowSide);
  TRect old = FBounds;
  FBounds = Bounds(ALeft, ATop, AWidth, AHeight);
  if (FBounds == old) return;
  if (FHandle && !Loading()) Platform().SetWindowBounds(FHandle, FBounds);
  if (old.Width() == AWidth && old.Height() == AHeight) return;
  // The surface follows at the next paint: a window sized several times before it is
  // painted (every new window is) allocates its picture once.
  Invalidate();
  if (!Loading() && !Destroying()) Resize();
}

void TForm::Resize() {
  if (OnResize) OnResize(this);
}

void TForm::SetName(const AnsiString& Value) {
  AnsiString old = Name();
  TWinControl::SetName(Value);
  if (Screen && !(old == Value)) Screen->FormRenamed(old, Value);
}

void TForm::SetCaption(const AnsiString& Value) {
  if (Caption() == Value) return;
  TControl::SetCaption(Value);
  if (FHandle) Platform().SetWindowTitle(FHandle, Value.Str());
  InvalidateFrame();
}

void TForm::SetVisible(bool Value) {
  if (Visible() == Value) return;
  TControl::SetVisible(Value);
  if (Value) Invalidate();
  if (FHandle) Platform().ShowWindow(FHandle, Value);
  if (FStripped && FHost) FHost->Desktop().Strips().Arrange();
  if (!Value && FHost && FHost->Desktop().ActiveForm() == this) FHost->Desktop().Activate(nullptr);
}

TRect TForm::ClientRect() const {
  TRect inner = Look::ClientRectInWindow(Width(), Height());
  return TRect{0, 0, std::max(0, inner.Width()), std::max(0, inner.Height())};
}

TPoint TForm::ClientOrigin() const {
  TRect client = Look::ClientRectInWindow(Width(), Height());
  return TPoint{Left() + client.Left, Top() + client.Top};
}

void TForm::Show() {
  SetVisible(true);
  if (FWindowState == wsMinimized) SetWindowState(wsNormal);
  if (FHost) {
    FHost->Desktop().BringToFront(this);
    FHost->Desktop().Activate(this);
  }
  if (!FActiveControl) SelectNext(true);
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (FHost && FHost->MainForm() == this) {
    FHost->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TForm::Release() {
  if (FHost) FHost->PostRelease(this);
}

void TForm::Invalidate() {
  if (!Destroying()) FInvalidClient = true;
}

void TForm::InvalidateFrame() {
  if (!Destroying()) FInvalidFrame = true;
}

// A control may be painted again on its own only when it hides everything beneath it and no
// sibling painted after it overlaps it; otherwise the whole client area is painted again.
void TForm::InvalidateControl(TChildKey, TControl* Control) {
  if (Destroying()) return;
  if (Control->Opaque() && Control->Parent() == this && !Overlapped(Control))
    FInvalidControls.insert(Control);
  else
    FInvalidClient = true;
}

bool TForm::Overlapped(const TControl* Control) const {
  bool above = false;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* sibling = Controls(i);
    if (above && sibling->Visible() &&
        !Intersect(sibling->BoundsRect(), Control->BoundsRect()).IsEmpty())
      return true;
    above = above || sibling == Control;
  }
  return false;
}

bool TForm::NeedsPaint() const {
  if (!Showing() || Destroying() || FPainting) return false;
  return FInvalidClient || FInvalidFrame || !FInvalidControls.empty();
}

void TForm::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  InvalidateFrame();
}

void TForm::SetFrameBoxState(int Hot, int Pressed) {
  if (FHotBox == Hot && FPressedBox == Pressed) return;
  FHotBox = Hot;
  FPressedBox = Pressed;
  InvalidateFrame();
}

void TForm::PaintWindow(TPaintKey) {
  // A paint that lets the loop run (a message box shown from it) is not entered again; what
  // is invalidated meanwhile stays invalid and is painted once it returns.
  if (FPainting) return;
  TSurface& pixels = Platform().WindowPixels(FHandle);
  if (pixels.Width() != FPaintedSize.X || pixels.Height() != FPaintedSize.Y) {
    // Pixels lent anew hold nothing yet.
    FPaintedSize = TPoint{pixels.Width(), pixels.Height()};
    FInvalidFrame = FInvalidClient = true;
  }
  bool frame = FInvalidFrame, client = FInvalidClient;
  std::set<TControl*> controls;
  controls.swap(FInvalidControls);
  // Valid again from here on, even when the program's paint throws.
  FInvalidFrame = FInvalidClient = false;
  struct TPaintScope {
    TForm& Form;
    TSurfaceIdentity Painted;
    TRect Changed;
    ~TPaintScope() {
      Form.FPainting = false;
      // Pixels lent anew while the loop ran (a size change) are painted whole next; showing
      // them now would show what they held before.
      if (Platform().WindowPixels(Form.FHandle).Identity() == Painted)
        Platform().Present(Form.FHandle, Changed);
    }
  } scope{*this, pixels.Identity(),
          frame || FStripped ? pixels.BoundsRect() : ChangedRect(client, controls)};
  FPainting = true;

  if (frame) {
    Look::TFrameState state;
    state.Icon = FHost ? &FHost->SmallIcon() : nullptr;
    state.Active = FActive;
    state.Maximized = FWindowState == wsMaximized;
    state.Dialog = IsDialog();
    state.Minimized = FStripped;
    state.HotBox = FHotBox;
    state.PressedBox = FPressedBox;
    Look::PaintFrame(pixels, Caption().Str(), state);
  }
  if (FStripped) {
    return;  // a strip is all frame
  } else if (client) {
    PaintClient(pixels);
  } else if (!controls.empty()) {
    PaintControls(pixels, &controls);
  }
}

// The part of the window a paint of the client area, or of just these controls, changes.
TRect TForm::ChangedRect(bool Client, const std::set<TControl*>& Controls) const {
  TRect client = Look::ClientRectInWindow(Width(), Height());
  if (Client) return client;
  TRect changed;
  for (const TControl* control : Controls)
    changed = UnionRect(changed, Bounds(client.Left + control->Left(), client.Top + control->Top(),
                                        control->Width(), control->Height()));
  return Intersect(changed, client);
}

void TForm::PaintClient(TSurface& Pixels) {
  TRect client = Look::ClientRectInWindow(Width(), Height());
  FCanvas->SetTarget(&Pixels, TPoint{client.Left, client.Top}, client);
  try {
    // The erase and the program's first fills are mostly covered by what it draws next; the
    // canvas writes each only where it stays visible, and all of it before the controls. A
    // client area that a control hides whole is not erased at all.
    TCanvasFills fills(*FCanvas);
    if (!ClientCoveredByControl()) FCanvas->FillClip(ColorToPixel(Color()));
    DoPaint();
  } catch (...) {
    PaintControls(Pixels, nullptr);
    throw;
  }
  PaintControls(Pixels, nullptr);
}

// A visible child that paints every pixel of its bounds with opaque pixels, and whose bounds
// hold the whole client area, hides whatever lies beneath it: the erase would be overwritten
// before anyone saw it. The program's OnPaint still runs as always.
bool TForm::ClientCoveredByControl() const {
  const TRect client = ClientRect();
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (control->Visible() && control->Opaque() && ContainsRect(control->BoundsRect(), client))
      return true;
  }
  return false;
}

void TForm::DoPaint() {
  if (OnPaint) OnPaint(this);
}

namespace {
// Paints Parent's visible children over Surface, each clipped to its bounds and Clip; with
// Only given, just those of the top level (and what lies inside them).
void PaintChildren(TWinControl& Parent, TSurface& Surface, TPoint Origin, const TRect& Clip,
                   const std::set<TControl*>* Only) {
  TCanvas canvas;
  for (int i = 0; i < Parent.ControlCount(); ++i) {
    TControl* control = Parent.Controls(i);
    if (!control->Visible() || (Only && !Only->count(control))) continue;
    TPoint at{Origin.X + control->Left(), Origin.Y + control->Top()};
    TRect clip = Intersect(Clip, Bounds(at.X, at.Y, control->Width(), control->Height()));
    if (clip.IsEmpty()) continue;
    canvas.SetTarget(&Surface, at, clip);
    canvas.Font()->Assign(*control->Font());
    control->Paint(canvas);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      PaintChildren(*windowed, Surface, at, clip, nullptr);
  }
}
}  // namespace

void TForm::PaintControls(TSurface& Pixels, const std::set<TControl*>* Only) {
  TRect client = Look::ClientRectInWindow(Width(), Height());
  PaintChildren(*this, Pixels, TPoint{client.Left, client.Top}, client, Only);
}

void TForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  TWinControl* old = FActiveControl;
  FActiveControl = Control;
  if (old) old->Invalidate();
  if (Control) Control->Invalidate();
}

void TForm::SelectNext(bool Forward) {
  std::vector<TWinControl*> list = TabList();
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), FActiveControl);
  size_t index;
  if (it == list.end())
    index = Forward ? 0 : list.size() - 1;
  else if (Forward)
    index = (it - list.begin() + 1) % list.size();
  else
    index = (it - list.begin() + list.size() - 1) % list.size();
  SetActiveControl(list[index]);
}

void TForm::ControlRemoved(TChildKey, TControl* Control) {
  if (FActiveControl == Control) FActiveControl = nullptr;
  FInvalidControls.erase(Control);
  if (FHost) FHost->Desktop().ControlDestroyed(Control);
}

namespace {
// Windowed controls show the focus and the default button only while their window is active.
void InvalidateWindowed(TWinControl& Parent) {
  for (int i = 0; i < Parent.ControlCount(); ++i)
    if (auto* windowed = dynamic_cast<TWinControl*>(Parent.Controls(i))) {
      windowed->Invalidate();
      InvalidateWindowed(*windowed);
    }
}
}  // namespace

void TForm::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  InvalidateFrame();
  InvalidateWindowed(*this);
  if (!Value && FHost) FHost->Desktop().WindowMenu().FormDeactivated(this);
}

void TForm::KeyDown(int Key, int Shift) {
  // A minimised window's strip has no controls to reach, only Alt+F4.
  if (FStripped && !(Key == VK_F4 && (Shift & ssAlt))) return;
  if (Key == VK_TAB && !(Shift & (ssAlt | ssCtrl))) {
    SelectNext(!(Shift & ssShift));
  } else if (Key == VK_F4 && (Shift & ssAlt)) {
    Close();
  } else if (FActiveControl && FActiveControl->Enabled()) {
    FActiveControl->KeyDown(Key, Shift);
  }
}

void TForm::KeyUp(int Key, int Shift) {
  if (FActiveControl && FActiveControl->Enabled()) FActiveControl->KeyUp(Key, Shift);
}

bool TForm::ReadProperty(const std::string& Name, const TDefinitionValue& Value) {
  if (Name == "PixelsPerInch")
    FPixelsPerInch = ReadInteger(Value);
  else if (Name == "TextHeight")
    FTextHeight = ReadInteger(Value);
  else if (Name == "OldCreateOrder")
    ReadBoolean(Value);
  else
    return inherited::ReadProperty(Name, Value);
  return true;
}

bool TForm::BindEvent(const std::string& Name, TObject* Instance, std::string_view Method) {
  if (Name == "OnPaint") return BindTo(OnPaint, Instance, Method);
  if (Name == "OnResize") return BindTo(OnResize, Instance, Method);
  if (Name == "OnClose") return BindTo(OnClose, Instance, Method);
  return inherited::BindEvent(Name, Instance, Method);
}
