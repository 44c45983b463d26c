// The 640 x 480 screen on a freshly switched-on PC, with a log of the banks that the drawing
// selects, and helpers to compare the whole screen with what a test expects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_compare.h"

namespace raster_test {

using loupe_test::first_difference;
using loupe_test::pixel;
using loupe_test::screen;
using loupe_test::Screen;
using loupe_test::SCREEN_BYTES;
using loupe_test::SCREEN_HEIGHT;
using loupe_test::SCREEN_WIDTH;

using Pixels = std::set<std::pair<int, int>>;

// A picture in which every pixel differs from its neighbours and none is 0.
inline uint8_t pattern_at(uint32_t index) {
  return static_cast<uint8_t>((index * 7 + index / SCREEN_WIDTH) % 251 + 1);
}

// The pixels of the screen that are not 0.
inline Pixels lit_pixels() {
  Pixels lit;
  for (uint32_t i = 0; i < SCREEN_BYTES; ++i) {
    if (pc::video_memory()[i] != 0) lit.insert({static_cast<int>(i % SCREEN_WIDTH), static_cast<int>(i / SCREEN_WIDTH)});
  }
  return lit;
}

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
    clear_screen(0);
    real_bank_routine = graphics_state.bank_routine;
    graphics_state.bank_routine = &log_bank;
    banks.clear();
  }
  void TearDown() override { graphics_state.bank_routine = real_bank_routine; }

  // Puts the pattern on the whole screen and starts the bank log afresh.
  static Screen paint_pattern() {
    Screen picture(SCREEN_BYTES);
    for (uint32_t i = 0; i < SCREEN_BYTES; ++i) picture[i] = pattern_at(i);
    put_screen_image(picture.data());
    banks.clear();
    return picture;
  }

  // Every bank number that the adapter was programmed with since the log started.
  static inline std::vector<uint8_t> banks;

 private:
  static void log_bank(uint8_t bank) {
    banks.push_back(bank);
    real_bank_routine(bank);
  }
  static inline BankRoutine real_bank_routine = nullptr;
};

}  // namespace raster_test
