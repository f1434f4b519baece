// tessera-snapshot: runs the program on the headless backend, clicks the launcher's buttons
// and resizes windows as asked, lets every paint finish, then writes the whole screen to a
// PNG and describes every window and error box as JSON on stdout.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WindowJson.h"
#include "fFunc2.h"
#include "fMain.h"
#include "forms/ErrorBox.h"
#include "imaging/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

const char* const Usage =
    "usage: tessera-snapshot [--screen WxH] [--dir DIR] [--open LETTERS] [--resize K=WxH]... "
    "OUT.png";

struct TResize {
  char Kind;
  int Width, Height;
};

struct TOptions {
  int ScreenWidth = 1024, ScreenHeight = 768;
  std::string Directory;
  std::string Letters;
  std::vector<TResize> Resizes;
  std::string Output;
};

bool ParseSize(const char* Text, int& Width, int& Height) {
  char tail = 0;
  return std::sscanf(Text, "%dx%d%c", &Width, &Height, &tail) == 2 && Width > 0 && Height > 0 &&
         Width <= 16384 && Height <= 16384;
}

bool ValidKind(char Kind) { return Kind >= 'A' && Kind <= 'D'; }

bool ParseArguments(int argc, char** argv, TOptions& Options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--screen" && hasValue) {
      if (!ParseSize(argv[++i], Options.ScreenWidth, Options.ScreenHeight)) return false;
    } else if (arg == "--dir" && hasValue) {
      Options.Directory = argv[++i];
    } else if (arg == "--open" && hasValue) {
      Options.Letters = argv[++i];
      for (char& c : Options.Letters) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!ValidKind(c)) return false;
      }
    } else if (arg == "--resize" && hasValue) {
      const char* value = argv[++i];
      TResize resize{static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))), 0, 0};
      if (!ValidKind(resize.Kind) || value[1] != '=' ||
          !ParseSize(value + 2, resize.Width, resize.Height))
        return false;
      Options.Resizes.push_back(resize);
    } else if (!arg.empty() && arg[0] != '-' && Options.Output.empty()) {
      Options.Output = arg;
    } else {
      return false;
    }
  }
  return !Options.Output.empty();
}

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
  for (const TShownError& error : Errors)
    errors += (errors.empty() ? "\n    " : ",\n    ") + std::string("{\"title\": ") +
              Quoted(error.Title) + ", \"text\": " + Quoted(error.Text) + "}";
  std::printf("{\n  \"windows\": [%s\n  ],\n  \"errors\": [%s\n  ]\n}\n", windows.c_str(),
              errors.c_str());
  return true;
}

// The most recently created form of the drawing window kind Kind.
TForm* LatestOfKind(char Kind) {
  std::string className = std::string("TfrmFunc") + Kind;
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (Screen->Forms(i)->ClassName().View() == className) return Screen->Forms(i);
  return nullptr;
}

void ClickCentre(THeadlessPlatform& Backend, const TControl* Control) {
  if (!Control) return;
  TRect r = Control->ScreenBounds();
  TPlatformEvent event;
  event.X = r.Left + r.Width() / 2;
  event.Y = r.Top + r.Height() / 2;
  event.Button = 1;
  event.Kind = TEventKind::MouseDown;
  Backend.QueueEvent(event);
  event.Kind = TEventKind::MouseUp;
  Backend.QueueEvent(event);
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

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "%s\n", Usage);
    return 2;
  }
  if (!options.Directory.empty() && chdir(options.Directory.c_str()) != 0) {
    std::fprintf(stderr, "tessera-snapshot: cannot change to directory %s: %s\n",
                 options.Directory.c_str(), std::strerror(errno));
    return 2;
  }

  auto backend = std::make_unique<THeadlessPlatform>(
      TRect{0, 0, options.ScreenWidth, options.ScreenHeight}, 96);
  THeadlessPlatform& headless = *backend;
  std::vector<TShownError> errors;
  bool captured = false, written = false;

  for (char letter : options.Letters)
    headless.QueueAction([&headless, letter] { ClickCentre(headless, LauncherButton(letter)); });
  for (const TResize& resize : options.Resizes)
    headless.QueueAction([&headless, resize] {
      if (TForm* form = LatestOfKind(resize.Kind)) {
        TPlatformEvent event;
        event.Kind = TEventKind::Resized;
        event.Window = form->Handle();
        event.Width = resize.Width;
        event.Height = resize.Height;
        headless.QueueEvent(event);
      }
    });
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
  return written ? 0 : 1;
}
