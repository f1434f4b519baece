// Opening and painting many drawing windows on the headless backend: the cost of one more
// window must not grow with the number already open. Beside the time, the memory: the
// resident set each open window adds (its 300x300 picture alone is 352 kB), and what stays
// of it once every window has closed again, against the launcher alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "fMain.h"
#include "system/SystemMemory.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
// The resident set of the process, in kB.
double ResidentKb() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}
}  // namespace

static void OpenAndPaint(benchmark::State& State) {
  const int count = int(State.range(0));
  double launcherKb = 0, openKb = 0, closedKb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto session = std::make_unique<TProgramSession>(std::make_unique<THeadlessPlatform>());
    Application->CreateForm(frmMain);
    frmMain->Show();
    Application->ProcessMessages();
    ReturnFreedMemory();
    launcherKb = ResidentKb();
    State.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      if (i % 2)
        frmMain->btnNewFormBClick(frmMain->btnNewFormB);
      else
        frmMain->btnNewFormAClick(frmMain->btnNewFormA);
      Application->ProcessMessages();
    }
    State.PauseTiming();
    openKb = ResidentKb();
    while (Screen->FormCount() > 1) delete Screen->Forms(Screen->FormCount() - 1);
    Application->ProcessMessages();
    ReturnFreedMemory();
    closedKb = ResidentKb();
    session.reset();
    frmMain = nullptr;
    State.ResumeTiming();
  }
  State.counters["kB_per_window"] = (openKb - launcherKb) / count;
  State.counters["closed_vs_launcher_pct"] = 100.0 * (closedKb - launcherKb) / launcherKb;
  State.counters["per_window"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenAndPaint)
    ->Name("windows/open_and_paint")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
