// The sprite routines on their own: squares that lie partly or wholly off the screen.
#include <vector>

#include "tests/input/mouse_fixture.h"

namespace {

using input_test::differing_pixels;
using input_test::pattern_pixel;
using input_test::screen_copy;

struct SquareCase {
  int16_t x, y;
  uint16_t side;
};
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.side << " x " << c.side << " at " << c.x << ", " << c.y; }

class Sprites : public input_test::MouseTest, public ::testing::WithParamInterface<SquareCase> {};

bool on_screen(int column, int row) { return column >= 0 && row >= 0 && column < 640 && row < 480; }

TEST_P(Sprites, TouchOnlyThePartOnTheScreen) {
  const SquareCase& square = GetParam();
  const int count = square.side * square.side;
  // Image byte k is k % 251 + 1 (never 0), except that every seventh byte is transparent.
  std::vector<uint8_t> image(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) image[static_cast<std::size_t>(k)] = static_cast<uint8_t>(k % 7 == 3 ? 0 : k % 251 + 1);

  const uint8_t* memory = pc::video_memory();
  const std::vector<uint8_t> before(memory, memory + pc::video_memory_size());

  std::vector<uint8_t> saved(static_cast<std::size_t>(count), 0xAB);
  save_sprite_background(saved.data(), square.x, square.y, square.side);
  put_sprite(image.data(), square.x, square.y, square.side);

  std::vector<uint8_t> expected = background;
  for (int j = 0; j < square.side; ++j) {
    for (int i = 0; i < square.side; ++i) {
      const int column = square.x + i, row = square.y + j;
      const auto k = static_cast<std::size_t>(j * square.side + i);
      if (on_screen(column, row)) {
        EXPECT_EQ(saved[k], pattern_pixel(column, row));
        if (image[k] != 0) expected[static_cast<std::size_t>(row * 640 + column)] = image[k];
      } else {
        EXPECT_EQ(saved[k], 0xAB);  // skipped, not read
      }
    }
  }
  EXPECT_EQ(differing_pixels(screen_copy(), expected), 0);
  // Nothing beyond the screen was written.
  const std::vector<uint8_t> drawn(memory, memory + pc::video_memory_size());
  for (std::size_t i = 640 * 480; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], before[i]) << i;

  restore_sprite_background(saved.data(), square.x, square.y, square.side);
  const std::vector<uint8_t> restored(memory, memory + pc::video_memory_size());
  EXPECT_EQ(differing_pixels(restored, before), 0);
}

INSTANTIATE_TEST_SUITE_P(Squares, Sprites,
                         ::testing::Values(SquareCase{100, 100, 16},   // wholly on the screen
                                           SquareCase{250, 95, 16},    // across the bank boundary
                                           SquareCase{-8, -7, 16},     // off the top left
                                           SquareCase{632, 472, 16},   // off the bottom right
                                           SquareCase{-5, 470, 20},    // off the bottom left
                                           SquareCase{630, -10, 12},   // off the top right
                                           SquareCase{-16, 20, 16},    // just left of the screen
                                           SquareCase{640, 479, 16},   // just right of it
                                           SquareCase{300, 480, 16},   // just below it
                                           SquareCase{10, 10, 0}));    // empty

using SpriteRestore = input_test::MouseTest;

TEST_F(SpriteRestore, WritesZeroBytesToo) {
  const uint8_t zeros[4] = {0, 0, 0, 0};
  restore_sprite_background(zeros, 10, 10, 2);
  EXPECT_EQ(get_pixel(10, 10), 0);
  EXPECT_EQ(get_pixel(11, 11), 0);
  EXPECT_EQ(get_pixel(12, 10), pattern_pixel(12, 10));
}

}  // namespace
