// The lens's gather alone, without the emulated machine: the demo's 150 px lens at zoom 1.5 moving
// down a 640 x 800 picture, the block copied out of the picture and the lens gathered over it, as
// draw_convex_lens does a frame. A plain program (loupe_lens_timing in the benchmarks' build), so
// that it also builds with emscripten and the page's path can be timed in Node's V8 in seconds
// (Google Benchmark is not built for WebAssembly):
//
//   em++ -O3 -msimd128 -mbulk-memory -std=c++20 -I. -sENVIRONMENT=node -sINITIAL_MEMORY=33554432
//     bench/timing/lens_gather_timing.cpp app/lens_gather.cpp app/lens_tables.cpp -o /tmp/lens.js
//   node --no-experimental-fetch /tmp/lens.js   (Debian's emscripten would fetch the module)
//
// It prints the median time of a frame (block copy and gather), of the gather alone, and a
// checksum of the picture and the lens image after a fixed run, which is the same on every build
// that draws the same lens.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/lens_gather.h"
#include "bench/timing/median_frame_time.h"

namespace {

constexpr uint32_t PICTURE_WIDTH = 640, PICTURE_HEIGHT = 800;
constexpr uint16_t SIZE = 150;
constexpr uint16_t HALF = SIZE / 2;
constexpr uint16_t SPAN = 100;  // trunc(150 / 1.5)

struct Lens {
  std::vector<uint8_t> picture, map, save, image;
  uint32_t y = 300;

  Lens() : picture(PICTURE_WIDTH * PICTURE_HEIGHT), map(lens_source_map_bytes(SIZE)), save(SIZE * SIZE),
           image(SIZE * SIZE) {
    for (uint32_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    // Some transparent pixels, so that the lens's colour 0 shows the block through.
    for (uint32_t i = 0; i < picture.size(); i += 7) picture[i] = 0;
    build_lens_source_map(map.data(), image.data(), SIZE, HALF, SPAN);
  }

  void copy_block() {
    const uint8_t* from = picture.data() + y * PICTURE_WIDTH + 200;
    for (uint32_t row = 0; row < SIZE; ++row) std::memcpy(&save[row * SIZE], from + row * PICTURE_WIDTH, SIZE);
  }
  void gather() {
    gather_lens(map.data(), save.data(), image.data(), picture.data() + y * PICTURE_WIDTH + 200, PICTURE_WIDTH,
                SIZE, SIZE, SIZE);
  }
  void move() { y = y == 600 ? 300 : y + 1; }
};

uint32_t checksum(const std::vector<uint8_t>& bytes, uint32_t sum) {
  for (const uint8_t b : bytes) sum = sum * 31u + b;
  return sum;
}

}  // namespace

int main() {
  {
    Lens lens;
    for (uint32_t f = 0; f < 1000; ++f) {
      lens.copy_block();
      lens.gather();
      lens.move();
    }
    std::printf("checksum %08x\n", checksum(lens.image, checksum(lens.picture, 0)));
  }
  Lens lens;
  const double frame = timing::median_us([&] {
    lens.copy_block();
    lens.gather();
    lens.move();
  });
  // The same block each frame: the gather writes only the picture, never the block it reads.
  lens.copy_block();
  const double gather = timing::median_us([&] { lens.gather(); });
  std::printf("frame %.2f us, gather %.2f us\n", frame, gather);
}
