// tessera-snapshot: runs the program on the headless backend, clicks the launcher's buttons,
// resizes and minimises windows and opens a window menu as asked, lets every paint finish, then
// writes the whole screen to a PNG and describes every window, the window menu and every error box
// as JSON on stdout.
//
// Exit status: 2 when the command line is wrong (nothing runs), 1 when a step of the script
// could not be done as asked (a click that would land on another window, a resize without a
// window of its kind) or the picture could not be written, 0 otherwise. A step that cannot be
// done is left out and named on standard error; the picture and description still follow.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SnapshotOptions.h"
#include "WindowJson.h"
#include "fFunc2.h"
#include "fMain.h"
#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "forms/LookMenu.h"
#include "graphics/FontEngine.h"
#include "imaging/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

struct TShownError {
  std::string Title, Text;
};

// Writes the picture and the description; false (after a one-line message) on failure.
bool Capture(THeadlessPlatform& Backend, const std::string& Output,
             const std::vector<TShownError>& Errors) {
  try {
    WritePng(Backend.ComposeScreen(), Output);
  } catch (const Exception& e) {
    std::fprintf(stderr, "tessera-snapshot: %s\n", e.Message().c_str());
    return false;
  }
  std::string windows, errors;
  for (const TForm* form : Application->Desktop().ZOrder()) {
    if (dynamic_cast<const TErrorBox*>(form)) continue;
    windows += (windows.empty() ? "\n    " : ",\n    ") + WindowJson(*form);
  }
  std::string menu = "null";
  const TWindowMenu& windowMenu = Application->Desktop().WindowMenu();
  if (windowMenu.IsOpen()) {
    const TMenuWindow& popup = windowMenu.Window();
    std::string items;
    for (int i = 0; i < int(popup.Items().size()); ++i) {
      const Look::TMenuItem& item = popup.Items()[size_t(i)];
      TRect r = Look::MenuItemRect(popup.Items(), i, popup.BoundsRect().Width());
      OffsetRect(&r, popup.BoundsRect().Left, popup.BoundsRect().Top);
      items += std::string(items.empty() ? "" : ", ") +
               "{\"caption\": " + Quoted(Look::MenuItemCaption(item.Text)) +
               ", \"enabled\": " + (item.Enabled && !item.IsSeparator() ? "true" : "false") +
               ", \"bounds\": " + RectJson(r) + "}";
    }
    menu = "{\"owner\": " + Quoted(windowMenu.Owner()->Name().View()) +
           ", \"bounds\": " + RectJson(popup.BoundsRect()) + ", \"items\": [" + items + "]}";
  }
  for (const TShownError& error : Errors)
    errors += (errors.empty() ? "\n    " : ",\n    ") + std::string("{\"title\": ") +
              Quoted(error.Title) + ", \"text\": " + Quoted(error.Text) + "}";
  std::printf("{\n  \"windows\": [%s\n  ],\n  \"menu\": %s,\n  \"errors\": [%s\n  ]\n}\n",
              windows.c_str(), menu.c_str(), errors.c_str());
  return true;
}

// The most recently created form of the drawing window kind Kind.
TForm* LatestOfKind(char Kind) {
  std::string className = std::string("TfrmFunc") + Kind;
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (Screen->Forms(i)->ClassName().View() == className) return Screen->Forms(i);
  return nullptr;
}

TButton* LauncherButton(char Kind) {
  if (!frmMain) return nullptr;
  switch (Kind) {
    case 'A':
      return frmMain->btnNewFormA;
    case 'B':
      return frmMain->btnNewFormB;
    case 'C':
      return frmMain->btnNewFormC;
    default:
      return frmMain->btnNewFormD;
  }
}

void ScriptFailed(bool& Failed, const std::string& Why) {
  std::fprintf(stderr, "tessera-snapshot: %s\n", Why.c_str());
  Failed = true;
}

// A click at At meant for Target, unless another window covers it there: that click would
// go to the other window.
void ClickOn(THeadlessPlatform& Backend, const TForm* Target, TPoint At, const std::string& What,
             bool& Failed) {
  const TForm* under = Application->Desktop().FormAt(At);
  if (under != Target) {
    std::string where = std::to_string(At.X) + "," + std::to_string(At.Y);
    std::string other = under ? under->Name().Str() + " (" + under->ClassName().Str() + ")"
                              : std::string("no window");
    return ScriptFailed(
        Failed, "the click on " + What + " at " + where + " would land on " + other + "; left out");
  }
  TPlatformEvent event;
  event.X = At.X;
  event.Y = At.Y;
  event.Button = 1;
  event.Kind = TEventKind::MouseDown;
  Backend.QueueEvent(event);
  event.Kind = TEventKind::MouseUp;
  Backend.QueueEvent(event);
}

// A click at the centre of the launcher's button for Kind.
void ClickLauncherButton(THeadlessPlatform& Backend, char Kind, bool& Failed) {
  const TButton* button = LauncherButton(Kind);
  std::string name = std::string("New Form") + Kind;
  if (!button) return ScriptFailed(Failed, "no launcher to click " + name + " on");
  TRect r = button->ScreenBounds();
  ClickOn(Backend, frmMain, TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2}, name, Failed);
}

// The launcher (L) or the newest window of a drawing kind.
TForm* WindowOfKind(char Kind) { return Kind == 'L' ? frmMain : LatestOfKind(Kind); }

TPoint Centre(const TForm& Form, const TRect& Part) {
  return TPoint{Form.Left() + Part.Left + Part.Width() / 2,
                Form.Top() + Part.Top + Part.Height() / 2};
}

void MinimizeLatest(THeadlessPlatform& Backend, char Kind, bool& Failed) {
  TForm* form = WindowOfKind(Kind);
  std::string what = std::string("--minimize ") + Kind;
  if (!form) return ScriptFailed(Failed, what + ": no such window is open; left out");
  if (form->WindowState() == wsMinimized)
    return ScriptFailed(Failed,
                        what + ": " + form->Name().Str() + " is minimised already; left out");
  TRect box = Look::CaptionBoxRect(form->Width(), Look::TCaptionBox::Minimize);
  ClickOn(Backend, form, Centre(*form, box), "the minimise box of " + form->Name().Str(), Failed);
}

void OpenWindowMenu(THeadlessPlatform& Backend, char Kind, bool& Failed) {
  TForm* form = WindowOfKind(Kind);
  if (!form)
    return ScriptFailed(Failed,
                        std::string("--menu ") + Kind + ": no such window is open; left out");
  TRect icon = Look::CaptionIconRect(form->Width());
  ClickOn(Backend, form, Centre(*form, icon), "the caption icon of " + form->Name().Str(), Failed);
}

void ResizeLatest(THeadlessPlatform& Backend, const TSnapshotResize& Resize, bool& Failed) {
  TForm* form = LatestOfKind(Resize.Kind);
  if (!form)
    return ScriptFailed(Failed, "--resize " + Resize.Text + ": no window of kind " + Resize.Kind +
                                    " is open; left out");
  TPlatformEvent event;
  event.Kind = TEventKind::Resized;
  event.Window = form->Handle();
  event.Width = Resize.Width;
  event.Height = Resize.Height;
  Backend.QueueEvent(event);
}

}  // namespace

int main(int argc, char** argv) {
  TSnapshotOptions options;
  std::string wrong = SnapshotArguments::Parse(argc, argv, options);
  if (!wrong.empty()) {
    std::fprintf(stderr, "tessera-snapshot: %s\n%s\n", wrong.c_str(), SnapshotUsage);
    return 2;
  }
  if (!options.Directory.empty() && chdir(options.Directory.c_str()) != 0) {
    std::fprintf(stderr, "tessera-snapshot: cannot change to directory %s: %s\n",
                 options.Directory.c_str(), std::strerror(errno));
    return 2;
  }
  if (options.NoFonts) TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);

  auto backend = std::make_unique<THeadlessPlatform>(
      TRect{0, 0, options.ScreenWidth, options.ScreenHeight}, options.PixelsPerInch);
  THeadlessPlatform& headless = *backend;
  std::vector<TShownError> errors;
  bool captured = false, written = false, failed = false;

  for (char letter : options.Letters)
    headless.QueueAction([&, letter] { ClickLauncherButton(headless, letter, failed); });
  for (const TSnapshotResize& resize : options.Resizes)
    headless.QueueAction([&, resize] { ResizeLatest(headless, resize, failed); });
  for (char kind : options.Minimize)
    headless.QueueAction([&, kind] { MinimizeLatest(headless, kind, failed); });
  if (options.Menu) headless.QueueAction([&] { OpenWindowMenu(headless, options.Menu, failed); });
  headless.QueueAction([&] {
    captured = true;
    written = Capture(headless, options.Output, errors);
  });

  TProgramSession session(std::move(backend));
  Application->OnMessageBoxShown = [&errors](const AnsiString& Title, const AnsiString& Text) {
    errors.push_back({Title.Str(), Text.Str()});
  };
  WinMain(nullptr, nullptr, nullptr, 0);
  if (!captured) written = Capture(headless, options.Output, errors);
  return written && !failed ? 0 : 1;
}
