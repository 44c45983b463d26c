// A GIF recording of the demonstration: the host's work for each frame it keeps (the changed
// rectangle found and coded), on screens made of the demonstration's own picture (data/tafi3.pcx)
// with a 150 px lens moving over it, still or scrolling beneath it. The file goes to /dev/null.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/pcx_picture.h"
#include "bench/free_bus_machine.h"
#include "display/graphics_state.h"
#include "host/capture/gif_recorder.h"
#include "host/screen/screen_image.h"
#include "platform/pc.h"

namespace {

constexpr int SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
constexpr int LENS = 150;
constexpr int FRAMES = 32;
// Every third retrace at 60 Hz: each frame shows 5 hundredths, so every one is kept.
constexpr uint64_t KEPT_FRAME_NS = 3 * 1'000'000'000ull / 60;

// The demonstration's picture, 640 x 800 palette indices (a synthetic one if it cannot be read).
std::vector<uint8_t> demonstration_picture() {
  std::vector<uint8_t> bytes(640u * 800u);
  power_on_with_host_processor();
  const std::string path = std::string(LOUPE_SOURCE_DIR) + "/data/tafi3.pcx";
  PixelBuffer picture = nullptr;
  PcxHeader header;
  if (load_pcx_picture(&picture, path.c_str(), &header) == 1) {
    std::copy_n(picture, bytes.size(), bytes.begin());
    pc::mem_free(picture);
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  }
  return bytes;
}

// Screens of the picture from row `scroll` on, each with the lens (the picture under it
// magnified 1.5 times) at the next place along its path.
std::vector<host::ScreenImage> demonstration_screens(bool scrolling) {
  const std::vector<uint8_t> picture = demonstration_picture();
  std::vector<host::ScreenImage> screens(FRAMES);
  int lens_x = 100, lens_y = 60, dx = 7, dy = 5;
  for (int f = 0; f < FRAMES; ++f) {
    host::ScreenImage& s = screens[f];
    s.width = SCREEN_WIDTH;
    s.height = SCREEN_HEIGHT;
    for (int i = 0; i < 256; ++i) s.palette[i * 3] = s.palette[i * 3 + 1] = s.palette[i * 3 + 2] = static_cast<uint8_t>(i);
    const int scroll = scrolling ? f * 4 : 0;
    s.pixels.resize(std::size_t{SCREEN_WIDTH} * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      std::copy_n(&picture[std::size_t(y + scroll) * 640], SCREEN_WIDTH, &s.pixels[std::size_t(y) * SCREEN_WIDTH]);
    }
    for (int y = 0; y < LENS; ++y) {
      for (int x = 0; x < LENS; ++x) {
        const int sx = lens_x + LENS / 6 + x * 2 / 3, sy = lens_y + LENS / 6 + y * 2 / 3 + scroll;
        s.pixels[std::size_t(lens_y + y) * SCREEN_WIDTH + lens_x + x] = picture[std::size_t(sy) * 640 + sx];
      }
    }
    if (lens_x + dx < 0 || lens_x + dx + LENS > SCREEN_WIDTH) dx = -dx;
    if (lens_y + dy < 0 || lens_y + dy + LENS > SCREEN_HEIGHT) dy = -dy;
    lens_x += dx;
    lens_y += dy;
  }
  return screens;
}

void record_kept_frames(benchmark::State& state, bool scrolling) {
  const std::vector<host::ScreenImage> screens = demonstration_screens(scrolling);
  host::GifRecorder recorder;
  std::string error;
  if (!recorder.open("/dev/null", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint64_t at = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    recorder.add_frame(screens[next], at);
    next = (next + 1) % screens.size();
    at += KEPT_FRAME_NS;
  }
  const std::size_t kept = recorder.frames_written();
  const uint64_t bytes = recorder.bytes_written();
  if (!recorder.close(at, error)) state.SkipWithError(error.c_str());
  state.counters["bytes_per_frame"] = kept ? static_cast<double>(bytes) / static_cast<double>(kept) : 0.0;
}

void BM_GifKeptFrameLens(benchmark::State& state) { record_kept_frames(state, false); }
BENCHMARK(BM_GifKeptFrameLens)->Unit(benchmark::kMicrosecond);

void BM_GifKeptFrameScrolling(benchmark::State& state) { record_kept_frames(state, true); }
BENCHMARK(BM_GifKeptFrameScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
