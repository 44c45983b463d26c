// The raster operations at the demonstration's sizes, each beside the plain memory operation
// that bounds it: the per-frame view of the picture against a memcpy of the same rows, a
// full-screen fill against memset, the transparent 150 x 150 transfers per pixel, a line, a
// curve, and the loading of a 640 x 800 picture.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/pcx_picture.h"
#include "bench/free_bus_machine.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"
#include "raster/lines_curves.h"

namespace {

constexpr uint16_t PICTURE_WIDTH = 640;
constexpr uint16_t PICTURE_HEIGHT = 800;
constexpr uint16_t VIEW_WIDTH = 610;
constexpr uint16_t VIEW_HEIGHT = 470;
constexpr uint16_t LENS_SIZE = 150;
constexpr uint32_t LENS_PIXELS = uint32_t{LENS_SIZE} * LENS_SIZE;

// A picture with flat stretches and detail, like a photograph reduced to 256 colours.
std::vector<uint8_t> make_picture() {
  std::vector<uint8_t> picture(uint32_t{PICTURE_WIDTH} * PICTURE_HEIGHT);
  for (uint32_t y = 0; y < PICTURE_HEIGHT; ++y) {
    for (uint32_t x = 0; x < PICTURE_WIDTH; ++x) {
      const uint32_t noise = ((x * 2654435761u) ^ (y * 40503u)) >> 28;
      picture[y * PICTURE_WIDTH + x] = static_cast<uint8_t>((x / 24 + y / 16) * 3 + (noise < 6 ? noise : 0));
    }
  }
  return picture;
}

// 640 x 480 on the free-bus machine, with the picture as the large image.
void enter_640x480() {
  start_free_bus_640x480();
  graphics_state.buffer_width = PICTURE_WIDTH;
  graphics_state.buffer_height = PICTURE_HEIGHT;
}

void report_bytes(benchmark::State& state, uint64_t bytes_per_iteration) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes_per_iteration));
}

void report_per_pixel(benchmark::State& state, uint64_t pixels_per_iteration) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels_per_iteration));
  state.counters["per_pixel"] = benchmark::Counter(
      static_cast<double>(state.iterations() * pixels_per_iteration),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The animation loop's view: 610 x 470 of the picture at (15, 5), scrolling as in the demo.
void BM_PutBufferViewDemoView(benchmark::State& state) {
  enter_640x480();
  const std::vector<uint8_t> picture = make_picture();
  uint16_t scroll = 0;
  for (auto _ : state) {
    put_buffer_view(picture.data(), 0, scroll, 15, 5, VIEW_WIDTH, VIEW_HEIGHT);
    benchmark::ClobberMemory();
    scroll = static_cast<uint16_t>(scroll == PICTURE_HEIGHT - VIEW_HEIGHT ? 0 : scroll + 1);
  }
  report_bytes(state, uint64_t{VIEW_WIDTH} * VIEW_HEIGHT);
}
BENCHMARK(BM_PutBufferViewDemoView);

// The view's rectangle read back into an image through the window's read bank, as the dialog
// saves what lies under it: the same rows as the view, the other way.
void BM_GetScreenRectDemoView(benchmark::State& state) {
  enter_640x480();
  std::vector<uint8_t> image(uint32_t{VIEW_WIDTH} * VIEW_HEIGHT);
  for (auto _ : state) {
    get_screen_rect(image.data(), 15, 5, VIEW_WIDTH, VIEW_HEIGHT);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
  report_bytes(state, uint64_t{VIEW_WIDTH} * VIEW_HEIGHT);
}
BENCHMARK(BM_GetScreenRectDemoView);

// The same 470 rows copied into ordinary memory of the screen's shape: the physical limit.
void BM_MemcpyDemoViewRows(benchmark::State& state) {
  const std::vector<uint8_t> picture = make_picture();
  std::vector<uint8_t> screen(640 * 480);
  // A width the compiler cannot see, so that the copies go through the library's memcpy as the
  // transfers' do, rather than an inlined expansion for one constant size.
  std::size_t width = VIEW_WIDTH;
  benchmark::DoNotOptimize(width);
  uint16_t scroll = 0;
  for (auto _ : state) {
    for (uint32_t row = 0; row < VIEW_HEIGHT; ++row) {
      std::memcpy(&screen[(5 + row) * 640 + 15], &picture[(scroll + row) * PICTURE_WIDTH], width);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    scroll = static_cast<uint16_t>(scroll == PICTURE_HEIGHT - VIEW_HEIGHT ? 0 : scroll + 1);
  }
  report_bytes(state, uint64_t{VIEW_WIDTH} * VIEW_HEIGHT);
}
BENCHMARK(BM_MemcpyDemoViewRows);

// The view's bytes in one memcpy: the least that moving them can cost.
void BM_MemcpyDemoViewBulk(benchmark::State& state) {
  const std::vector<uint8_t> picture = make_picture();
  std::vector<uint8_t> screen(640 * 480);
  std::size_t bytes = uint32_t{VIEW_WIDTH} * VIEW_HEIGHT;
  benchmark::DoNotOptimize(bytes);
  uint16_t scroll = 0;
  for (auto _ : state) {
    std::memcpy(screen.data(), &picture[scroll * PICTURE_WIDTH], bytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    scroll = static_cast<uint16_t>(scroll == PICTURE_HEIGHT - VIEW_HEIGHT ? 0 : scroll + 1);
  }
  report_bytes(state, uint64_t{VIEW_WIDTH} * VIEW_HEIGHT);
}
BENCHMARK(BM_MemcpyDemoViewBulk);

void BM_FillScreenRectFullScreen(benchmark::State& state) {
  enter_640x480();
  for (auto _ : state) {
    graphics_state.colour = static_cast<uint8_t>(graphics_state.colour + 1);
    fill_screen_rect(0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
  report_bytes(state, 640 * 480);
}
BENCHMARK(BM_FillScreenRectFullScreen);

void BM_MemsetFullScreen(benchmark::State& state) {
  std::vector<uint8_t> screen(640 * 480);
  uint8_t colour = 0;
  for (auto _ : state) {
    std::memset(screen.data(), ++colour, screen.size());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  report_bytes(state, 640 * 480);
}
BENCHMARK(BM_MemsetFullScreen);

// An image with about half its bytes transparent (0), as outlined text and sprites have.
std::vector<uint8_t> half_transparent_image() {
  std::vector<uint8_t> image(LENS_PIXELS);
  for (uint32_t i = 0; i < image.size(); ++i) image[i] = ((i * 2654435761u) >> 31) ? static_cast<uint8_t>(i | 1) : 0;
  return image;
}

void BM_PutScreenRectTransparent150(benchmark::State& state) {
  enter_640x480();
  const std::vector<uint8_t> image = half_transparent_image();
  for (auto _ : state) {
    put_screen_rect_transparent(image.data(), 200, 30, LENS_SIZE, LENS_SIZE);  // spans banks 0..2
    benchmark::ClobberMemory();
  }
  report_per_pixel(state, LENS_PIXELS);
}
BENCHMARK(BM_PutScreenRectTransparent150);

void BM_BufferPutRectTransparent150(benchmark::State& state) {
  enter_640x480();
  std::vector<uint8_t> picture = make_picture();
  const std::vector<uint8_t> image = half_transparent_image();
  for (auto _ : state) {
    buffer_put_rect_transparent(picture.data(), image.data(), 200, 300, LENS_SIZE, LENS_SIZE);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
  report_per_pixel(state, LENS_PIXELS);
}
BENCHMARK(BM_BufferPutRectTransparent150);

// The screen's diagonal: 640 pixels through all five banks.
void BM_DrawLineDiagonal(benchmark::State& state) {
  enter_640x480();
  uint8_t colour = 0;
  for (auto _ : state) {
    draw_line(0, 0, 639, 479, ++colour);
    benchmark::ClobberMemory();
  }
  report_per_pixel(state, 640);
}
BENCHMARK(BM_DrawLineDiagonal);

void BM_DrawBezierDepth0(benchmark::State& state) {
  enter_640x480();
  for (auto _ : state) {
    graphics_state.colour = static_cast<uint8_t>(graphics_state.colour + 1);
    draw_bezier(10, 460, 100, 20, 540, 20, 630, 460, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawBezierDepth0);

// PCX run-length encoding as the common writers do it: runs of up to 63 of one byte, single
// bytes below 0xC0 as themselves. Lines of `width` bytes, of which the first `shown_width` are
// the picture's and the rest padding.
std::vector<uint8_t> encode_pcx(const std::vector<uint8_t>& pixels, uint16_t width, uint16_t height,
                                uint16_t shown_width) {
  std::vector<uint8_t> file(128, 0);
  file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8;
  file[8] = static_cast<uint8_t>(shown_width - 1), file[9] = static_cast<uint8_t>((shown_width - 1) >> 8);
  file[10] = static_cast<uint8_t>(height - 1), file[11] = static_cast<uint8_t>((height - 1) >> 8);
  file[65] = 1;
  file[66] = static_cast<uint8_t>(width), file[67] = static_cast<uint8_t>(width >> 8);
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* line = &pixels[row * width];
    for (uint32_t x = 0; x < width;) {
      uint32_t run = 1;
      while (x + run < width && run < 63 && line[x + run] == line[x]) ++run;
      if (run > 1 || line[x] >= 0xC0) file.push_back(static_cast<uint8_t>(0xC0 | run));
      file.push_back(line[x]);
      x += run;
    }
  }
  file.push_back(0x0C);
  for (int i = 0; i < 768; ++i) file.push_back(static_cast<uint8_t>(i * 5));
  return file;
}

// Loading a picture from a file, as the demonstration's start-up does. The file is written to
// the temporary folder for the run and removed afterwards.
void load_pcx_file(benchmark::State& state, const std::vector<uint8_t>& file, uint64_t pixels) {
  power_on_with_host_processor();
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/pcx_bench_640x800.pcx";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    state.SkipWithError("cannot write the picture file");
    return;
  }
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  for (auto _ : state) {
    PixelBuffer picture = nullptr;
    PcxHeader header;
    if (load_pcx_picture(&picture, path.c_str(), &header) != 1) {
      state.SkipWithError("the picture did not load");
      break;
    }
    benchmark::DoNotOptimize(picture);
    pc::mem_free(picture);
  }
  std::remove(path.c_str());
  state.counters["file_bytes"] = static_cast<double>(file.size());
  report_bytes(state, pixels);
}

void BM_LoadPcxPicture640x800(benchmark::State& state) {
  load_pcx_file(state, encode_pcx(make_picture(), PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH),
                uint64_t{PICTURE_WIDTH} * PICTURE_HEIGHT);
}
BENCHMARK(BM_LoadPcxPicture640x800)->Unit(benchmark::kMicrosecond);

// The same picture 639 pixels wide, its lines padded to 640 bytes as the format asks of an odd
// width: the padding byte of each line is decoded and dropped.
void BM_LoadPcxPicturePadded639x800(benchmark::State& state) {
  load_pcx_file(state, encode_pcx(make_picture(), PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH - 1),
                uint64_t{PICTURE_WIDTH - 1} * PICTURE_HEIGHT);
}
BENCHMARK(BM_LoadPcxPicturePadded639x800)->Unit(benchmark::kMicrosecond);

// Loading the demonstration's own picture, a photograph, from the source tree.
void BM_LoadPcxTafi3(benchmark::State& state) {
  power_on_with_host_processor();
  const std::string path = std::string(LOUPE_SOURCE_DIR) + "/data/tafi3.pcx";
  for (auto _ : state) {
    PixelBuffer picture = nullptr;
    PcxHeader header;
    if (load_pcx_picture(&picture, path.c_str(), &header) != 1) {
      state.SkipWithError("the picture did not load");
      break;
    }
    benchmark::DoNotOptimize(picture);
    pc::mem_free(picture);
  }
  report_bytes(state, uint64_t{PICTURE_WIDTH} * PICTURE_HEIGHT);
}
BENCHMARK(BM_LoadPcxTafi3)->Unit(benchmark::kMicrosecond);

}  // namespace
