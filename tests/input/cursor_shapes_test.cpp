// The built-in pointer shapes: their hot spots, and that each hot spot falls on the drawing.
#include "tests/input/input_fixture.h"

namespace {

TEST(CursorShapes, HotSpotsAsTheirPointsOfAction) {
  const int hot_spots[CURSOR_SHAPE_COUNT][2] = {{0, 0}, {8, 7}, {8, 8}, {7, 0}, {8, 8}, {8, 8}, {8, 8},
                                                {8, 8}, {0, 11}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  static_assert(sizeof cursor_shapes == CURSOR_SHAPE_COUNT * 258);
  for (int i = 0; i < CURSOR_SHAPE_COUNT; ++i) {
    const CursorShape& shape = cursor_shapes[i];
    EXPECT_EQ(shape.hot_column, hot_spots[i][0]) << i;
    EXPECT_EQ(shape.hot_row, hot_spots[i][1]) << i;
    EXPECT_NE(shape.pixels[shape.hot_row * 16 + shape.hot_column], 0) << "hot spot of shape " << i;
  }
}

TEST(CursorShapes, HourglassSandRunsDown) {
  // The yellow sand in the upper half (rows 0..7) shrinks and in the lower half grows.
  int previous_upper = 257, previous_lower = -1;
  for (int i = 4; i <= 7; ++i) {
    int upper = 0, lower = 0;
    for (int p = 0; p < 256; ++p) {
      if (cursor_shapes[i].pixels[p] != 11) continue;
      (p / 16 < 8 ? upper : lower) += 1;
    }
    EXPECT_LT(upper, previous_upper) << i;
    EXPECT_GT(lower, previous_lower) << i;
    previous_upper = upper;
    previous_lower = lower;
  }
}

}  // namespace
