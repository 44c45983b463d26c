// The banked screen operations at 640 x 480 beside plain memory operations on the same bytes.
// The machine runs with free bus and port time, so what is measured is the system's own work
// plus the emulation's overhead.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/adapter.h"
#include "display/screen.h"
#include "bench/free_bus_machine.h"
#include "platform/machine.h"

namespace {

void BM_fill_screen_rect_full(benchmark::State& state) {
  start_free_bus_640x480();
  graphics_state.colour = 7;
  for (auto _ : state) fill_screen_rect(0, 0, 640, 480);
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_fill_screen_rect_full);

void BM_clear_screen(benchmark::State& state) {
  start_free_bus_640x480();
  for (auto _ : state) clear_screen(3);
  state.SetBytesProcessed(state.iterations() * 5 * 65536);
}
BENCHMARK(BM_clear_screen);

void BM_memset_same_bytes(benchmark::State& state) {
  std::vector<uint8_t> plain(640 * 480);
  for (auto _ : state) {
    std::memset(plain.data(), 7, plain.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_memset_same_bytes);

void BM_put_screen_image(benchmark::State& state) {
  start_free_bus_640x480();
  std::vector<uint8_t> image(640 * 480, 9);
  for (auto _ : state) put_screen_image(image.data());
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_put_screen_image);

void BM_memcpy_same_bytes(benchmark::State& state) {
  std::vector<uint8_t> image(640 * 480, 9), plain(640 * 480);
  for (auto _ : state) {
    std::memcpy(plain.data(), image.data(), image.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_memcpy_same_bytes);

void BM_select_bank(benchmark::State& state) {
  start_free_bus_640x480();
  uint8_t bank = 0;
  for (auto _ : state) {
    select_bank(bank);
    bank = static_cast<uint8_t>((bank + 1) & 3);
  }
}
BENCHMARK(BM_select_bank);

}  // namespace
