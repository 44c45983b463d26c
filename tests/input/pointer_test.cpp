// The software pointer: drawn by the event handler as the driver reports movements, shown and
// hidden by the program, with the screen under it put back exactly.
#include <functional>
#include <utility>
#include <vector>

#include "tests/input/mouse_fixture.h"

namespace {

using input_test::differing_pixels;
using input_test::screen_copy;
using input_test::with_shape;

class Pointer : public input_test::MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    ASSERT_EQ(mouse_init(), 1);
  }
  void TearDown() override { pc::set_frame_hook(nullptr); }
};

TEST_F(Pointer, ShownAndMovedByTheDriverAndHiddenAgain) {
  show_pointer();
  EXPECT_EQ(pointer_is_visible(), 1);
  EXPECT_EQ(differing_pixels(screen_copy(), expected_with_pointer()), 0);

  pc::mouse_place(100, 50);
  EXPECT_EQ(mouse_state.x, 100);
  EXPECT_EQ(mouse_state.y, 50);
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[0], 100, 50)), 0);

  pc::mouse_motion(-3, 4);
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[0], 97, 54)), 0);

  hide_pointer();
  EXPECT_EQ(pointer_is_visible(), 0);
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);

  // Hidden, the handler only keeps the position.
  pc::mouse_place(200, 300);
  EXPECT_EQ(mouse_state.x, 200);
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

// At 640 pixels a row, row 102 crosses from bank 0 into bank 1 at column 256.
TEST_F(Pointer, HandlerDrawingAcrossBanksLeavesTheProgramsBankSelected) {
  show_pointer();
  for (uint8_t bank : {uint8_t{0}, uint8_t{1}, uint8_t{3}}) {
    select_bank(bank);
    pc::mouse_place(bank % 2 ? 250 : 248, 95);
    EXPECT_EQ(graphics_state.current_bank, bank);
    EXPECT_EQ(pc::write_bank(), bank);
    EXPECT_EQ(pc::read_bank(), bank);
    EXPECT_EQ(differing_pixels(screen_copy(), expected_with_pointer()), 0) << int{bank};
  }
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

TEST_F(Pointer, MovesWithinOneBlockOfDriverUnitsDoNotRedraw) {
  show_pointer();
  // A pixel under the arrow's transparent corner changed behind the pointer's back: a redraw
  // would put the saved background back over it.
  put_pixel(320 + 15, 240, 0xEE);
  set_mouse_sensitivity({10, 10, 50});  // 1.6 driver units a mickey
  pc::mouse_motion(1, 1);
  pc::mouse_motion(1, 1);
  pc::mouse_motion(1, 1);
  EXPECT_EQ(pc::mouse_driver_x(), 8 * 320 + 4);
  EXPECT_EQ(mouse_state.x, 320);
  EXPECT_EQ(get_pixel(320 + 15, 240), 0xEE);

  pc::mouse_motion(2, 2);  // five mickeys in all make eight units: the next pixel
  EXPECT_EQ(mouse_state.x, 321);
  EXPECT_EQ(get_pixel(320 + 15, 240), input_test::pattern_pixel(335, 240));
}

TEST_F(Pointer, ShowTwiceAndHideOnceLeavesItHidden) {
  show_pointer();
  show_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), expected_with_pointer()), 0);
  hide_pointer();
  EXPECT_EQ(pointer_is_visible(), 0);
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

TEST_F(Pointer, ShapeChangeWhileVisibleRedrawsWithTheNewHotSpot) {
  show_pointer();
  for (uint8_t shape = 1; shape < CURSOR_SHAPE_COUNT; ++shape) {
    set_pointer_shape(shape);
    EXPECT_EQ(mouse_state.shape, shape);
    EXPECT_EQ(differing_pixels(screen_copy(), expected_with_pointer()), 0) << int{shape};
  }
  set_pointer_shape(0);
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

TEST_F(Pointer, ShapeIndicesFromFourteenAreIgnored) {
  set_pointer_shape(3);
  show_pointer();
  const std::vector<uint8_t> shown = screen_copy();
  for (uint8_t shape : {uint8_t{14}, uint8_t{15}, uint8_t{255}}) {
    set_pointer_shape(shape);
    EXPECT_EQ(mouse_state.shape, 3);
    EXPECT_EQ(differing_pixels(screen_copy(), shown), 0);
  }
}

TEST_F(Pointer, ShapeChangeWhileHiddenDrawsNothing) {
  set_pointer_shape(1);
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
  show_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[1], 320, 240)), 0);
}

TEST_F(Pointer, PositionSetWhileVisibleMovesIt) {
  show_pointer();
  set_pointer_position(17, 400);
  EXPECT_EQ(pc::mouse_driver_x(), 8 * 17);
  EXPECT_EQ(pc::mouse_driver_y(), 8 * 400);
  EXPECT_EQ(pointer_is_visible(), 1);
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[0], 17, 400)), 0);
}

struct EdgeCase {
  uint8_t shape;
  uint16_t x, y;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << "shape " << int{c.shape} << " at " << c.x << ", " << c.y; }

class PointerAtTheEdge : public Pointer, public ::testing::WithParamInterface<EdgeCase> {};

// Near the edges the pointer is clipped: nothing outside the screen is read or written, and
// hiding it puts back exactly what was on the screen.
TEST_P(PointerAtTheEdge, IsClippedAndRestoredExactly) {
  const EdgeCase& edge = GetParam();
  const uint8_t* memory = pc::video_memory();
  const std::vector<uint8_t> all_memory(memory, memory + pc::video_memory_size());
  for (auto& byte : mouse_state.background) byte = 0xAB;

  set_pointer_shape(edge.shape);
  set_pointer_position(edge.x, edge.y);
  show_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[edge.shape], edge.x, edge.y)), 0);
  // The saved bytes of pixels off the screen are left alone.
  const CursorShape& shape = cursor_shapes[edge.shape];
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      const int column = edge.x - shape.hot_column + i;
      const int row = edge.y - shape.hot_row + j;
      const bool on_screen = column >= 0 && row >= 0 && column < 640 && row < 480;
      const uint8_t saved = mouse_state.background[j * 16 + i];
      if (on_screen) {
        EXPECT_EQ(saved, input_test::pattern_pixel(column, row));
      } else {
        EXPECT_EQ(saved, 0xAB);
      }
    }
  }

  hide_pointer();
  const std::vector<uint8_t> after(memory, memory + pc::video_memory_size());
  EXPECT_EQ(differing_pixels(after, all_memory), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, PointerAtTheEdge,
                         ::testing::Values(EdgeCase{1, 0, 0},      // cross-hair off the top left
                                           EdgeCase{1, 639, 479},  // and off the bottom right
                                           EdgeCase{0, 639, 479},  // arrow: one pixel shows
                                           EdgeCase{8, 0, 479},    // figure: hot spot on its left edge
                                           EdgeCase{4, 632, 3}));  // hourglass at the top right

// Slow bank switches let display frames, and with them the frame hook's mouse input, fall inside
// a single drawing operation.
class PointerUnderLoad : public Pointer {
 protected:
  void SetUp() override {
    pc::Profile profile;
    profile.port_access_ns = 10'000'000;  // a bank switch takes more than half a frame
    input_test::switch_on(profile);
    enter_640x480();
    ASSERT_EQ(mouse_init(), 1);
  }

  // Places the mouse at each of the positions at the next frame starts while armed.
  void feed_at_frames(std::vector<std::pair<int, int>> positions) {
    pending = std::move(positions);
    pc::set_frame_hook([this] {
      if (!armed || pending.empty()) return;
      const auto [x, y] = pending.front();
      pending.erase(pending.begin());
      pc::mouse_place(x, y);
    });
  }

  bool armed = false;
  std::vector<std::pair<int, int>> pending;
};

TEST_F(PointerUnderLoad, EventInTheMiddleOfABankedFillLeavesTheFillInItsPlace) {
  set_pointer_position(480, 280);
  show_pointer();
  feed_at_frames({{500, 300}, {520, 330}, {540, 360}});
  graphics_state.colour = 0xF0;
  armed = true;
  fill_screen_rect(0, 90, 640, 161);  // rows 90 to 250: banks 0, 1 and 2
  armed = false;
  EXPECT_NE(mouse_state.x, 480);  // the handler ran during the fill
  pc::advance_ns(1000);           // anything still queued
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(mouse_state.x, 540);
  EXPECT_EQ(mouse_state.y, 360);

  std::vector<uint8_t> filled = background;
  for (std::size_t i = 90 * 640; i < 251 * 640; ++i) filled[i] = 0xF0;
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(filled, cursor_shapes[0], 540, 360)), 0);
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), filled), 0);
}

TEST_F(PointerUnderLoad, EventWhileThePointerIsBeingShownMovesItAfterwards) {
  set_pointer_position(250, 95);  // across the bank boundary of row 102
  feed_at_frames({{400, 200}});
  armed = true;
  show_pointer();
  armed = false;
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(mouse_state.x, 400);
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[0], 400, 200)), 0);
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

TEST_F(PointerUnderLoad, EventWhileThePointerIsBeingHiddenLeavesNothingBehind) {
  set_pointer_position(250, 95);
  show_pointer();
  feed_at_frames({{300, 100}});
  armed = true;
  hide_pointer();
  armed = false;
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(mouse_state.x, 300);
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
  show_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[0], 300, 100)), 0);
}

TEST_F(PointerUnderLoad, EventWhileTheShapeChangesDrawsTheNewShapeInTheNewPlace) {
  set_pointer_position(250, 95);
  show_pointer();
  feed_at_frames({{260, 110}});
  armed = true;
  set_pointer_shape(1);
  armed = false;
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(differing_pixels(screen_copy(), with_shape(background, cursor_shapes[1], 260, 110)), 0);
  hide_pointer();
  EXPECT_EQ(differing_pixels(screen_copy(), background), 0);
}

}  // namespace
