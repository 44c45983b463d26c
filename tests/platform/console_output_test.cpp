// Standard output on the console: the bytes land on the text screen at the BIOS cursor as the
// teletype puts them, the screen scrolls at the bottom, and the host still gets every byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

class ConsoleOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::power_on(pc::Profile{});
    pc::set_stdout_echo(false);
  }
  void TearDown() override { pc::set_stdout_echo(true); }

  static std::string row(int number) {
    std::string text;
    for (int column = 0; column < 80; ++column) text += static_cast<char>(pc::text_screen()[(number * 80 + column) * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  static void place_cursor(uint8_t row_number, uint8_t column) {
    pc::Registers regs;
    regs.set_ax(0x0200);
    regs.set_dx(static_cast<uint16_t>(row_number << 8 | column));
    pc::int86(0x10, regs);
  }
};

TEST_F(ConsoleOutput, LinesStartAtTheCursorAndTheCursorMovesOn) {
  place_cursor(3, 4);
  pc::write_stdout("\xFE one\nab\tc\rX\bY\a\n");
  EXPECT_EQ(row(3), "    \xFE one");
  EXPECT_EQ(row(4), "Yb      c");  // the tab reaches column 8; CR and backspace overwrite
  EXPECT_EQ(pc::cursor_row(), 5);
  EXPECT_EQ(pc::cursor_column(), 0);
  EXPECT_EQ(pc::text_screen()[(3 * 80 + 4) * 2 + 1], 0x07) << "the cell keeps its attribute";
  EXPECT_EQ(pc::stdout_text(), "\xFE one\nab\tc\rX\bY\a\n");
}

TEST_F(ConsoleOutput, TheScreenScrollsAtTheBottomAndLongLinesWrap) {
  place_cursor(24, 0);
  pc::write_stdout("last\n");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(pc::cursor_row(), 24);
  pc::write_stdout(std::string(85, 'w').c_str());
  EXPECT_EQ(row(23), std::string(80, 'w'));
  EXPECT_EQ(row(24), "wwwww");
  EXPECT_EQ(row(22), "last");
}

TEST_F(ConsoleOutput, AGraphicsModeShowsNothingButTheHostGetsTheBytes) {
  pc::Registers regs;
  regs.set_ax(0x0013);
  pc::int86(0x10, regs);
  const std::string before(reinterpret_cast<const char*>(pc::text_screen()), 4000);
  pc::write_stdout("hidden\n");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc::text_screen()), 4000), before);
  EXPECT_EQ(pc::stdout_text(), "hidden\n");
}

}  // namespace
