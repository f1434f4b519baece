#pragma once
// A push button. A click is a press and a release of the left button inside it (sliding
// out before the release cancels it), Space pressed and released while it has the focus,
// or Enter while it has the focus.
#include "forms/Control.h"

class TButton : public TWinControl {
  TESSERA_CLASS(TButton, TWinControl)
 public:
  explicit TButton(TComponent* Owner) : TButton() { Construct(Owner); }

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Pressed() const { return FPressed; }

  void Paint(TCanvas& Canvas) override;
  bool Opaque() const override { return true; }
  void MouseDown(int Button, TPoint P) override;
  void MouseMove(TPoint P) override;
  void MouseUp(int Button, TPoint P) override;
  void KeyDown(int Key, int Shift) override;
  void KeyUp(int Key, int Shift) override;
  bool ReadProperty(const std::string& Name, const TDefinitionValue& Value) override;

 protected:
  TButton() = default;

 private:
  void SetPressed(bool Value);
  bool Inside(TPoint P) const { return P.X >= 0 && P.Y >= 0 && P.X < Width() && P.Y < Height(); }

  bool FDefault = false;
  bool FPressed = false;
  bool FMouseHeld = false;
  bool FSpaceHeld = false;
};
