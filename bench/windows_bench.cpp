// Opening and painting many drawing windows on the headless backend: the cost of one more
// window must not grow with the number already open.
#include <benchmark/benchmark.h>

#include "fMain.h"
#include "platform/headless/HeadlessPlatform.h"

static void OpenAndPaint(benchmark::State& State) {
  const int count = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto session = std::make_unique<TProgramSession>(std::make_unique<THeadlessPlatform>());
    Application->CreateForm(frmMain);
    frmMain->Show();
    Application->ProcessMessages();
    State.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      if (i % 2)
        frmMain->btnNewFormBClick(frmMain->btnNewFormB);
      else
        frmMain->btnNewFormAClick(frmMain->btnNewFormA);
      Application->ProcessMessages();
    }
    State.PauseTiming();
    session.reset();
    frmMain = nullptr;
    State.ResumeTiming();
  }
  State.counters["per_window"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenAndPaint)
    ->Name("windows/open_and_paint")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
