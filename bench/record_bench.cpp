// What recording costs the program's event handling: the same input handled on the headless
// backend as it is, and under the recording backend writing every event to a file (flushed at
// each line, as a recording is). Two kinds of input: the pointer moving over a drawing window
// (the cheapest event there is, so the largest share for the recording), and that window
// dragged by its caption (each move repaints); each as a burst of input and one event at a
// time. Beside the time, the recording's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fMain.h"
#include "platform/RecordingPlatform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr int EventsPerBatch = 256;

TPlatformEvent Mouse(TEventKind Kind, int X, int Y) {
  TPlatformEvent event;
  event.Kind = Kind;
  event.X = X;
  event.Y = Y;
  event.Button = 1;
  return event;
}

// Burst: the whole batch queued before the program looks, as a busy desktop delivers it;
// otherwise each event alone, handled and painted before the next comes, as a hand's are.
void Handle(benchmark::State& State, bool Drag, bool Burst) {
  const bool recording = State.range(0) != 0;
  const std::string file =
      (std::filesystem::temp_directory_path() / ("record_bench." + std::to_string(getpid())))
          .string();
  auto owned = std::make_unique<THeadlessPlatform>();
  THeadlessPlatform& headless = *owned;
  std::unique_ptr<IPlatform> backend = std::move(owned);
  if (recording) backend = std::make_unique<TRecordingPlatform>(std::move(backend), file);
  auto session = std::make_unique<TProgramSession>(std::move(backend));
  Application->CreateForm(frmMain);
  frmMain->Show();
  frmMain->btnNewFormAClick(frmMain->btnNewFormA);
  Application->ProcessMessages();
  TForm* a = Screen->Forms(Screen->FormCount() - 1);
  int step = 0;
  for (auto _ : State) {
    const int x = a->Left() + a->Width() / 2, y = a->Top() + (Drag ? 12 : a->Height() / 2);
    if (Drag) headless.QueueEvent(Mouse(TEventKind::MouseDown, x, y));
    for (int i = 0; i < EventsPerBatch; ++i, ++step) {
      int d = (step / 8) % 2 ? 1 : -1;  // back and forth, so the window stays where it was
      headless.QueueEvent(Mouse(TEventKind::MouseMove, x + d * (i % 8), y + d * (i % 5)));
      if (!Burst) Application->ProcessMessages();
    }
    if (Drag) headless.QueueEvent(Mouse(TEventKind::MouseUp, x, y));
    Application->ProcessMessages();
  }
  State.counters["per_event"] =
      benchmark::Counter(double(EventsPerBatch), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  session.reset();
  frmMain = nullptr;
  std::error_code ignored;
  if (recording)
    State.counters["bytes_per_event"] =
        double(std::filesystem::file_size(file, ignored)) /
        (double(State.iterations()) * (EventsPerBatch + (Drag ? 2 : 0)));
  std::filesystem::remove(file, ignored);
}

void PointerMoves(benchmark::State& State) { Handle(State, false, true); }
void CaptionDrags(benchmark::State& State) { Handle(State, true, true); }
void PointerMovesOneByOne(benchmark::State& State) { Handle(State, false, false); }
void CaptionDragsOneByOne(benchmark::State& State) { Handle(State, true, false); }

}  // namespace

// Argument 0: the plain backend; 1: recording.
BENCHMARK(PointerMoves)->Arg(0)->Arg(1);
BENCHMARK(CaptionDrags)->Arg(0)->Arg(1);
BENCHMARK(PointerMovesOneByOne)->Arg(0)->Arg(1);
BENCHMARK(CaptionDragsOneByOne)->Arg(0)->Arg(1);
