// tessera: the program on the desktop, through the SDL backend.
//   tessera                      runs it
//   tessera --record FILE        runs it and writes every input event to FILE as it comes
//   tessera --replay FILE [--fast]
//                                shows a recording again, at its pace or as fast as it can;
//                                once it is over the program is the user's again
#include <cstdio>
#include <string>

#include "forms/WinMain.h"
#include "objects/Exception.h"
#include "platform/RecordingPlatform.h"
#include "platform/ReplayPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

constexpr const char* Usage = "usage: tessera [--record FILE | --replay FILE [--fast]]";

struct TDesktopOptions {
  std::string Record, Replay;
  bool Fast = false;
};

// Why the command line cannot be run; empty when it can.
std::string Parse(int argc, char** argv, TDesktopOptions& Options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--record" || arg == "--replay") && (i + 1 >= argc || !*argv[i + 1]))
      return arg + " wants a file name";
    if (arg == "--record")
      Options.Record = argv[++i];
    else if (arg == "--replay")
      Options.Replay = argv[++i];
    else if (arg == "--fast")
      Options.Fast = true;
    else
      return "unknown argument " + arg;
  }
  if (!Options.Record.empty() && !Options.Replay.empty())
    return "--record and --replay cannot go together";
  if (Options.Fast && Options.Replay.empty()) return "--fast goes with --replay";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  TDesktopOptions options;
  std::string wrong = Parse(argc, argv, options);
  if (!wrong.empty()) {
    std::fprintf(stderr, "tessera: %s\n%s\n", wrong.c_str(), Usage);
    return 2;
  }
  std::unique_ptr<IPlatform> backend;
  TReplayPlatform* player = nullptr;
  try {
    std::unique_ptr<TRecordingReader> recording;
    if (!options.Replay.empty()) {
      recording = std::make_unique<TRecordingReader>(options.Replay);
      if (!recording->Error().empty()) throw EPlatformError(recording->Error());
    }
    try {
      backend = CreateSdlPlatform();
    } catch (const EPlatformError& e) {
      // The backend's message is the whole line already ("tessera: cannot open the display").
      std::fprintf(stderr, "%s\n", e.Message().c_str());
      return 1;
    }
    if (!options.Record.empty())
      backend = std::make_unique<TRecordingPlatform>(std::move(backend), options.Record);
    if (recording) {
      TReplayPlatform::TOptions replayOptions;
      replayOptions.Paced = !options.Fast;
      replayOptions.Finished = [&player] {
        if (!player->Error().empty())
          std::fprintf(stderr, "tessera: %s\n", player->Error().c_str());
        for (const std::string& difference : player->Differences())
          std::fprintf(stderr, "tessera: %s\n", difference.c_str());
        std::fprintf(stderr, "tessera: the replay is over after %lld events\n",
                     static_cast<long long>(player->EventsReplayed()));
      };
      auto replay = std::make_unique<TReplayPlatform>(std::move(backend), std::move(recording),
                                                      std::move(replayOptions));
      player = replay.get();
      backend = std::move(replay);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "tessera: %s\n", e.Message().c_str());
    return 1;
  }
  return RunProgram(std::move(backend));
}
