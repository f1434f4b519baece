#pragma once
// Controls: anything with bounds inside a parent. TWinControl adds children, focus and tab
// order. Bounds are in the parent's client coordinates; a form's are its outer bounds on
// the screen.
#include <string>
#include <vector>

#include "forms/Events.h"
#include "graphics/Canvas.h"
#include "objects/Component.h"
#include "objects/Exception.h"
#include "objects/Rect.h"

struct TDefinitionValue;
class TWinControl;
class TForm;

// Binds Event to Instance's published method of that name, or throws "Invalid property value".
template <class... Args>
bool BindTo(std::function<void(Args...)>& Event, TObject* Instance, std::string_view Method);

class TControl : public TComponent {
  TESSERA_CLASS(TControl, TComponent)
  friend class TWinControl;

 public:
  explicit TControl(TComponent* Owner) : TControl() { Construct(Owner); }
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* Value);
  TForm* ParentForm() const;

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  TRect BoundsRect() const { return FBounds; }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  const AnsiString& Caption() const { return FCaption; }
  virtual void SetCaption(const AnsiString& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // The parent's font while ParentFont is on (the default), the control's own otherwise.
  TFont* Font() const;
  void SetParentFont(bool Value) { FParentFont = Value; }

  TNotifyEvent OnClick;

  // Screen position of the control's top-left corner, of its client area, and its bounds.
  TPoint ScreenOrigin() const;
  virtual TPoint ClientOrigin() const { return ScreenOrigin(); }
  TRect ScreenBounds() const;
  virtual void Invalidate();
  // Draws the control with the canvas origin at its top-left corner.
  virtual void Paint(TCanvas& Canvas) {}
  // Windowed controls paint all of their bounds; graphic ones leave the parent showing.
  virtual bool Opaque() const { return false; }

  // Input, in the control's own coordinates.
  virtual void MouseDown(int Button, TPoint P) {}
  virtual void MouseMove(TPoint P) {}
  virtual void MouseUp(int Button, TPoint P) {}
  virtual void KeyDown(int Key, int Shift) {}
  virtual void KeyUp(int Key, int Shift) {}
  virtual void Click();

  // Applies one property of a form definition; false when the control has no such property.
  virtual bool ReadProperty(const std::string& Name, const TDefinitionValue& Value);
  // Binds the event property Name to Instance's published method Method. False when the
  // control has no such event; throws "Invalid property value" when no method fits.
  virtual bool BindEvent(const std::string& Name, TObject* Instance, std::string_view Method);
  // Called once every definition of the form has been read.
  virtual void Loaded() {}

 protected:
  TControl() = default;
  void Create(TComponent* Owner) override;
  virtual void BoundsChanged(const TRect& Old) { Invalidate(); }

  TRect FBounds;

 private:
  TWinControl* FParent = nullptr;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  AnsiString FCaption;
  TColor FColor = clBtnFace;
  TFont* FFont = nullptr;
};

class TWinControl : public TControl {
  TESSERA_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* Owner) : TWinControl() { Construct(Owner); }
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(Index); }
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // The topmost visible child under P (client coordinates), or null.
  TControl* ControlAtPos(TPoint P) const;

  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool Focused() const;
  bool CanFocus() const;
  void SetFocus();
  // The children that take focus, in tab order.
  std::vector<TWinControl*> TabList() const;

  bool ReadProperty(const std::string& Name, const TDefinitionValue& Value) override;

 protected:
  TWinControl() = default;
  void Create(TComponent* Owner) override;

 private:
  std::vector<TControl*> FControls;
  int FTabOrder = -1;
  bool FTabStop = false;
};

template <class... Args>
bool BindTo(std::function<void(Args...)>& Event, TObject* Instance, std::string_view Method) {
  Event = BindMethod<Args...>(Instance, Method);
  if (!Event) throw EReadError(Messages::InvalidPropertyValue);
  return true;
}
