// tessera-snapshot: runs the program on the headless backend, clicks the launcher's buttons,
// resizes and minimises windows and opens a window menu as asked, lets every paint finish, then
// writes the whole screen to a PNG and describes every window, the window menu and every error box
// as JSON on stdout. With --replay it replays a recording made on the desktop instead of a
// script and writes the moment the recording ended, naming what differs from the recording.
//
// Exit status: 2 when the command line is wrong (nothing runs), 1 when a step of the script
// could not be done as asked (a click that would land on another window, a resize without a
// window of its kind) or the picture could not be written, 0 otherwise. A step that cannot be
// done is left out and named on standard error; the picture and description still follow.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SnapshotOptions.h"
#include "SnapshotScript.h"
#include "WindowJson.h"
#include "fMain.h"
#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "forms/LookMenu.h"
#include "graphics/FontEngine.h"
#include "imaging/PngWriter.h"
#include "platform/RecordingReader.h"
#include "platform/ReplayPlatform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/StandardOutput.h"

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

// Replays the recording on Backend, writes the picture and description of the moment it
// ended, and names on standard error what kept it from replaying to its end and what differs
// from the recording. Returns the exit status.
int Replay(std::unique_ptr<THeadlessPlatform> Backend, std::unique_ptr<TRecordingReader> Recording,
           const TSnapshotOptions& Options, const std::string& Output) {
  THeadlessPlatform& headless = *Backend;
  headless.SetWindowManager(Recording->Start().WindowManager);
  std::vector<TShownError> errors;
  bool captured = false, written = false;
  TReplayPlatform::TOptions replayOptions;
  replayOptions.Until = Options.Until;
  replayOptions.Finished = [&] {
    captured = true;
    written = Capture(headless, Output, errors);
  };
  auto replay = std::make_unique<TReplayPlatform>(std::move(Backend), std::move(Recording),
                                                  std::move(replayOptions));
  TReplayPlatform& player = *replay;
  TProgramSession session(std::move(replay));
  Application->OnMessageBoxShown = [&errors](const AnsiString& Title, const AnsiString& Text) {
    errors.push_back({Title.Str(), Text.Str()});
  };
  WinMain(nullptr, nullptr, nullptr, 0);
  if (!captured) written = Capture(headless, Output, errors);
  bool whole = player.Error().empty() && player.Differences().empty();
  if (!player.Error().empty())
    std::fprintf(stderr, "tessera-snapshot: %s\n", player.Error().c_str());
  for (const std::string& difference : player.Differences())
    std::fprintf(stderr, "tessera-snapshot: %s\n", difference.c_str());
  return written && whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  WriteStandardOutputAsBytes();  // the same JSON, byte for byte, on every system
  TSnapshotOptions options;
  std::string wrong = SnapshotArguments::Parse(argc, argv, options);
  if (!wrong.empty()) {
    std::fprintf(stderr, "tessera-snapshot: %s\n%s\n", wrong.c_str(), SnapshotUsage);
    return 2;
  }
  if (options.Help) {
    std::printf("%s\n%s", SnapshotUsage, SnapshotHelp);
    return 0;
  }
  // OUT.png is the caller's path: relative to where the tool was started, not to --dir.
  std::error_code failure;
  const std::filesystem::path output = std::filesystem::absolute(options.Output, failure);
  // The recording too is the caller's path, so it is opened before changing folders.
  std::unique_ptr<TRecordingReader> recording;
  if (!options.Replay.empty()) {
    recording = std::make_unique<TRecordingReader>(options.Replay);
    if (!recording->Error().empty()) {
      std::fprintf(stderr, "tessera-snapshot: %s\n", recording->Error().c_str());
      return 1;
    }
    const TRecordLine& start = recording->Start();
    if (!options.ScreenGiven)
      options.ScreenWidth = start.Screen.Width(), options.ScreenHeight = start.Screen.Height();
    if (!options.PixelsPerInchGiven) options.PixelsPerInch = start.PixelsPerInch;
  }
  if (!options.Directory.empty()) std::filesystem::current_path(options.Directory, failure);
  if (failure) {
    std::fprintf(stderr, "tessera-snapshot: cannot change to directory %s: %s\n",
                 options.Directory.c_str(), failure.message().c_str());
    return 2;
  }
  if (options.NoFonts) TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);

  TRect screen{0, 0, options.ScreenWidth, options.ScreenHeight};
  if (recording && !options.ScreenGiven) screen = recording->Start().Screen;
  auto backend = std::make_unique<THeadlessPlatform>(screen, options.PixelsPerInch);
  if (recording) return Replay(std::move(backend), std::move(recording), options, output.string());
  THeadlessPlatform& headless = *backend;
  std::vector<TShownError> errors;
  bool captured = false, written = false;
  TSnapshotScript script(headless, options);
  script.Start([&] {
    captured = true;
    written = Capture(headless, output.string(), errors);
  });

  TProgramSession session(std::move(backend));
  Application->OnMessageBoxShown = [&errors](const AnsiString& Title, const AnsiString& Text) {
    errors.push_back({Title.Str(), Text.Str()});
  };
  WinMain(nullptr, nullptr, nullptr, 0);
  if (!script.Refused().empty()) {
    std::fprintf(stderr, "tessera-snapshot: %s\n%s\n", script.Refused().c_str(), SnapshotUsage);
    return 2;
  }
  if (!captured) written = Capture(headless, output.string(), errors);
  return written && !script.Failed() ? 0 : 1;
}
