/*
 * Turns mouse and key input into clicks and draws the button's state. The handlers set FMouseHeld
 * or FSpaceHeld to remember which input began a press, while SetPressed changes only the look that
 * Paint reads. On a release Click runs last, once the held flag and the pressed look are cleared,
 * so an event handler finds the button up.
 */
#include "forms/Button.h"

#include "forms/Form.h"
#include "forms/Look.h"
#include "forms/PropertyValues.h"
#include "graphics/FontEngine.h"
#include "platform/Platform.h"

TESSERA_PLAIN_CLASS(TButton)

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  Invalidate();
}

void TButton::SetPressed(bool Value) {
  if (FPressed == Value) return;
  FPressed = Value;
  Invalidate();
}

void TButton::Paint(TCanvas& Canvas) {
  if (!Canvas.Target()) return;
  // A window that is not active shows neither where its focus is nor its default button.
  TForm* form = ParentForm();
  bool active = form && form->Active();
  Look::TButtonState state;
  state.Pressed = FPressed;
  state.Focused = active && Focused();
  state.Enabled = Enabled();
  state.Default = active && FDefault;
  TPoint at = Canvas.Origin();
  TColor text = Enabled() ? Font()->Color() : clGrayText;
  Look::PaintButton(*Canvas.Target(), Canvas.ClipRect(), Bounds(at.X, at.Y, Width(), Height()),
                    Caption().Str(), Canvas.Font()->Face(), ColorToPixel(text), state);
}

void TButton::MouseDown(int Button, TPoint P) {
  if (Button != 1) return;
  if (CanFocus()) SetFocus();
  FMouseHeld = true;
  SetPressed(true);
}

void TButton::MouseMove(TPoint P) {
  // FMouseHeld stays set when the pointer leaves, so sliding back in shows the button pressed
  // again.
  if (FMouseHeld) SetPressed(Inside(P));
}

void TButton::MouseUp(int Button, TPoint P) {
  if (Button != 1 || !FMouseHeld) return;
  FMouseHeld = false;
  SetPressed(false);
  if (Inside(P) && Enabled()) Click();
}

void TButton::KeyDown(int Key, int Shift) {
  if (Key == VK_SPACE && !FMouseHeld) {
    FSpaceHeld = true;
    SetPressed(true);
  } else if (Key == VK_RETURN) {
    Click();
  }
}

void TButton::KeyUp(int Key, int Shift) {
  // A Space pressed while the mouse held the button was not recorded in FSpaceHeld, so its release
  // makes no click.
  if (Key != VK_SPACE || !FSpaceHeld) return;
  FSpaceHeld = false;
  SetPressed(false);
  Click();
}

bool TButton::ReadProperty(const std::string& Name, const TDefinitionValue& Value) {
  if (Name == "Default")
    SetDefault(ReadBoolean(Value));
  else
    return inherited::ReadProperty(Name, Value);
  return true;
}
