// The convex lens at the demo's size and zoom over a 640 x 800 picture, against the cost of
// three plain copies of its 150 x 150 bytes (the least that three passes can cost).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/convex_lens.h"
#include "app/lens_gather.h"
#include "display/graphics_state.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t PICTURE_WIDTH = 640;
constexpr uint16_t PICTURE_HEIGHT = 800;
constexpr uint16_t LENS_SIZE = 150;
constexpr float LENS_ZOOM = 1.5f;
constexpr uint32_t LENS_PIXELS = uint32_t{LENS_SIZE} * LENS_SIZE;

std::vector<uint8_t> make_picture() {
  std::vector<uint8_t> picture(uint32_t{PICTURE_WIDTH} * PICTURE_HEIGHT);
  for (uint32_t i = 0; i < picture.size(); ++i) {
    picture[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  }
  return picture;
}

void report_per_pixel(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LENS_PIXELS);
  state.counters["per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * LENS_PIXELS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The lens at the demo's size and zoom, moving down the picture as in the demo.
void run_demo_lens(benchmark::State& state) {
  // The host's own processor: the lens's work costs no emulated time, as with --cpu host.
  pc::Profile profile;
  profile.processor.clock_khz = 0;
  pc::power_on(profile);
  graphics_state = GraphicsState{};
  graphics_state.buffer_width = PICTURE_WIDTH;
  graphics_state.buffer_height = PICTURE_HEIGHT;
  std::vector<uint8_t> picture = make_picture();
  PixelBuffer save = nullptr;
  // The first call allocates; the frames after it do not.
  draw_convex_lens(picture.data(), &save, 200, 300, LENS_SIZE, LENS_ZOOM);
  uint16_t y = 300;
  for (auto _ : state) {
    draw_convex_lens(picture.data(), &save, 200, y, LENS_SIZE, LENS_ZOOM);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
    y = static_cast<uint16_t>(y == 600 ? 300 : y + 1);  // the lens moves as in the demo
  }
  pc::mem_free(save);
  free_lens_work_images();
  report_per_pixel(state);
}

void BM_ConvexLens150(benchmark::State& state) { run_demo_lens(state); }
BENCHMARK(BM_ConvexLens150);

// The same lens without byte shuffles, as on a processor that has none: pixel by pixel.
void BM_ConvexLens150PixelByPixel(benchmark::State& state) {
  const bool shuffles = lens_gather_shuffles;
  lens_gather_shuffles = false;
  run_demo_lens(state);
  lens_gather_shuffles = shuffles;
}
BENCHMARK(BM_ConvexLens150PixelByPixel);

// The lens at other sizes, zoom 1.5, over a picture large enough for the largest: per output
// pixel, so that the sizes compare (neighbouring sizes should cost alike).
void BM_ConvexLensSize(benchmark::State& state) {
  const auto size = static_cast<uint16_t>(state.range(0));
  constexpr uint16_t SIDE = 1100;
  pc::Profile profile;
  profile.processor.clock_khz = 0;
  pc::power_on(profile);
  graphics_state = GraphicsState{};
  graphics_state.buffer_width = SIDE;
  graphics_state.buffer_height = SIDE;
  std::vector<uint8_t> picture(uint32_t{SIDE} * SIDE);
  for (uint32_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  PixelBuffer save = nullptr;
  draw_convex_lens(picture.data(), &save, 20, 20, size, LENS_ZOOM);
  uint16_t y = 20;
  for (auto _ : state) {
    draw_convex_lens(picture.data(), &save, 20, y, size, LENS_ZOOM);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
    y = static_cast<uint16_t>(y == 60 ? 20 : y + 1);
  }
  const double pixels = double(size) * size;
  state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  pc::mem_free(save);
  free_lens_work_images();
}
BENCHMARK(BM_ConvexLensSize)->Arg(128)->Arg(256)->Arg(257)->Arg(384)->Arg(512)->Arg(1024);

// Three copies of 150 x 150 bytes: out of the picture, between two images, back into it.
void BM_ThreePlainCopies150(benchmark::State& state) {
  std::vector<uint8_t> picture = make_picture();
  std::vector<uint8_t> first(LENS_PIXELS), second(LENS_PIXELS);
  for (auto _ : state) {
    uint8_t* window = picture.data() + 300u * PICTURE_WIDTH + 200u;
    for (uint32_t row = 0; row < LENS_SIZE; ++row) {
      std::memcpy(first.data() + row * LENS_SIZE, window + row * PICTURE_WIDTH, LENS_SIZE);
    }
    std::memcpy(second.data(), first.data(), LENS_PIXELS);
    for (uint32_t row = 0; row < LENS_SIZE; ++row) {
      std::memcpy(window + row * PICTURE_WIDTH, second.data() + row * LENS_SIZE, LENS_SIZE);
    }
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
  report_per_pixel(state);
}
BENCHMARK(BM_ThreePlainCopies150);

}  // namespace
