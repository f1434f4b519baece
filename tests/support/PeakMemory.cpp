#include "support/PeakMemory.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

namespace {
size_t LifetimePeakBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}
bool ResetPeak() { return false; }
size_t ResidentBytes() { return 0; }
size_t PeakSinceResetBytes() { return 0; }
}  // namespace
#else
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when it is not there.
size_t StatusBytes(const std::string& Name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, Name.size() + 1, Name + ":") == 0)
      return size_t(std::stoull(line.substr(Name.size() + 1))) * 1024;
  return 0;
}

size_t LifetimePeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return size_t(usage.ru_maxrss) * 1024;
}

bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";  // sets the peak resident size back to the present one
  clear.close();
  return bool(clear) && StatusBytes("VmHWM") != 0;
}

size_t ResidentBytes() { return StatusBytes("VmRSS"); }
size_t PeakSinceResetBytes() { return StatusBytes("VmHWM"); }

}  // namespace
#endif

TPeakMemory::TPeakMemory() : FReset(ResetPeak()) {
  FStart = FReset ? ResidentBytes() : LifetimePeakBytes();
}

size_t TPeakMemory::GrowthBytes() const {
  const size_t peak = FReset ? PeakSinceResetBytes() : LifetimePeakBytes();
  return peak > FStart ? peak - FStart : 0;
}
