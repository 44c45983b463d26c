// The text console: lines from column 0 at the BIOS cursor's row, scrolling at the bottom, the
// blank fill, the adapter name and the mode-dependent clear.
#include <cstring>
#include <string>

#include "display/screen.h"
#include "display/text_console.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

// INT 10h function 02h takes the row in DH and the column in DL: row 5, column 30 is passed as
// 0x051E.
void move_bios_cursor(uint8_t row, uint8_t column) {
  pc::Registers regs;
  regs.set_ax(0x0200);
  regs.set_dx(static_cast<uint16_t>(row << 8 | column));
  pc::int86(0x10, regs);
}

class TextConsole : public DisplayTest {
 protected:
  // Each row r is filled with the letter 'A' + r in attribute 0x1E, so moves and overwrites show.
  void SetUp() override {
    // The base set-up comes first because it resets the globals, and set_mode fails unless an
    // adapter is chosen. The letters go in last, since a BIOS mode set blanks the text screen.
    DisplayTest::SetUp();
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_TEXT));
    for (uint32_t r = 0; r < 25; ++r) {
      for (uint32_t c = 0; c < 80; ++c) {
        uint8_t* cell = pc::linear(0xB8000 + r * 160 + 2 * c);
        cell[0] = static_cast<uint8_t>('A' + r);
        cell[1] = 0x1E;
      }
    }
  }
};

// The message is stored with its closing zero: "hello" takes columns 0 to 4 and the zero column 5,
// where text_row stops reading. Column 6 is thus the first cell left alone.
TEST_F(TextConsole, WritesFromColumn0WhateverTheCursorsColumnAndMovesDownOneRow) {
  move_bios_cursor(5, 30);
  console_write_line("hello");
  EXPECT_EQ(text_row(5), "hello");
  EXPECT_EQ(text_char(5, 6), 'F');        // the rest of the row stays
  EXPECT_EQ(text_attribute(5, 0), 0x1E);  // attributes are not changed
  EXPECT_EQ(text_row(6), std::string(80, 'G'));
  EXPECT_EQ(pc::cursor_row(), 6);
  EXPECT_EQ(pc::cursor_column(), 0);
}

TEST_F(TextConsole, TheEmptyMessageWritesOnlyItsZero) {
  move_bios_cursor(3, 0);
  console_write_line("");
  EXPECT_EQ(text_char(3, 0), 0);
  EXPECT_EQ(text_char(3, 1), 'D');
  EXPECT_EQ(pc::cursor_row(), 4);
}

// The line is written on row 24 first and the scroll then carries it to row 23, attributes
// included. Row 0 is lost, so 'B' is on top and the 'X' of row 23 ends up on row 22. The freed
// bottom row is blanked in attribute 0x07, not in the colours around it.
TEST_F(TextConsole, AtTheLastRowTheScreenScrollsUp) {
  move_bios_cursor(24, 0);
  console_write_line("last");
  EXPECT_EQ(text_row(0), std::string(80, 'B'));
  EXPECT_EQ(text_row(22), std::string(80, 'X'));
  EXPECT_EQ(text_row(23), "last");
  EXPECT_EQ(text_attribute(23, 0), 0x1E);
  for (uint32_t c = 0; c < 80; ++c) {
    EXPECT_EQ(text_char(24, c), ' ');
    EXPECT_EQ(text_attribute(24, c), 0x07);
  }
  EXPECT_EQ(pc::cursor_row(), 24);
  EXPECT_EQ(pc::cursor_column(), 0);
}

// The screen is 80 * 25 cells of two bytes, 4000 in all, and the bytes behind it must survive.
// From row 22 only 3 * 80 = 240 of the 300 characters fit, and the other 60 are dropped. From row
// 24 only 80 fit, and the scroll then moves them to row 23.
TEST_F(TextConsole, ALongMessageRunsOnButNeverPastTheScreen) {
  uint8_t after_screen[64];
  std::memcpy(after_screen, pc::linear(0xB8000 + 4000), sizeof after_screen);
  const std::string long_message(300, 'z');
  move_bios_cursor(22, 0);
  console_write_line(long_message.c_str());
  EXPECT_EQ(text_row(22), std::string(80, 'z'));
  EXPECT_EQ(text_row(23), std::string(80, 'z'));  // run on, the cursor moves one row only
  EXPECT_EQ(pc::cursor_row(), 23);
  move_bios_cursor(24, 0);
  console_write_line(long_message.c_str());
  EXPECT_EQ(std::memcmp(after_screen, pc::linear(0xB8000 + 4000), sizeof after_screen), 0);
  EXPECT_EQ(text_row(23), std::string(80, 'z'));
  EXPECT_EQ(text_row(24), "");
  EXPECT_EQ(pc::cursor_row(), 24);
}

TEST_F(TextConsole, FillTextScreenBlanksEveryCellAndHomesTheCursor) {
  uint8_t after_screen[16];
  std::memcpy(after_screen, pc::linear(0xB8000 + 4000), sizeof after_screen);
  move_bios_cursor(12, 40);
  fill_text_screen(0x4F);
  // The 2000 cells are the whole 80 by 25 screen. ASSERT ends the test at the first wrong cell
  // instead of reporting each one.
  for (uint32_t i = 0; i < 2000; ++i) {
    const uint8_t* cell = pc::linear(0xB8000 + 2 * i);
    ASSERT_EQ(cell[0], 0x20) << i;
    ASSERT_EQ(cell[1], 0x4F) << i;
  }
  EXPECT_EQ(std::memcmp(after_screen, pc::linear(0xB8000 + 4000), sizeof after_screen), 0);
  EXPECT_EQ(pc::cursor_row(), 0);
  EXPECT_EQ(pc::cursor_column(), 0);
}

// Each name takes one line, so the row counter follows the cursor. The eleven cases fill rows 0 to
// 10, which stays clear of the scroll at the bottom.
TEST_F(TextConsole, ReportsTheAdapterInUse) {
  const struct {
    AdapterId adapter;
    const char* name;
  } cases[] = {
      {ADAPTER_ET4000, "Tseng Labs ET4000"},
      {ADAPTER_ET3000, "Tseng Labs ET3000"},
      {ADAPTER_CIRRUS, "Cirrus Logic SVGA (CL-GD model)"},
      {ADAPTER_PARADISE, "Western Digital PARADISE"},
      {ADAPTER_AHEAD, "AHEAD Wizard/Deluxe SVGA"},
      {ADAPTER_TRIDENT, "TRIDENT SVGA"},
      {ADAPTER_GENOA, "GENOA"},
      {ADAPTER_POACH, "POACH ZyMOS"},
      {ADAPTER_ATI, "ATI VGA WONDER"},
      {ADAPTER_VESA, "VESA VGA BIOS"},
      {ADAPTER_NONE, "No VESA BIOS or Unknown Video Card"},
  };
  move_bios_cursor(0, 0);
  uint32_t row = 0;
  for (const auto& c : cases) {
    graphics_state.adapter = c.adapter;
    report_adapter_name();
    EXPECT_EQ(text_row(row), c.name);
    ++row;
  }
  // 10 is one past VESA and is not the same as ADAPTER_NONE, which does get a message. The cursor
  // stays on row 11, which still shows its 'L's.
  graphics_state.adapter = 10;  // no such family: nothing is written
  report_adapter_name();
  EXPECT_EQ(pc::cursor_row(), row);
  EXPECT_EQ(text_row(row), std::string(80, static_cast<char>('A' + row)));
}

// The argument is an attribute in text mode, where the cells become blanks, but a pixel value in a
// graphics mode.
TEST_F(TextConsole, ClearDisplayClearsTheScreenOfTheMode) {
  clear_display(0x17);
  EXPECT_EQ(text_char(10, 10), ' ');
  EXPECT_EQ(text_attribute(10, 10), 0x17);

  ASSERT_TRUE(set_mode(MODE_640X480));
  // The marker is placed after the mode set so that only clear_display could remove it. It must
  // survive, as the graphics clear goes to video memory alone.
  std::memcpy(pc::linear(0xB8000), "Q\x07", 2);
  clear_display(0x29);
  const uint8_t* vram = pc::video_memory();
  // The clear covers five whole banks, 327680 bytes, although the picture needs only 307200. The
  // first byte of bank 5 must stay 0.
  EXPECT_TRUE(std::all_of(vram, vram + 5 * 65536, [](uint8_t b) { return b == 0x29; }));
  EXPECT_EQ(vram[5 * 65536], 0);
  EXPECT_EQ(text_char(0, 0), 'Q');
}

}  // namespace
}  // namespace display_test
