// The playground as a user meets it: its menu, a typing session on the editor page, and the
// record of the lines that the host reports, with everything undone at the end.
#include <unistd.h>

#include <string>

#include "input/mouse.h"
#include "playground/playground.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/put_back.h"
#include "tests/support/scripted_keyboard.h"

namespace {

std::string hex_of(const RecordedLine& line) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint16_t i = 0; i < line.length; ++i) {
    if (!text.empty()) text += ' ';
    text += digits[line.bytes[i] >> 4];
    text += digits[line.bytes[i] & 15];
  }
  return text;
}

class Playground : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_playground();
    loupe_test::fresh_machine();
    // The playground reads data.fnt and tafi3.pcx from the working directory.
    ASSERT_NE(getcwd(previous_directory, sizeof previous_directory), nullptr);
    ASSERT_EQ(chdir(LOUPE_DATA_DIR), 0);
  }
  void TearDown() override {
    pc::set_frame_hook(nullptr);
    ASSERT_EQ(chdir(previous_directory), 0);
  }

  char previous_directory[4096] = {};
};

TEST_F(Playground, TypingSessionIsRecordedAndEverythingIsUndoneAtTheEnd) {
  // F1 opens the editor page (English input at first); three lines, the last one abandoned; then
  // back to the menu and out.
  const char* keys =
      "<wait> <sc59> <wait>"
      " <mode> g k s r m f <space> d k s s u d <enter> <wait>"
      " d P <mode> A b <enter> <wait>"
      " r k <esc> <wait> <esc>";
  int result = -1;
  {
    loupe_test::ScriptedKeyboard keyboard(loupe_test::parse_keys(keys));
    result = playground_main();
    EXPECT_FALSE(keyboard.stuck());
    EXPECT_TRUE(keyboard.finished());
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(editor_line_record.count, 3);
  EXPECT_EQ(hex_of(editor_line_record.lines[0]), loupe_test::index_code_hex(U"한글 안녕"));
  EXPECT_EQ(hex_of(editor_line_record.lines[1]), "B1 00 41 62");  // 예Ab: 예 ends in a zero byte
  EXPECT_EQ(hex_of(editor_line_record.lines[2]), "");                // abandoned with Escape
  loupe_test::expect_everything_put_back();
}

// Every page opens from the menu and gives it back with Escape.
TEST_F(Playground, EveryPageOpensAndCloses) {
  std::string keys = "<wait>";
  for (int f = 59; f <= 64; ++f) {
    keys += " <sc" + std::to_string(f) + "> <wait> <wait> <esc> <wait>";
  }
  keys += " <esc>";
  int result = -1;
  {
    loupe_test::ScriptedKeyboard keyboard(loupe_test::parse_keys(keys));
    result = playground_main();
    EXPECT_FALSE(keyboard.stuck());
    EXPECT_TRUE(keyboard.finished());
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(editor_line_record.count, 1);  // the editor page's line, abandoned
  loupe_test::expect_everything_put_back();
}

}  // namespace
