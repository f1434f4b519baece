#pragma once
// The library's message box: its own window with the stop icon, the text (CR/LF and LF
// split lines; long lines wrap at spaces), and one OK button, centred on the screen above
// every other window. It runs its own modal loop, the application's loop nested, with every
// other form disabled until OK, Enter, Space or Escape dismisses it.
#include "forms/Button.h"
#include "forms/Form.h"

class TErrorBox : public TForm {
  TESSERA_CLASS(TErrorBox, TForm)
 public:
  TErrorBox(TComponent* Owner, const AnsiString& Text, const AnsiString& Title);

  const AnsiString& Text() const { return FText; }
  TButton* OkButton() const { return FOkButton; }
  // Shows the box and returns once it is dismissed (or no input can come any more).
  int ShowModal();

  void KeyDown(int Key, int Shift) override;

 protected:
  TErrorBox() = default;
  void Create(TComponent* Owner) override;
  void DoPaint() override;

 private:
  void Layout();
  void OkClick(TObject* Sender);

  AnsiString FText;
  std::vector<std::string> FLines;
  TButton* FOkButton = nullptr;
};

// Shows Text in a modal error box titled Title, owned by Owner (the application, whose loop it
// runs); returns the id of the button pressed (1, OK).
int ShowErrorBox(TComponent* Owner, const AnsiString& Text, const AnsiString& Title);
