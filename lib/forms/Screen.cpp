#include "forms/Screen.h"

#include <algorithm>

#include "forms/Form.h"
#include "objects/Format.h"
#include "platform/Platform.h"

TESSERA_PLAIN_CLASS(TScreen)

TScreen* Screen = nullptr;

TRect TScreen::BoundsRect() const { return Platform().ScreenRect(); }
int TScreen::Width() const { return BoundsRect().Width(); }
int TScreen::Height() const { return BoundsRect().Height(); }
int TScreen::PixelsPerInch() const { return Platform().PixelsPerInch(); }

void TScreen::AddForm(TForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

AnsiString TScreen::UniqueFormName(const AnsiString& Base, const TForm* Except) const {
  auto taken = [&](const AnsiString& Name) {
    return std::any_of(FForms.begin(), FForms.end(), [&](const TForm* Form) {
      return Form != Except && SameText(Form->Name().View(), Name.View());
    });
  };
  if (Base.IsEmpty() || !taken(Base)) return Base;
  for (int number = 1;; ++number) {
    AnsiString candidate(Format("%s_%d", Base.c_str(), number));
    if (!taken(candidate)) return candidate;
  }
}
