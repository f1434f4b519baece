/*
 * Builds the error box, measures its text and runs it as a modal window. Construction wraps the
 * text once into FLines, and both the window's size and each later paint work from those lines, so
 * they agree as long as the font stays the same. ShowModal disables the other enabled forms, pumps
 * the host's messages until a modal result is set, the box is hidden or input ends, and then puts
 * the desktop back. ShowErrorBox wraps all this in one call and frees the box afterwards.
 */
#include "forms/ErrorBox.h"

#include <algorithm>

#include "forms/Desktop.h"
#include "forms/Look.h"
#include "forms/Screen.h"
#include "graphics/FontEngine.h"

TESSERA_PLAIN_CLASS(TErrorBox)

namespace {

constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int TextGap = 12;
constexpr int MaxTextWidth = 480;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int IDOK = 1;

// Splits at line breaks, then wraps each line at spaces to fit MaxWidth.
std::vector<std::string> WrapText(std::string_view Text, const TFontFace& Face, int MaxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets a trailing line break yield one more, empty line: "a\n" gives "a" and "". Empty
  // text gives a single empty line, so the result is never empty.
  while (start <= Text.size()) {
    size_t end = Text.find('\n', start);
    std::string_view line = Text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string current;
    size_t word = 0;
    while (word <= line.size()) {
      size_t space = line.find(' ', word);
      std::string_view piece =
          line.substr(word, space == std::string_view::npos ? space : space - word);
      std::string candidate =
          current.empty() ? std::string(piece) : current + " " + std::string(piece);
      // A word wider than MaxWidth is not split: with current empty it is accepted whole, and the
      // box grows to fit it.
      if (!current.empty() && Face.TextWidth(candidate) > MaxWidth) {
        lines.push_back(current);
        current = std::string(piece);
      } else {
        current = candidate;
      }
      if (space == std::string_view::npos) break;
      word = space + 1;
    }
    lines.push_back(current);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

TErrorBox::TErrorBox(TComponent* Owner, const AnsiString& Text, const AnsiString& Title)
    : TErrorBox() {
  // Set before Construct, because Create ends in Layout, which measures this text.
  FText = Text;
  Construct(Owner);
  SetCaption(Title);
}

void TErrorBox::Create(TComponent* Owner) {
  CreateNew(Owner);
  SetBorderStyle(bsDialog);
  SetName(Screen->UniqueFormName("ErrorBox", this));
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  FOkButton = new TButton(this);
  FOkButton->SetParent(this);
  FOkButton->SetCaption("OK");
  FOkButton->SetDefault(true);
  FOkButton->OnClick = [this](TObject* Sender) { OkClick(Sender); };
  // Last, since it measures with the font set above and places the button.
  Layout();
}

void TErrorBox::Layout() {
  const TFontFace& face = Font()->Face();
  FLines = WrapText(FText.View(), face, MaxTextWidth);
  int textWidth = 0;
  for (const std::string& line : FLines) textWidth = std::max(textWidth, face.TextWidth(line));
  int textHeight = int(FLines.size()) * face.TextHeight();
  int clientWidth =
      std::max(Margin + IconSize + TextGap + textWidth + Margin, ButtonWidth + 2 * Margin);
  clientWidth = std::max(clientWidth, 180);
  int bodyHeight = std::max(IconSize, textHeight);
  int clientHeight = Margin + bodyHeight + Margin + ButtonHeight + Margin;
  TPoint frame = Look::FrameSize();
  int width = clientWidth + frame.X;
  int height = clientHeight + frame.Y;
  TRect screen = Screen->BoundsRect();
  SetBounds(screen.Left + (screen.Width() - width) / 2, screen.Top + (screen.Height() - height) / 2,
            width, height);
  FOkButton->SetBounds((clientWidth - ButtonWidth) / 2, clientHeight - Margin - ButtonHeight,
                       ButtonWidth, ButtonHeight);
}

void TErrorBox::DoPaint() {
  TCanvas& canvas = *Canvas();
  if (!canvas.Target()) return;
  TRect client = Look::ClientRectInWindow(Width(), Height());
  // The icon goes straight to the surface in window coordinates, hence the client offset; TextOut
  // below takes client coordinates, as the canvas adds the origin itself.
  Look::PaintStopIcon(*canvas.Target(), canvas.ClipRect(), client.Left + Margin,
                      client.Top + Margin);
  const TFontFace& face = Font()->Face();
  int lineHeight = face.TextHeight();
  int textHeight = int(FLines.size()) * lineHeight;
  // Text shorter than the icon is centred against it: two lines of 13 start at 12 + (32 - 26) / 2
  // = 15. Taller text starts at the margin.
  int y = Margin + std::max(0, (IconSize - textHeight) / 2);
  canvas.Font()->Assign(*Font());
  for (const std::string& line : FLines) {
    canvas.TextOut(Margin + IconSize + TextGap, y, AnsiString(line));
    y += lineHeight;
  }
}

void TErrorBox::KeyDown(int Key, int Shift) {
  // Taken before TForm can hand the key to the active control. Alt+F4 still reaches TForm, whose
  // Close hides the box and so ends the modal loop.
  if (Key == VK_ESCAPE || Key == VK_RETURN) {
    SetModalResult(mrOk);
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TErrorBox::OkClick(TObject* Sender) { SetModalResult(mrOk); }

int TErrorBox::ShowModal() {
  TFormHost* host = Host();
  if (!host) return IDOK;  // no desktop to show it on, no loop to wait in
  TDesktop& desktop = host->Desktop();
  // What the box changed is put back however its loop ends, an exception included: a window
  // left disabled could never be used again.
  struct TModalState {
    TErrorBox& Box;
    TDesktop& Desktop;
    TForm* Previous;
    std::vector<TForm*> Disabled;
    // Forms may be destroyed while the loop runs, and their destructor takes them off the desktop,
    // so a saved pointer is looked up here before it is used.
    bool Listed(TForm* Form) const {
      const auto& forms = Desktop.ZOrder();
      return std::find(forms.begin(), forms.end(), Form) != forms.end();
    }
    ~TModalState() {
      Desktop.PopModal(&Box);
      Box.Hide();
      for (TForm* form : Disabled)
        if (Listed(form)) form->SetEnabled(true);
      if (Previous && Listed(Previous) && Previous->Visible()) Desktop.Activate(Previous);
    }
  } state{*this, desktop, desktop.ActiveForm(), {}};
  // Forms already disabled are left out, so a nested box re-enables just what it disabled itself
  // and the outer box's forms stay disabled.
  for (TForm* form : desktop.ZOrder())
    if (form != this && form->Enabled()) state.Disabled.push_back(form);
  for (TForm* form : state.Disabled) form->SetEnabled(false);
  desktop.PushModal(this);
  Show();
  SetActiveControl(FOkButton);
  // Nested loop; it also ends when the box is hidden or no input can ever come.
  while (ModalResult() == mrNone && Visible() && !host->Terminated())
    if (!host->HandleMessage()) break;
  return IDOK;
}

int ShowErrorBox(TComponent* Owner, const AnsiString& Text, const AnsiString& Title) {
  auto* box = new TErrorBox(Owner, Text, Title);
  int result;
  try {
    result = box->ShowModal();
  } catch (...) {
    // ShowModal's state refers to the box, but it has been unwound by now, so the box can go.
    delete box;
    throw;
  }
  delete box;
  return result;
}
