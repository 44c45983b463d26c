// The view's rows alone, without the emulated machine: the demo's 610 x 470 view of a 640 x 800
// picture copied to a 640 x 480 screen at (15, 5) through 64 KB banks, as the view's put walks
// them: one copy of rows for each bank's whole rows, two pieces for a row that straddles two
// banks. A plain program (loupe_row_copy_timing in the benchmarks' build), so that it also builds
// with emscripten and the page's path can be timed in Node's V8 (Google Benchmark is not built
// for WebAssembly):
//
//   em++ -O3 -msimd128 -mbulk-memory -std=c++20 -I. -sENVIRONMENT=node -sINITIAL_MEMORY=33554432
//     bench/timing/row_copy_timing.cpp platform/row_copies.cpp -o /tmp/rows.js
//   node --no-experimental-fetch /tmp/rows.js [SCREEN_AT PICTURE_AT [ROWS]]
//
// SCREEN_AT and PICTURE_AT place the screen and the picture that many bytes into a 64-byte line
// (by default 48 and 0); ROWS cuts each bank's rows into copies of at most that many rows. It prints the median time of a frame's rows, of one bulk copy of the
// view's bytes (the least a move of them can cost) and a checksum of the screen after a fixed run,
// which is the same on every build that copies the same rows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "bench/timing/median_frame_time.h"

namespace {

constexpr uint32_t PICTURE_WIDTH = 640, PICTURE_HEIGHT = 800, SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
constexpr uint32_t VIEW_X = 15, VIEW_Y = 5, VIEW_WIDTH = 610, VIEW_HEIGHT = 470;
constexpr uint32_t BANK = 65536;

struct View {
  std::vector<uint8_t> picture_memory, screen_memory;
  uint8_t* picture;
  uint8_t* screen;
  uint32_t scroll = 0;
  uint32_t most_rows;

  View(uint32_t screen_at, uint32_t picture_at, uint32_t rows_a_copy)
      : picture_memory(PICTURE_WIDTH * PICTURE_HEIGHT + 128), screen_memory(SCREEN_WIDTH * SCREEN_HEIGHT + 128),
        most_rows(rows_a_copy) {
    picture = line_start(picture_memory) + picture_at;
    screen = line_start(screen_memory) + screen_at;
    for (uint32_t i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; ++i) picture[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  }
  static uint8_t* line_start(std::vector<uint8_t>& bytes) {
    const auto at = reinterpret_cast<uintptr_t>(bytes.data());
    return bytes.data() + ((64 - (at & 63)) & 63);
  }

  // The rows of each bank in one copy, as the view's put does.
  void put() {
    const uint8_t* from = picture + scroll * PICTURE_WIDTH;
    uint32_t row = 0;
    while (row < VIEW_HEIGHT) {
      const uint32_t offset = (VIEW_Y + row) * SCREEN_WIDTH + VIEW_X;
      const uint32_t bank_end = (offset / BANK + 1) * BANK;
      if (offset + VIEW_WIDTH > bank_end) {  // the row straddles two banks
        const uint32_t first = bank_end - offset;
        std::memcpy(screen + offset, from + row * PICTURE_WIDTH, first);
        std::memcpy(screen + bank_end, from + row * PICTURE_WIDTH + first, VIEW_WIDTH - first);
        ++row;
        continue;
      }
      uint32_t run = (bank_end - offset - VIEW_WIDTH) / SCREEN_WIDTH + 1;
      run = std::min({run, VIEW_HEIGHT - row, most_rows});
      pc::dev::copy_rows(screen + offset, SCREEN_WIDTH, from + row * PICTURE_WIDTH, PICTURE_WIDTH, VIEW_WIDTH, run);
      row += run;
    }
  }
  void bulk() { std::memcpy(screen, picture + scroll * PICTURE_WIDTH, VIEW_WIDTH * VIEW_HEIGHT); }
  void move() { scroll = scroll == PICTURE_HEIGHT - VIEW_HEIGHT ? 0 : scroll + 1; }
};

}  // namespace

int main(int argc, char** argv) {
  const uint32_t screen_at = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) % 64 : 48;
  const uint32_t picture_at = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) % 64 : 0;
  const uint32_t most_rows = argc > 3 ? std::max(1, std::atoi(argv[3])) : VIEW_HEIGHT;
  View view(screen_at, picture_at, most_rows);
  for (uint32_t f = 0; f < 1000; ++f) {
    view.put();
    view.move();
  }
  uint32_t sum = 0;
  for (uint32_t i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) sum = sum * 31u + view.screen[i];
  std::printf("checksum %08x\n", sum);
  const double rows = timing::median_us([&] {
    view.put();
    view.move();
  });
  const double bulk = timing::median_us([&] {
    view.bulk();
    view.move();
  });
  // Read the screen again, so that no copy into it is dropped as unused.
  for (uint32_t i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i += 61) sum += view.screen[i];
  std::printf("rows %.3f us, bulk %.3f us (screen at %u, picture at %u, at most %u rows a copy; %08x)\n", rows,
              bulk, screen_at, picture_at, most_rows, sum);
}
