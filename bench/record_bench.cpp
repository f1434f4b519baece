// What recording costs the program's event handling. Compared, in one run: the program
// (launcher and window A on the headless backend) handling a stream of input as it is, and
// the same program under the recording backend, which writes a line for every event to a
// file on disk and hands the lines to the system before the program handles them (as a
// recording is written, so that a crash keeps them). The figure is per_event: the program's
// whole work per event, its loop, window lookup and handling included; the difference
// between Arg 0 and Arg 1 is what recording adds.
//
// Three kinds of input, each the program's real work for it:
//   PointerMoves  the pointer moving over window A with no button down: the program finds
//                 the window under it and has nothing to do, the cheapest event there is and
//                 so the largest share for the recording;
//   Clicks        presses and releases on window A's client area: the press goes to the
//                 window (hit test, mouse capture, the control under it), the release ends it;
//   CaptionDrags  window A dragged by its caption: each move places the window again;
//   CornerDrags   window A sized by its bottom-right corner: each move sizes it again, and
//                 the window is painted anew at its size (once per batch in a burst).
// Each as a burst (the whole batch queued before the program looks, as a busy desktop
// delivers it: the lines go to the file once per batch) and one event at a time (each handled
// before the next comes, as a hand's are: once per event). Beside the time, the recording's
// bytes. Recording off is Arg 0 itself: without --record no recorder exists.
//
// The floor, SystemWrite: the same lines appended to the same kind of file with nothing
// around them, in one append per batch (Arg 0) and one per line (Arg 1): what putting the
// bytes into the system's cache of the file costs by itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fMain.h"
#include "platform/RecordingPlatform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/AppendFile.h"

namespace {

constexpr int EventsPerBatch = 256;

enum class TInput { Moves, Clicks, Drags, Sizes };

TPlatformEvent Mouse(TEventKind Kind, int X, int Y) {
  TPlatformEvent event;
  event.Kind = Kind;
  event.X = X;
  event.Y = Y;
  event.Button = 1;
  return event;
}

// The file is written beside the benchmark (the build folder), on a disk as a user's would be.
void Handle(benchmark::State& State, TInput Input, bool Burst) {
  const bool recording = State.range(0) != 0;
  const std::string file =
      (std::filesystem::current_path() / ("record_bench." + std::to_string(getpid()) + ".jsonl"))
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
  const bool drag = Input == TInput::Drags || Input == TInput::Sizes;
  auto queue = [&](const TPlatformEvent& Event) {
    headless.QueueEvent(Event);
    if (!Burst) Application->ProcessMessages();
  };
  int step = 0;
  for (auto _ : State) {
    int x = a->Left() + a->Width() / 2, y = a->Top() + (drag ? 12 : a->Height() / 2);
    if (Input == TInput::Sizes) x = a->Left() + a->Width() - 2, y = a->Top() + a->Height() - 2;
    if (drag) queue(Mouse(TEventKind::MouseDown, x, y));
    for (int i = 0; i < EventsPerBatch; ++i, ++step) {
      // Back and forth around the press, and back to it at the end of the batch, so that the
      // window dragged or sized is where and as large as it was.
      const int d = (step / 8) % 2 ? 1 : -1, last = i == EventsPerBatch - 1;
      const int px = last ? x : x + d * (i % 8), py = last ? y : y + d * (i % 5);
      if (Input == TInput::Clicks)
        queue(Mouse(i % 2 ? TEventKind::MouseUp : TEventKind::MouseDown, px, py));
      else
        queue(Mouse(TEventKind::MouseMove, px, py));
    }
    if (drag) queue(Mouse(TEventKind::MouseUp, x, y));
    Application->ProcessMessages();
  }
  const int events = EventsPerBatch + (drag ? 2 : 0);
  State.counters["per_event"] = benchmark::Counter(
      double(events), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  session.reset();
  frmMain = nullptr;
  std::error_code ignored;
  if (recording)
    State.counters["bytes_per_event"] =
        double(std::filesystem::file_size(file, ignored)) / (double(State.iterations()) * events);
  std::filesystem::remove(file, ignored);
}

void PointerMoves(benchmark::State& State) { Handle(State, TInput::Moves, true); }
void Clicks(benchmark::State& State) { Handle(State, TInput::Clicks, true); }
void CaptionDrags(benchmark::State& State) { Handle(State, TInput::Drags, true); }
void CornerDrags(benchmark::State& State) { Handle(State, TInput::Sizes, true); }
void PointerMovesOneByOne(benchmark::State& State) { Handle(State, TInput::Moves, false); }
void ClicksOneByOne(benchmark::State& State) { Handle(State, TInput::Clicks, false); }
void CaptionDragsOneByOne(benchmark::State& State) { Handle(State, TInput::Drags, false); }
void CornerDragsOneByOne(benchmark::State& State) { Handle(State, TInput::Sizes, false); }

void SystemWrite(benchmark::State& State) {
  const bool eachLine = State.range(0) != 0;
  const std::string file =
      (std::filesystem::current_path() / ("record_bench." + std::to_string(getpid()) + ".floor"))
          .string();
  // A pointer move's line as the recorder writes it.
  TPlatformEvent move = Mouse(TEventKind::MouseMove, 612, 384);
  char line[MaxEventLineBytes];
  const size_t length = size_t(FormatEventLine(line, move, 2, 123456) - line);
  std::string batch;
  for (int i = 0; i < EventsPerBatch; ++i) batch.append(line, length);
  {
    TAppendFile out(file);
    for (auto _ : State) {
      if (!eachLine) {
        out.Append(batch.data(), batch.size());
        continue;
      }
      for (int i = 0; i < EventsPerBatch; ++i) out.Append(line, length);
    }
  }
  State.counters["per_event"] =
      benchmark::Counter(double(EventsPerBatch), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

// Argument 0: the plain backend; 1: recording.
BENCHMARK(PointerMoves)->Arg(0)->Arg(1);
BENCHMARK(Clicks)->Arg(0)->Arg(1);
BENCHMARK(CaptionDrags)->Arg(0)->Arg(1);
BENCHMARK(CornerDrags)->Arg(0)->Arg(1);
BENCHMARK(PointerMovesOneByOne)->Arg(0)->Arg(1);
BENCHMARK(ClicksOneByOne)->Arg(0)->Arg(1);
BENCHMARK(CaptionDragsOneByOne)->Arg(0)->Arg(1);
BENCHMARK(CornerDragsOneByOne)->Arg(0)->Arg(1);
// Argument 0: one write per batch; 1: one per line.
BENCHMARK(SystemWrite)->Arg(0)->Arg(1);
