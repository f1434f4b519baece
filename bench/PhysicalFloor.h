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

// The read half must go at the machine's read speed, not at one add per cycle: a plain loop
// compiled without vectorising reads at less than half the speed of 32-byte loads, and would
// make the floor of a piece of work that reads more than it writes look twice as far away.
// Four independent vector sums keep the loads, not the adds, the limit.
__attribute__((target("avx2"))) inline uint64_t SumWordsAvx2(const uint64_t* Words, size_t Count) {
  using TVector = uint64_t __attribute__((vector_size(32)));
  TVector a{}, b{}, c{}, d{};
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    TVector w, x, y, z;
    std::memcpy(&w, Words + i, sizeof w);
    std::memcpy(&x, Words + i + 4, sizeof x);
    std::memcpy(&y, Words + i + 8, sizeof y);
    std::memcpy(&z, Words + i + 12, sizeof z);
    a += w;
    b += x;
    c += y;
    d += z;
  }
  const TVector all = a + b + c + d;
  uint64_t sum = all[0] + all[1] + all[2] + all[3];
  for (; i < Count; ++i) sum += Words[i];
  return sum;
}

inline uint64_t SumWords(const std::vector<uint64_t>& Words) {
  if (__builtin_cpu_supports("avx2")) return SumWordsAvx2(Words.data(), Words.size());
  uint64_t sums[4] = {};
  size_t i = 0;
  for (; i + 4 <= Words.size(); i += 4)
    for (size_t lane = 0; lane < 4; ++lane) sums[lane] += Words[i + lane];
  for (; i < Words.size(); ++i) sums[0] += Words[i];
  return sums[0] + sums[1] + sums[2] + sums[3];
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
