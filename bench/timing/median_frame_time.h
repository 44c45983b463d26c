// The timing programs' measure: the median, over REPETITIONS runs of FRAMES frames each, of the
// time one frame takes, in microseconds. Plain C++ with std::chrono, so that the programs also
// build with emscripten and run in Node's V8, where Google Benchmark is not built.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace timing {

constexpr uint32_t FRAMES = 4000, REPETITIONS = 15;

template <typename Frame>
double median_us(Frame frame) {
  std::vector<double> times;
  for (uint32_t r = 0; r < REPETITIONS; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t f = 0; f < FRAMES; ++f) frame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count() / FRAMES);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace timing
