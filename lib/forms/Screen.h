#pragma once
// The screen object: the primary screen's size and pixels per inch, and every form.
#include <vector>

#include "forms/FormNames.h"
#include "objects/Component.h"
#include "objects/Rect.h"

class TForm;

class TScreen : public TComponent {
  TESSERA_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* Owner) : TScreen() { Construct(Owner); }

  int Width() const;
  int Height() const;  // the whole screen, not the work area
  int PixelsPerInch() const;
  TRect BoundsRect() const;

  // Every form, in the order they were created.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int Index) const { return FForms.at(Index); }
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);
  // Base if no form has that name, otherwise Base_1, Base_2, ...: the smallest that is free.
  AnsiString UniqueFormName(const AnsiString& Base, const TForm* Except) const;
  void FormRenamed(const AnsiString& OldName, const AnsiString& NewName);

 protected:
  TScreen() = default;

 private:
  std::vector<TForm*> FForms;
  TFormNames FNames;
};

extern TScreen* Screen;
