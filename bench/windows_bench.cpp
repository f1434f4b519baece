// Opening and painting many drawing windows on the headless backend: the cost of one more
// window must not grow with the number already open. Beside the time, the memory: the
// resident set each open window adds (its 300x300 picture alone is 352 kB), and what stays
// of it once every window has closed again, against the launcher alone. Each run checks that
// every click opened a window that was shown and presented, and that closing them left the
// launcher alone, forms and native windows both; a run that fails skips with the reason.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Why the Count windows opened after the launcher are not all there, shown and presented;
// empty when they are.
std::string OpenFault(const THeadlessPlatform& Backend, int Count) {
  if (Screen->FormCount() != Count + 1)
    return std::to_string(Screen->FormCount() - 1) + " windows open of " + std::to_string(Count);
  int unpainted = 0;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    const THeadlessPlatform::TWindow* window = Backend.Window(Screen->Forms(i)->Handle());
    unpainted += !window || !window->Visible || window->PresentCount == 0;
  }
  if (unpainted) return std::to_string(unpainted) + " windows not shown and presented";
  return std::string();
}
}  // namespace

static void OpenAndPaint(benchmark::State& State) {
  const int count = int(State.range(0));
  double launcherKb = 0, openKb = 0, closedKb = 0;
  int openedForms = 0, formsLeft = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto platform = std::make_unique<THeadlessPlatform>();
    const THeadlessPlatform& backend = *platform;
    auto session = std::make_unique<TProgramSession>(std::move(platform));
    Application->CreateForm(frmMain);
    frmMain->Show();
    Application->ProcessMessages();
    const size_t launcherWindows = backend.ZOrder().size();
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
    openedForms = Screen->FormCount() - 1;
    std::string fault = OpenFault(backend, count);
    std::vector<TForm*> opened;
    for (int i = 1; i < Screen->FormCount(); ++i) opened.push_back(Screen->Forms(i));
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) delete *it;
    Application->ProcessMessages();
    ReturnFreedMemory();
    closedKb = ResidentKb();
    formsLeft = Screen->FormCount() - 1;
    if (fault.empty() && formsLeft != 0)
      fault = std::to_string(formsLeft) + " windows left after closing";
    if (fault.empty() && backend.ZOrder().size() != launcherWindows)
      fault = std::to_string(backend.ZOrder().size() - launcherWindows) +
              " native windows left after closing";
    session.reset();
    frmMain = nullptr;
    if (!fault.empty()) {
      State.SkipWithError(fault.c_str());
      break;
    }
    State.ResumeTiming();
  }
  State.counters["windows_opened"] = openedForms;
  State.counters["windows_left"] = formsLeft;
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
