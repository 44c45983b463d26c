// The mouse tests' screen: 640 x 480 x 256 on the default adapter with a known pattern on it, and
// what the screen must show with the pointer drawn over that pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "display/adapter.h"
#include "display/screen.h"
#include "tests/input/input_fixture.h"

namespace input_test {

constexpr uint16_t SCREEN_WIDTH = 640;
constexpr uint16_t SCREEN_HEIGHT = 480;

// Non-zero everywhere, different in neighbouring pixels and rows.
inline uint8_t pattern_pixel(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 13) % 200); }

inline std::vector<uint8_t> screen_copy() {
  const uint8_t* memory = pc::video_memory();
  return std::vector<uint8_t>(memory, memory + SCREEN_WIDTH * SCREEN_HEIGHT);
}

// The screen with a shape's visible pixels drawn over it, hot spot at (x, y), clipped.
inline std::vector<uint8_t> with_shape(std::vector<uint8_t> screen, const CursorShape& shape, int x, int y) {
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      const int column = x - shape.hot_column + i;
      const int row = y - shape.hot_row + j;
      const uint8_t colour = shape.pixels[j * 16 + i];
      if (colour == 0 || column < 0 || row < 0 || column >= SCREEN_WIDTH || row >= SCREEN_HEIGHT) continue;
      screen[static_cast<std::size_t>(row * SCREEN_WIDTH + column)] = colour;
    }
  }
  return screen;
}

// Counts the pixels in which two screens differ (0 when equal), so failures stay readable.
inline int differing_pixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

class MouseTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    enter_640x480();
  }

  void enter_640x480() {
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
    std::vector<uint8_t> image(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) image[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = pattern_pixel(x, y);
    put_screen_image(image.data());
    background = screen_copy();
  }

  // The screen as it must look with the current shape's pointer at MouseState's position.
  std::vector<uint8_t> expected_with_pointer() const {
    return with_shape(background, cursor_shapes[mouse_state.shape], mouse_state.x, mouse_state.y);
  }

  std::vector<uint8_t> background;
};

}  // namespace input_test
