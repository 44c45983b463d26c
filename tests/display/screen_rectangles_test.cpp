// Filled rectangles on the banked screen: rows split at bank boundaries, one bank selection per
// boundary met, nothing outside the rectangle touched.
#include <cstring>
#include <vector>

#include "display/screen.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

constexpr uint32_t BANKED_BYTES = 5 * 65536;  // the five banks of 640 x 480, the last one whole
constexpr uint8_t BACKGROUND = 0xEE;
constexpr uint8_t FILL = 5;

struct RectCase {
  const char* what;
  uint16_t x, y, width, height;
  uint64_t bank_selections;
  uint8_t bank_after;
};

class ScreenRectangles : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    enter_640x480();
    clear_screen(BACKGROUND);
  }
};

TEST_F(ScreenRectangles, FillsExactlyTheRectangleWithOneSelectionPerBoundary) {
  const RectCase cases[] = {
      // Row 101 wholly in bank 0; row 102 split at column 256; row 103 wholly in bank 1.
      {"row 102 in two pieces", 200, 100, 100, 3, 2, 1},
      // Row 102 from column 0 to 255 ends exactly at the window's end: bank 1 is selected,
      // and nothing is written into it for that row.
      {"row ending at the window's end", 0, 102, 256, 1, 2, 1},
      // Row 101 from column 256 on: the next row starts exactly at bank 1, offset 0.
      {"next row starting a bank", 256, 101, 10, 2, 2, 1},
      {"whole screen", 0, 0, 640, 480, 5, 4},
      {"last bank only", 384, 409, 256, 71, 1, 4},
      {"height 0 still selects the bank", 10, 300, 5, 0, 1, 2},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    clear_screen(BACKGROUND);
    select_bank(0);
    std::vector<uint8_t> expected(pc::video_memory(), pc::video_memory() + BANKED_BYTES);
    for (uint32_t row = c.y; row < static_cast<uint32_t>(c.y) + c.height; ++row) {
      std::memset(expected.data() + row * 640 + c.x, FILL, c.width);
    }
    graphics_state.colour = FILL;
    const uint64_t before = pc::counters().bank_register_writes;
    fill_screen_rect(c.x, c.y, c.width, c.height);
    EXPECT_EQ(pc::counters().bank_register_writes - before, c.bank_selections);
    EXPECT_EQ(graphics_state.current_bank, c.bank_after);
    EXPECT_EQ(pc::write_bank(), c.bank_after);
    EXPECT_EQ(std::memcmp(pc::video_memory(), expected.data(), BANKED_BYTES), 0);
  }
}

TEST_F(ScreenRectangles, RowCountIsTakenIn16Bits) {
  // y + height wraps to 2 in 16 bits: no row is below it, so nothing is filled.
  graphics_state.colour = FILL;
  fill_screen_rect(0, 10, 4, 65528);
  EXPECT_EQ(screen_byte(10 * 640), BACKGROUND);
  EXPECT_EQ(graphics_state.current_bank, 0);
}

TEST_F(ScreenRectangles, FillsThe320x200ScreenInBankZero) {
  ASSERT_TRUE(set_mode(MODE_320X200));
  clear_screen(BACKGROUND);
  graphics_state.colour = FILL;
  fill_screen_rect(310, 190, 10, 10);
  EXPECT_EQ(screen_byte(199 * 320 + 319), FILL);
  EXPECT_EQ(screen_byte(189 * 320 + 319), BACKGROUND);
  EXPECT_EQ(screen_byte(199 * 320 + 309), BACKGROUND);
  EXPECT_EQ(graphics_state.current_bank, 0);
}

using PixelBuffers = DisplayTest;

TEST_F(PixelBuffers, BufferOperationsFollowTheBufferSizeNotTheScreen) {
  enter_640x480();
  graphics_state.buffer_width = 7;
  graphics_state.buffer_height = 5;
  std::vector<uint8_t> buffer(40, 0xAA);
  clear_buffer(buffer.data(), 3);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 35, 3), 35);
  EXPECT_EQ(std::count(buffer.begin() + 35, buffer.end(), 0xAA), 5);
  buffer_put_pixel(buffer.data(), 6, 4, 9);
  buffer_put_pixel(buffer.data(), 0, 1, 8);
  EXPECT_EQ(buffer[4 * 7 + 6], 9);
  EXPECT_EQ(buffer[7], 8);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 35, 3), 33);
}

TEST_F(PixelBuffers, CopyBytesCopiesTheCountAndNoMore) {
  const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  uint8_t destination[6] = {0, 0, 0, 0, 0, 0};
  copy_bytes(destination, source, 5);
  const uint8_t expected[6] = {1, 2, 3, 4, 5, 0};
  EXPECT_EQ(std::memcmp(destination, expected, 6), 0);
}

}  // namespace
}  // namespace display_test
