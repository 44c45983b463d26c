// The arithmetic of the animation loop: the speed table, the clamp and bounce at the edges of the
// 610 x 790 area, the scroll of the view, and the picture size taken from the header.
#include <gtest/gtest.h>

#include <cstring>

#include "app/demonstration.h"
#include "app/lens_motion.h"
#include "display/graphics_state.h"

namespace {

// The cases sit on both sides of the later steps of the table: 3 ticks still give 20 and 4 give
// 60, 9 give 60 and 10 give 100. The largest uint32_t checks that a huge count stays in the top
// step and is not taken as negative.
TEST(DemoMotion, SpeedFollowsTheTicksOfTheFrame) {
  struct Case {
    uint32_t ticks;
    int32_t speed;
  };
  for (const Case c : {Case{0, 5}, {1, 10}, {2, 20}, {3, 20}, {4, 60}, {9, 60}, {10, 100}, {25, 100},
                       {0xFFFFFFFFu, 100}}) {
    EXPECT_EQ(speed_for_ticks(c.ticks), c.speed) << c.ticks << " ticks";
  }
}

TEST(DemoMotion, NewSpeedKeepsEachDirection) {
  struct Case {
    int32_t vx, vy;
    uint32_t ticks;
    int32_t new_vx, new_vy;
  };
  // Only the sign of the old velocity survives; its size is replaced by the new speed, so -100 at
  // 1 tick becomes -10. Zero counts as negative: 0 at 2 ticks gives -20.
  for (const Case c : {Case{20, 20, 4, 60, 60}, {-20, 20, 0, -5, 5}, {20, -100, 1, 10, -10}, {-60, -60, 12, -100, -100},
                       {0, 0, 2, -20, -20}}) {
    LensMotion m;
    m.vx = c.vx;
    m.vy = c.vy;
    adapt_lens_speed(m, c.ticks);
    EXPECT_EQ(m.speed, speed_for_ticks(c.ticks));
    EXPECT_EQ(m.vx, c.new_vx) << c.vx << " with " << c.ticks << " ticks";
    EXPECT_EQ(m.vy, c.new_vy) << c.vy << " with " << c.ticks << " ticks";
  }
}

// One move from (x, y) with velocity (vx, vy) at speed 20.
struct MoveCase {
  const char* what;
  int32_t x, y, vx, vy;
  int32_t moved_x, moved_y, moved_vx, moved_vy, scroll;
};

TEST(DemoMotion, MoveClampsAndBouncesAtTheEdges) {
  // The edge test applies to the position after the step. From x = 450 a step of 20 gives 470,
  // which is clamped to 460 and turns vx to -20; landing exactly on 460 turns it too. Scroll
  // follows the moved y, so y = 280 gives 120.
  const MoveCase cases[] = {
      {"first frame", 0, 0, 20, 20, 20, 20, 20, 20, 0},
      {"x past the right edge", 450, 100, 20, 20, 460, 120, -20, 20, 0},
      {"y past the bottom edge", 100, 630, 20, 20, 120, 640, 20, -20, 320},
      {"both edges at once", 450, 630, 20, 20, 460, 640, -20, -20, 320},
      {"exactly onto the right edge", 440, 300, 20, -20, 460, 280, -20, -20, 120},
      {"x past the left edge", 10, 300, -20, 20, 0, 320, 20, 20, 160},
      {"y past the top edge", 300, 15, 20, -20, 320, 0, 20, 20, 0},
      {"both back at the origin", 5, 5, -20, -20, 0, 0, 20, 20, 0},
      {"a 100-pixel step after a long dialog", 400, 600, 100, 100, 460, 640, -20, -20, 320},
      {"inside: nothing turns", 200, 400, -20, 20, 180, 420, -20, 20, 260},
  };
  for (const MoveCase& c : cases) {
    LensMotion m;
    m.x = c.x;
    m.y = c.y;
    m.vx = c.vx;
    m.vy = c.vy;
    // Set apart from vx and vy because a bounce takes its new velocity from speed: the case that
    // arrives with 100 leaves with -20, not -100.
    m.speed = 20;
    move_lens(m);
    EXPECT_EQ(m.x, c.moved_x) << c.what;
    EXPECT_EQ(m.y, c.moved_y) << c.what;
    EXPECT_EQ(m.vx, c.moved_vx) << c.what;
    EXPECT_EQ(m.vy, c.moved_vy) << c.what;
    EXPECT_EQ(m.scroll, c.scroll) << c.what;
    EXPECT_EQ(m.speed, 20) << c.what;
  }
}

// scroll is 0 up to y = 160, y - 160 up to 480, and 320 from there to 640.
TEST(DemoMotion, ViewScrollsAfterTheLens) {
  for (int32_t y = 0; y <= LENS_Y_LIMIT; ++y) {
    LensMotion m;
    m.x = 200;
    m.y = y;
    // With no velocity the move leaves y where the loop put it, so scroll is checked for exactly
    // that row.
    m.vx = 0;
    m.vy = 0;
    move_lens(m);
    const int32_t expected = y <= 160 ? 0 : (y >= 480 ? 320 : y - 160);
    ASSERT_EQ(m.scroll, expected) << "y " << y;
  }
}

// The lens's square and the view never leave the 610 x 790 area, whatever the frame times.
TEST(DemoMotion, LongRunStaysInsideTheArea) {
  LensMotion m;
  uint32_t ticks = 7;
  for (int frame = 0; frame < 20000; ++frame) {
    move_lens(m);
    ASSERT_GE(m.x, 0);
    ASSERT_LE(m.x + LENS_SIZE, LENS_AREA_WIDTH);
    ASSERT_GE(m.y, 0);
    ASSERT_LE(m.y + LENS_SIZE, LENS_AREA_HEIGHT);
    ASSERT_GE(m.y, m.scroll) << "the lens is in the view";
    ASSERT_LE(m.y + LENS_SIZE, m.scroll + VIEW_HEIGHT);
    ASSERT_LE(m.scroll + VIEW_HEIGHT, LENS_AREA_HEIGHT);
    // The fixed seed and the wrapping 32-bit product repeat the same sequence in every run. The
    // full value is carried on and reduced to 0 .. 15 only for the call, so the sequence is not
    // confined to 16 states.
    ticks = (ticks * 1103515245u + 12345u) >> 8;  // some frame durations of 0 .. 15 ticks
    adapt_lens_speed(m, ticks % 16);
  }
}

TEST(DemoMotion, BufferSizeComesFromTheHeader) {
  struct Case {
    uint16_t xmin, ymin, xmax, ymax;
    uint16_t width, height;
  };
  // Both corners belong to the picture, so the width is xmax - xmin + 1: 649 - 10 + 1 = 640. With
  // xmax one below xmin the same sum gives 0.
  for (const Case c : {Case{0, 0, 639, 799, 640, 800}, {0, 0, 609, 789, 610, 790}, {10, 20, 649, 819, 640, 800},
                       {5, 0, 4, 0, 0, 1}}) {
    PcxHeader header;
    std::memset(&header, 0, sizeof header);
    header.xmin = c.xmin;
    header.ymin = c.ymin;
    header.xmax = c.xmax;
    header.ymax = c.ymax;
    // The state is global, so it is cleared to keep one case's size from passing as the next
    // one's.
    graphics_state = GraphicsState{};
    address_picture(header);
    EXPECT_EQ(graphics_state.buffer_width, c.width);
    EXPECT_EQ(graphics_state.buffer_height, c.height);
  }
}

}  // namespace
