// One frame of the demonstration's animation loop (the lens, the view, the block put back, the
// move, the key and mouse polls) on a machine with a free video bus, beside the physical limit of
// a frame: a memcpy of the view's bytes and three plain copies of the lens's 150 x 150 block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/convex_lens.h"
#include "app/demonstration.h"
#include "app/lens_motion.h"
#include "app/run_frame.h"
#include "bench/free_bus_machine.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "text/font_registry.h"

namespace {

constexpr uint16_t PICTURE_WIDTH = 640;
constexpr uint16_t PICTURE_HEIGHT = 800;
constexpr uint32_t PICTURE_BYTES = uint32_t{PICTURE_WIDTH} * PICTURE_HEIGHT;
constexpr uint32_t LENS_BYTES = uint32_t{LENS_SIZE} * LENS_SIZE;

void fill_picture(uint8_t* picture) {
  for (uint32_t i = 0; i < PICTURE_BYTES; ++i) picture[i] = static_cast<uint8_t>(1 + ((i * 2654435761u) >> 24) % 250);
}

// The demonstration's state when its loop starts, as --speed max runs it: no bus or port costs.
void start_demonstration_state() {
  start_free_bus_640x480();
  reset_font_registry();
  set_mode(MODE_640X480);
  init_font_registry();
  picture = static_cast<PixelBuffer>(pc::mem_alloc(PICTURE_BYTES));
  fill_picture(picture);
  std::memset(&picture_header, 0, sizeof picture_header);
  picture_header.xmax = PICTURE_WIDTH - 1;
  picture_header.ymax = PICTURE_HEIGHT - 1;
  mouse_init();
  address_picture(picture_header);
  install_tick_counter();
  lens_save_image = static_cast<PixelBuffer>(pc::mem_alloc(LENS_BYTES));
  lens_motion = LensMotion{};
}

void report_frames(benchmark::State& state) {
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoFrame(benchmark::State& state) {
  start_demonstration_state();
  for (auto _ : state) {
    if (!run_lens_frame()) state.SkipWithError("the exit dialog was answered");
    benchmark::ClobberMemory();
  }
  report_frames(state);
  shut_down();
  free_run_buffers();
}
BENCHMARK(BM_DemoFrame);

// What no frame can beat: the view's 470 rows of 610 bytes into a screen-shaped buffer, and three
// copies of 150 x 150 bytes (the block out of the picture, the lens image into it, the block back).
void BM_DemoFramePhysicalLimit(benchmark::State& state) {
  std::vector<uint8_t> picture_bytes(PICTURE_BYTES);
  fill_picture(picture_bytes.data());
  std::vector<uint8_t> screen(640u * 480u), block(LENS_BYTES), lens(LENS_BYTES);
  // Sizes the compiler cannot see, so that the copies go through the library's memcpy.
  std::size_t view_width = VIEW_WIDTH, lens_width = LENS_SIZE;
  benchmark::DoNotOptimize(view_width);
  benchmark::DoNotOptimize(lens_width);
  uint32_t step = 0;
  for (auto _ : state) {
    const uint32_t lens_y = step % (LENS_Y_LIMIT + 1), scroll = step % (SCROLL_LIMIT + 1);
    uint8_t* under_lens = picture_bytes.data() + lens_y * PICTURE_WIDTH + 200;
    for (uint32_t row = 0; row < LENS_SIZE; ++row) {
      std::memcpy(&block[row * LENS_SIZE], under_lens + row * PICTURE_WIDTH, lens_width);
    }
    for (uint32_t row = 0; row < LENS_SIZE; ++row) {
      std::memcpy(under_lens + row * PICTURE_WIDTH, &lens[row * LENS_SIZE], lens_width);
    }
    for (uint32_t row = 0; row < VIEW_HEIGHT; ++row) {
      std::memcpy(&screen[(VIEW_SCREEN_Y + row) * 640u + VIEW_SCREEN_X],
                  &picture_bytes[(scroll + row) * PICTURE_WIDTH], view_width);
    }
    for (uint32_t row = 0; row < LENS_SIZE; ++row) {
      std::memcpy(under_lens + row * PICTURE_WIDTH, &block[row * LENS_SIZE], lens_width);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::DoNotOptimize(picture_bytes.data());
    benchmark::ClobberMemory();
    step += 5;
  }
  report_frames(state);
}
BENCHMARK(BM_DemoFramePhysicalLimit);

}  // namespace
