// error-probe: a program of the library's own whose one button raises an exception, so that
// program_error_test.sh can bring up the error box through a real click.
//
// On the desktop (no arguments) it runs on the SDL backend and writes one JSON line on
// stdout for every click of its button and every message box shown. With --headless OUT.png
// the same form runs on the headless backend: one click on the button, and while the box is
// up the whole screen goes to OUT.png and every window is described as JSON on stdout, in
// the shape tessera-snapshot uses (bottom first, with bounds and controls).
#include <cstdio>
#include <cstring>
#include <string>

#include "WindowJson.h"
#include "forms/ErrorBox.h"
#include "forms/Forms.h"
#include "forms/Resources.h"
#include "imaging/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Placed at the centre of a 1024 by 768 screen, larger than the box, so that the box covers
// part of it; the button lies outside the part the box covers.
const char* const ProbeDefinition = R"(object frmProbe: TfrmProbe
  Left = 312
  Top = 234
  Width = 400
  Height = 300
  Caption = "Probe"
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = "MS Sans Serif"
  PixelsPerInch = 96
  TextHeight = 13
  object btnFail: TButton
    Left = 8
    Top = 8
    Width = 100
    Height = 25
    Caption = "Fail"
    TabOrder = 0
    OnClick = btnFailClick
  end
end
)";

// Only the desktop run reports clicks: the headless run's stdout is one JSON object.
bool ReportClicks = false;

}  // namespace

class TfrmProbe : public TForm {
  TESSERA_CLASS(TfrmProbe, TForm)
 public:
  TButton* btnFail = nullptr;

  void btnFailClick(TObject* Sender) {
    if (ReportClicks) std::printf("{\"event\": \"click\"}\n");
    throw Exception("Probe failure");
  }

  explicit TfrmProbe(TComponent* Owner) : TfrmProbe() { Construct(Owner); }

 protected:
  TfrmProbe() = default;
};

const TClass& TfrmProbe::StaticClass() {
  static const TClass info = TClassBuilder<TfrmProbe>("TfrmProbe")
                                 .Field("btnFail", &TfrmProbe::btnFail)
                                 .Method("btnFailClick", &TfrmProbe::btnFailClick);
  return info;
}

TfrmProbe* frmProbe = nullptr;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(frmProbe);
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  }
  return 0;
}

namespace {

std::string DescribeWindow(const TForm& Form) {
  const auto* box = dynamic_cast<const TErrorBox*>(&Form);
  return WindowJson(Form, box ? ", \"text\": " + Quoted(box->Text().View()) : "");
}

bool Capture(THeadlessPlatform& Backend, const char* Output) {
  try {
    WritePng(Backend.ComposeScreen(), Output);
  } catch (const Exception& E) {
    std::fprintf(stderr, "error-probe: %s\n", E.Message().c_str());
    return false;
  }
  std::string windows;
  for (const TForm* form : Application->Desktop().ZOrder())
    if (form->Visible())
      windows += (windows.empty() ? "\n    " : ",\n    ") + DescribeWindow(*form);
  std::printf("{\n  \"windows\": [%s\n  ]\n}\n", windows.c_str());
  return true;
}

void ClickCentre(THeadlessPlatform& Backend, const TControl& Control) {
  TRect r = Control.ScreenBounds();
  TPlatformEvent event;
  event.X = r.Left + r.Width() / 2;
  event.Y = r.Top + r.Height() / 2;
  event.Button = 1;
  event.Kind = TEventKind::MouseDown;
  Backend.QueueEvent(event);
  event.Kind = TEventKind::MouseUp;
  Backend.QueueEvent(event);
}

// The capture runs once everything is painted with the box up, inside the box's own loop;
// with no input left after it, both loops end.
int RunHeadless(const char* Output) {
  auto backend = std::make_unique<THeadlessPlatform>(TRect{0, 0, 1024, 768}, 96);
  THeadlessPlatform& headless = *backend;
  bool written = false;
  headless.QueueAction([&headless] {
    if (frmProbe && frmProbe->btnFail) ClickCentre(headless, *frmProbe->btnFail);
  });
  headless.QueueAction([&] { written = Capture(headless, Output); });
  TProgramSession session(std::move(backend));
  WinMain(nullptr, nullptr, nullptr, 0);
  return written ? 0 : 1;
}

int RunOnDesktop() {
  std::unique_ptr<IPlatform> backend;
  try {
    backend = CreateSdlPlatform();
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
  TProgramSession session(std::move(backend));
  ReportClicks = true;
  Application->OnMessageBoxShown = [](const AnsiString& Title, const AnsiString& Text) {
    std::printf("{\"event\": \"box\", \"title\": %s, \"text\": %s}\n", Quoted(Title.View()).c_str(),
                Quoted(Text.View()).c_str());
  };
  return WinMain(nullptr, nullptr, nullptr, 0);
}

}  // namespace

int main(int ArgCount, char** Args) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  TScopedResource definition("TFRMPROBE", ProbeDefinition);
  if (ArgCount == 3 && std::strcmp(Args[1], "--headless") == 0) return RunHeadless(Args[2]);
  if (ArgCount != 1) {
    std::fprintf(stderr, "usage: error-probe [--headless OUT.png]\n");
    return 2;
  }
  return RunOnDesktop();
}
