#include "support/PeakMemory.h"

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

}  // namespace

TPeakMemory::TPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";  // resets the peak resident size to the present one
  clear.close();
  if (clear) FStart = StatusBytes("VmRSS");
}

size_t TPeakMemory::GrowthBytes() const {
  const size_t peak = StatusBytes("VmHWM");
  return peak > FStart ? peak - FStart : 0;
}
