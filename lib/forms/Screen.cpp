#include "forms/Screen.h"

#include <algorithm>

#include "forms/Form.h"
#include "platform/Platform.h"

TESSERA_PLAIN_CLASS(TScreen)

TScreen* Screen = nullptr;

TRect TScreen::BoundsRect() const { return Platform().ScreenRect(); }
int TScreen::Width() const { return BoundsRect().Width(); }
int TScreen::Height() const { return BoundsRect().Height(); }
int TScreen::PixelsPerInch() const { return Platform().PixelsPerInch(); }

void TScreen::AddForm(TForm* Form) {
  FForms.push_back(Form);
  FNames.Add(Form->Name().View());
}

void TScreen::RemoveForm(TForm* Form) {
  // Forms usually go newest first, so look from the back.
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
    if (*it == Form) {
      FForms.erase(std::next(it).base());
      FNames.Remove(Form->Name().View());
      return;
    }
}

void TScreen::FormRenamed(const AnsiString& OldName, const AnsiString& NewName) {
  FNames.Remove(OldName.View());
  FNames.Add(NewName.View());
}

AnsiString TScreen::UniqueFormName(const AnsiString& Base, const TForm* Except) const {
  // A form keeps its own name when it is asked for that name again.
  if (Except && SameText(Except->Name().View(), Base.View())) return Base;
  return AnsiString(FNames.Unique(Base.View()));
}
