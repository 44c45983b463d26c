// A picture in memory for the lens tests, and the lens caches emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/bulge.h"
#include "app/convex_lens.h"
#include "display/graphics_state.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace lens_test {

constexpr uint16_t PICTURE_WIDTH = 200;
constexpr uint16_t PICTURE_HEIGHT = 180;
// Where the lens square sits in the picture.
constexpr uint16_t LENS_X = 20;
constexpr uint16_t LENS_Y = 10;

// A fixed pattern without zeros, so that no pixel of it is transparent.
inline uint8_t pattern_pixel(uint32_t x, uint32_t y) {
  return static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 11) % 255 + 1);
}

// FNV-1a over n bytes: golden images are kept as hashes.
inline uint64_t image_hash(const uint8_t* bytes, uint32_t n) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint32_t i = 0; i < n; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

class LensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    free_lens_work_images();
    pc::power_on(pc::Profile{});
    pc::set_stdout_echo(false);
    graphics_state = GraphicsState{};
    graphics_state.buffer_width = PICTURE_WIDTH;
    graphics_state.buffer_height = PICTURE_HEIGHT;
    picture.assign(uint32_t{PICTURE_WIDTH} * PICTURE_HEIGHT, 0);
    // The block under the lens of the tests counts in window coordinates.
    fill_window([](uint32_t x, uint32_t y) { return pattern_pixel(x, y); });
    live_at_start = pc::live_allocations();
  }

  void TearDown() override {
    if (save != nullptr) pc::mem_free(save);
    save = nullptr;
    free_lens_work_images();
    EXPECT_EQ(pc::live_allocations(), live_at_start) << "a lens image leaked or was freed twice";
  }

  // Fills the whole picture so that window pixel (x, y) at (LENS_X, LENS_Y) gets value(x, y).
  void fill_window(const std::function<uint8_t(uint32_t, uint32_t)>& value) {
    for (uint32_t y = 0; y < PICTURE_HEIGHT; ++y) {
      for (uint32_t x = 0; x < PICTURE_WIDTH; ++x) {
        picture[y * PICTURE_WIDTH + x] = value(x - LENS_X, y - LENS_Y);
      }
    }
  }

  uint8_t& at(uint32_t x, uint32_t y) { return picture[y * PICTURE_WIDTH + x]; }

  std::vector<uint8_t> picture;
  PixelBuffer save = nullptr;
  std::size_t live_at_start = 0;
};

}  // namespace lens_test
