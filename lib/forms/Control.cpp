#include "forms/Control.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/PropertyValues.h"

TESSERA_PLAIN_CLASS(TControl)

void TControl::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FFont = new TFont;
}

TControl::~TControl() {
  MarkDestroying();
  // Takes the control out of its parent's list, so a child may be deleted directly without leaving
  // a dangling entry there.
  if (FParent) FParent->RemoveControl(this);
  delete FFont;
}

void TControl::SetParent(TWinControl* Value) {
  if (FParent == Value) return;
  if (FParent) FParent->RemoveControl(this);
  if (Value) Value->InsertControl(this);
}

TForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->FParent) control = control->FParent;
  // Null when the topmost control is not a form, as in a tree not yet attached to one.
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TRect old = FBounds;
  // Negative sizes become 0 before the comparison, so setting a width of -5 on a control already 0
  // wide changes nothing.
  FBounds = Bounds(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
  if (FBounds == old) return;
  // A control that paints all of its new bounds, and they cover the old ones, repaints alone;
  // otherwise what it uncovers or lets show through needs its parent repainted.
  if (FParent && FVisible && !(Opaque() && ContainsRect(FBounds, old))) FParent->Invalidate();
  BoundsChanged(old);
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (FParent) FParent->Invalidate();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  // A disabled window keeps its picture; only a child control's look changes.
  if (FParent) Invalidate();
}

void TControl::SetCaption(const AnsiString& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Invalidate();
}

TFont* TControl::Font() const {
  // Asks upward level by level, stopping at the first control that has ParentFont off or no
  // parent.
  if (FParentFont && FParent) return FParent->Font();
  return FFont;
}

TPoint TControl::ScreenOrigin() const {
  if (!FParent) return TPoint{Left(), Top()};
  TPoint origin = FParent->ClientOrigin();
  // With the parent's client area at (100, 50), a control at Left 8 and Top 10 lies at (108, 60).
  return TPoint{origin.X + Left(), origin.Y + Top()};
}

TRect TControl::ScreenBounds() const {
  TPoint origin = ScreenOrigin();
  return Bounds(origin.X, origin.Y, Width(), Height());
}

void TControl::Invalidate() {
  if (Destroying() || !FParent) return;
  if (TForm* form = ParentForm()) form->InvalidateControl({}, this);
}

bool TControl::BindEvent(const std::string& Name, TObject* Instance, std::string_view Method) {
  if (Name == "OnClick") return BindTo(OnClick, Instance, Method);
  return false;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Font properties go to the control's own FFont even while the parent's font is in use. The order
// of reading matters: ParentFont set to true after them turns following back on, but set before
// them it is overridden.
bool TControl::ReadProperty(const std::string& Name, const TDefinitionValue& Value) {
  if (Name == "Left")
    SetLeft(ReadInteger(Value));
  else if (Name == "Top")
    SetTop(ReadInteger(Value));
  else if (Name == "Width")
    SetWidth(ReadInteger(Value));
  else if (Name == "Height")
    SetHeight(ReadInteger(Value));
  else if (Name == "Caption")
    SetCaption(ReadString(Value));
  else if (Name == "Color")
    SetColor(ReadColor(Value));
  else if (Name == "Visible")
    SetVisible(ReadBoolean(Value));
  else if (Name == "Enabled")
    SetEnabled(ReadBoolean(Value));
  else if (Name == "ParentFont")
    SetParentFont(ReadBoolean(Value));
  else if (Name == "Font.Charset")
    FFont->SetCharset(ReadCharset(Value));
  else if (Name == "Font.Color")
    FFont->SetColor(ReadColor(Value));
  else if (Name == "Font.Height")
    FFont->SetHeight(ReadInteger(Value));
  else if (Name == "Font.Name")
    FFont->SetName(ReadString(Value));
  else if (Name == "Font.Style")
    FFont->SetStyle(ReadFontStyles(Value));
  else
    return false;
  // A font of its own stops a control following its parent's.
  if (Name.rfind("Font.", 0) == 0) FParentFont = false;
  return true;
}

// TWinControl

TESSERA_PLAIN_CLASS(TWinControl)

void TWinControl::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FTabStop = true;
}

// The loop ends because each child's destructor calls RemoveControl, which shortens FControls;
// without that the same pointer would be deleted again.
TWinControl::~TWinControl() {
  MarkDestroying();
  // Children go first, the last inserted first; the owner then destroys what remains.
  while (!FControls.empty()) delete FControls.back();
}

void TWinControl::InsertControl(TControl* Control) {
  FControls.push_back(Control);
  // Must come before Invalidate, which does nothing for a control without a parent.
  Control->FParent = this;
  Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control) {
  auto it = std::find(FControls.begin(), FControls.end(), Control);
  if (it == FControls.end()) return;
  if (TForm* form = ParentForm()) form->ControlRemoved({}, Control);
  FControls.erase(it);
  Control->FParent = nullptr;
  Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint P) const {
  // Later children lie on top, so the search runs from the end. Disabled children are found too.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(P)) return *it;
  return nullptr;
}

void TWinControl::SetTabOrder(int Value) { FTabOrder = Value; }

bool TWinControl::Focused() const {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

// One hidden or disabled ancestor, the form included, is enough to refuse focus.
bool TWinControl::CanFocus() const {
  for (const TControl* control = this; control; control = control->Parent())
    if (!control->Visible() || !control->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* control : FControls)
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      if (windowed->TabStop() && windowed->CanFocus()) list.push_back(windowed);
  // Stable: equal tab orders keep the order the children were inserted in.
  std::stable_sort(list.begin(), list.end(), [](TWinControl* A, TWinControl* B) {
    // As unsigned, the default order of -1 becomes the largest value and sorts last: -1, 2, 0
    // comes out as 0, 2, -1.
    return unsigned(A->TabOrder()) < unsigned(B->TabOrder());
  });
  return list;
}

bool TWinControl::ReadProperty(const std::string& Name, const TDefinitionValue& Value) {
  if (Name == "TabOrder")
    SetTabOrder(ReadInteger(Value));
  else if (Name == "TabStop")
    SetTabStop(ReadBoolean(Value));
  else
    return inherited::ReadProperty(Name, Value);
  return true;
}
