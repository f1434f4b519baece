#pragma once
// The physical floor of a piece of work: the time this machine takes to write the bytes its
// output holds (a memset of a buffer of that size) or to read the bytes its input holds (a sum
// over a buffer of that size), whichever is longer, measured in the same run as the work it
// bounds so that a ratio of the two holds still while the machine's speed moves. Registered
// with UseManualTime: each iteration reports the longer of its two passes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace BenchFloor {

inline uint64_t SumWords(const std::vector<uint64_t>& Words) {
  uint64_t sum = 0;
  for (uint64_t word : Words) sum += word;
  return sum;
}

inline void Run(benchmark::State& State, size_t WriteBytes, size_t ReadBytes) {
  std::vector<uint8_t> output(WriteBytes, 1);  // touched before timing
  std::vector<uint64_t> input((ReadBytes + 7) / 8, 3);
  using Clock = std::chrono::steady_clock;
  uint64_t seen = 0;
  for (auto _ : State) {
    const auto start = Clock::now();
    std::memset(output.data(), int(seen & 0x7F), output.size());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
    const auto written = Clock::now();
    seen += SumWords(input);
    benchmark::DoNotOptimize(seen);
    const auto read = Clock::now();
    State.SetIterationTime(
        std::chrono::duration<double>(std::max(written - start, read - written)).count());
  }
  State.counters["write_bytes"] = double(WriteBytes);
  State.counters["read_bytes"] = double(ReadBytes);
}

// Registers Name as the floor of writing WriteBytes and reading ReadBytes.
inline void Register(const std::string& Name, size_t WriteBytes, size_t ReadBytes) {
  benchmark::RegisterBenchmark(
      Name.c_str(),
      [WriteBytes, ReadBytes](benchmark::State& State) { Run(State, WriteBytes, ReadBytes); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace BenchFloor
